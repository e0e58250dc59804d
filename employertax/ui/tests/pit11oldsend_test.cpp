// The older PIT-11 form on the fake gateway: a failed sending keeps the form
// modified, so closing still warns; its printout makes a sound PDF.
#include <gtest/gtest.h>

#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/uiactions.h"
#include "baseui/ui/testing/uiapp.h"
#include "edeclarations/kit/edekkit.h"
#include "employertax/pit11/pit11print.h"
#include "employertax/ui/pit11olddlg.h"
#include "employertax/ui/tests/formpdf.h"
#include "employertax/ui/tests/sendtest.h"

namespace {

class Pit11OldSendTest : public EmployerSendTest {
 protected:
  static Pit11OldData Form() {
    Pit11OldData d;
    FillIdentity(d);
    d.from = MakePackedDate(2016, 1, 1);
    d.to = MakePackedDate(2016, 12, 31);
    d.edition = 7;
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
    Pit11OldDlg form(Form(), Pit11PeriodSums(), c.mode);
    ExpectFailedSending(
        form,
        [](QDialog& dlg) {
          QWidget* revenue = FindCtrl(&dlg, 5813);
          kalder::testing::FocusWidget(revenue);
          kalder::testing::TypeText(revenue, QStringLiteral("5"));
          kalder::testing::PressTab(&dlg);
        },
        c.warning);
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
