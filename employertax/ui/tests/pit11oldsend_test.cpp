// The older PIT-11 form on the fake gateway: a failed sending keeps the form
// modified, so closing still warns; its printout makes a sound PDF.
#include <gtest/gtest.h>


#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/uiactions.h"
#include "baseui/ui/testing/uiapp.h"
#include "edeclarations/kit/edekkit.h"
#include "edeclarations/tests/fakegateway.h"
#include "employertax/pit11/pit11print.h"
#include "employertax/ui/pit11olddlg.h"
#include "employertax/ui/tests/formpdf.h"

namespace {

using kalder::testing::ScopedModalDriver;

class Pit11OldSendTest : public FakeGatewayTest {
 protected:
  Pit11OldSendTest() { kalder::testing::EnsureApplication(); }

  static Pit11OldData Form() {
    Pit11OldData d;
    d.firmId = 7;
    d.employeeId = 12;
    d.from = MakePackedDate(2016, 1, 1);
    d.to = MakePackedDate(2016, 12, 31);
    d.edition = 7;
    d.officeCode = "1435";
    d.officeName = "Urząd Skarbowy";
    d.payer.natural = true;
    d.payer.nip = "5260250274";
    d.payer.firstName = "JAN";
    d.payer.surname = "NOWAK";
    d.payer.birth = MakePackedDate(1970, 1, 1);
    d.taxpayer.pesel = "44051401458";
    d.taxpayer.firstName = "ANNA";
    d.taxpayer.surname = "KOWALSKA";
    d.taxpayer.birth = MakePackedDate(1944, 5, 14);
    d.taxpayer.countryCode = "PL";
    d.taxpayer.town = "Warszawa";
    d.SetAmount(5813, CAmount::FromParts(1000, 0));
    return d;
  }
};

TEST_F(Pit11OldSendTest, AFailedSendingKeepsTheFormModifiedAndClosingWarns) {
  const struct {
    Pit11OldDlg::Mode mode;
    const char* warning;
  } cases[] = {
      {Pit11OldDlg::Mode::kNew, "Deklaracja nie będzie zapamiętana, gdyż nie została wysłana ani zarejestrowana"},
      {Pit11OldDlg::Mode::kFromRegister,
       "Wprowadzone zmiany nie będą zapamiętane ponieważ deklaracja nie została wysłana ani zarejestrowana"},
  };
  for (const auto& c : cases) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      replies = {{500, ""}};
      ops.clear();
    }
    messages.clear();
    answers = {IDOK, IDCANCEL};  // send; at closing stay
    bool modified = false;
    std::vector<std::string> sendMessages;
    Pit11OldDlg form(Form(), Pit11PeriodSums(), c.mode);
    ScopedModalDriver driver({[&](QDialog& dlg) {
      auto& f = dynamic_cast<Pit11OldDlg&>(dlg);
      QWidget* revenue = FindCtrl(&dlg, 5813);
      kalder::testing::FocusWidget(revenue);
      kalder::testing::TypeText(revenue, QStringLiteral("5"));
      kalder::testing::PressTab(&dlg);
      f.OnCommand(edekcmd::kSendSigned);
      modified = f.m_modified;
      sendMessages = messages;
      messages.clear();
      f.OnCommand(IDCANCEL);
      dlg.done(IDABORT);
    }});
    form.DoModal();
    {
      std::lock_guard<std::mutex> lock(mutex);
      EXPECT_EQ(ops, std::vector<std::string>{"sendDocument"}) << ::testing::PrintToString(sendMessages);
    }
    ASSERT_FALSE(sendMessages.empty());
    EXPECT_EQ(sendMessages.back(), "Bramka Ministerstwa Finansów nie działa");
    EXPECT_TRUE(modified);
    EXPECT_TRUE(RegisterStatuses().empty());
    EXPECT_EQ(messages, std::vector<std::string>{c.warning});
  }
}

TEST_F(Pit11OldSendTest, TheFilledFormIsASoundPdf) {
  const Pit11OldData d = Form();
  EdekEdition edition = Pit11OldKitEdition(7);
  const FilledPdf pdf = PrintFilledPdf(edition, [&d](CMakeSth& out) {
    return WritePit11OldPositions(d, out, kPit11PrintForm, "");
  });
  ASSERT_TRUE(pdf.printed) << ::testing::PrintToString(messages);
  EXPECT_TRUE(pdf.sound);
  EXPECT_NE(pdf.text.find("KOWALSKA"), std::string::npos) << pdf.text;
  EXPECT_NE(pdf.text.find("1000.00"), std::string::npos) << pdf.text;
}

}  // namespace
