// A declaration sent from its form through the fake gateway: an answer
// without a status is a failed sending, and the form keeps its changes.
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

TEST_F(FormSendTest, AGatewayAnsweringWithoutAStatusFailsTheSendingAndTheFormStaysChanged) {
  const struct {
    const char* what;
    int status;
  } cases[] = {
      {"a server error without a body", 500}, {"an empty answer", 200}, {"a redirect", 302}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      std::lock_guard<std::mutex> lock(mutex);
      replies = {{c.status, ""}};
      ops.clear();
    }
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
      EXPECT_EQ(ops, std::vector<std::string>{"sendDocument"});
    }
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(),
              "Podpisana deklaracja zostanie teraz wysłana do Ministerstwa Finansów");
    EXPECT_EQ(LastMessage(), "Bramka Ministerstwa Finansów nie działa");
    EXPECT_TRUE(RegisterStatuses().empty());
    EXPECT_TRUE(form.m_modified);
  }
}

// A form of a period past the year its family's newest edition serves
// (VAT-12(4), 2025) is told so as it opens, not as it opens from the
// register; it is filled and printed, and sending is refused with the same
// text before the gateway hears of it.
TEST_F(FormSendTest, AFormPastItsNewestEditionIsToldAndNotSent) {
  const std::string told =
      "Najnowszy wzór VAT-12 w tej wersji programu, VAT-12(4), jest na rok 2025. Formularz za rok 2026 można "
      "według niego wypełnić i wydrukować, ale nie można go wysłać - sprawdź, czy jest nowsza wersja programu.";
  for (bool fromRegister : {false, true}) {
    SCOPED_TRACE(fromRegister);
    messages.clear();
    SampleForm form;
    form.month = MakePackedDate(2026, 2, 1);
    form.m_fromRegister = fromRegister;
    form.m_officeCode = "1435";
    std::vector<std::string> onOpening;
    ScopedModalDriver driver({[&](QDialog& d) {
      onOpening = messages;
      dynamic_cast<SampleForm&>(d).OnCommand(edekcmd::kSendSigned);
      d.done(IDABORT);
    }});
    form.DoModal();
    EXPECT_EQ(onOpening, fromRegister ? std::vector<std::string>{} : std::vector<std::string>{told});
    EXPECT_EQ(LastMessage(), told);
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_TRUE(ops.empty());
  }
  EXPECT_TRUE(RegisterStatuses().empty());
}

}  // namespace
