// A declaration sent from its form through the fake gateway: an answer
// without a status leaves a row of unknown fate, a gateway never reached
// nothing, and the form keeps its changes.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/uiapp.h"
#include "edeclarations/kit/edekkit.h"
#include "edeclarations/tests/fakegateway.h"
#include "edeclarations/ui/tests/sampleform.h"

namespace {

using kalder::testing::ScopedModalDriver;

class FormSendTest : public FakeGatewayTest {
 protected:
  FormSendTest() { kalder::testing::EnsureApplication(); }
};

TEST_F(FormSendTest, AnAnswerWithoutAStatusIsRegisteredAsUnknownAndAnUnsentFormStaysChanged) {
  const struct {
    const char* what;
    int status;
    bool reached;  // the request reached the gateway
  } cases[] = {{"a server error without a body", 500, true},
               {"an empty answer", 200, true},
               {"a redirect", 302, true},
               {"no gateway", 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetFirmDatabase();
    {
      std::lock_guard<std::mutex> lock(mutex);
      replies = {{c.status, ""}};
      ops.clear();
    }
    if (!c.reached) SetMachineIniString("eDeklaracje", "GateHost", "127.0.0.1:1");
    messages.clear();
    SampleForm form;
    form.m_officeCode = "1435";
    ScopedModalDriver driver({[&](QDialog& d) {
      auto& f = dynamic_cast<SampleForm&>(d);
      auto* edit = FindCtrlAs<QLineEdit>(&f, 5000);
      edit->setText("2000");
      emit edit->textEdited("2000");
      f.OnCommand(edekcmd::kSendSigned);
      d.done(IDABORT);
    }});
    form.DoModal();
    {
      std::lock_guard<std::mutex> lock(mutex);
      EXPECT_EQ(ops, c.reached ? std::vector<std::string>{"sendDocument"}
                               : std::vector<std::string>{});
    }
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages.front(),
              "Podpisana deklaracja zostanie teraz wysłana do Ministerstwa Finansów");
    if (c.reached) {
      // The gateway may have filed it: in the register, so told.
      EXPECT_EQ(messages[1], "Bramka Ministerstwa Finansów nie działa");
      EXPECT_NE(LastMessage().find("nie wiadomo, czy bramka przyjęła deklarację"),
                std::string::npos)
          << LastMessage();
      EXPECT_EQ(RegisterStatuses(), std::vector<int>{3000});
      EXPECT_FALSE(form.m_modified);
    } else {
      EXPECT_EQ(LastMessage().rfind("Błąd HTTP nr 7/5:", 0), 0u) << LastMessage();
      EXPECT_TRUE(RegisterStatuses().empty());
      EXPECT_TRUE(form.m_modified);
    }
  }
}

// A form is sent until its family's successor is published. VAT-12(4) has
// none: a period of 2026 is neither told nor refused and reaches the gateway.
// PIT-36L(21) is published for 2025 (crd.gov.pl/wzor/2025/09/25/13874): a
// form of 2025 in PIT-36L(20) is told so as it opens, not as it opens from
// the register; it is filled and printed, and sending is refused with the
// same text before the gateway hears of it.
TEST_F(FormSendTest, AFormIsSentUntilItsSuccessorIsPublished) {
  const std::string told =
      "Najnowszy wzór PIT-36L w tej wersji programu, PIT-36L(20), jest na rok 2024. Formularz za rok 2025 "
      "można według niego wypełnić i wydrukować, ale nie można go wysłać - sprawdź, czy jest nowsza wersja "
      "programu.";
  EdekEdition pit36l = kEdition;
  pit36l.symbol = "PIT-36L";
  pit36l.name = "PIT-36L(20)";
  const struct {
    const char* what;
    EdekEdition edition;
    PackedDate month;
    bool fromRegister;
    bool refused;
  } cases[] = {
      {"VAT-12 of 2026", kEdition, MakePackedDate(2026, 2, 1), false, false},
      {"PIT-36L of 2025", pit36l, MakePackedDate(2025, 12, 1), false, true},
      {"PIT-36L of 2025 from the register", pit36l, MakePackedDate(2025, 12, 1), true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      std::lock_guard<std::mutex> lock(mutex);
      replies = {{200, SendReply(kRef, 200, "Przyjęto")},
                 {200, UpoReply(200, "Przetwarzanie zakończone", kUpo)}};
      ops.clear();
    }
    messages.clear();
    SampleForm form;
    form.edition = c.edition;
    form.month = c.month;
    form.m_fromRegister = c.fromRegister;
    form.m_officeCode = "1435";
    const std::size_t rows = RegisterStatuses().size();
    std::vector<std::string> onOpening;
    ScopedModalDriver driver({[&](QDialog& d) {
      onOpening = messages;
      dynamic_cast<SampleForm&>(d).OnCommand(edekcmd::kSendSigned);
      d.done(IDABORT);
    }});
    form.DoModal();
    EXPECT_EQ(onOpening, c.refused && !c.fromRegister ? std::vector<std::string>{told} : std::vector<std::string>{});
    EXPECT_EQ(RegisterStatuses().size(), rows + (c.refused ? 0 : 1));
    if (c.refused) {
      EXPECT_EQ(LastMessage(), told);
    }
    const std::vector<std::string> sent =
        c.refused ? std::vector<std::string>{} : std::vector<std::string>{"sendDocument", "requestUPO"};
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(ops, sent);
  }
}

}  // namespace
