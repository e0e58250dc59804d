// The yearly PIT-8AR proposed from the flat-rate bills: a bill cell changed
// is marked until Aktualizuj, then registered and reopened from the register.
#include <gtest/gtest.h>

#include "base/xml/xmldom.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/dialogs/cmdbar.h"
#include "baseui/ui/dialogs/commands.h"
#include "baseui/ui/display/scheme.h"
#include "edeclarations/kit/edekkit.h"
#include "edeclarations/kit/edekopen.h"
#include "employertax/ui/employertaxui.h"
#include "employertax/ui/pit8ardlg.h"
#include "employertax/ui/tests/formfixture.h"
#include "payroll/contracts/contract.h"
#include "payroll/records/recordfields.h"
#include "payroll/ui/tests/payrolluitest.h"

namespace dao = platform::dao;

namespace {

using kalder::testing::ScopedModalDriver;

class Pit8arDlgTest : public PayrollUiTest {
 protected:
  Pit8arDlgTest() {
    FirmRecord firm = LegalPersonFirm(kFirm);
    EXPECT_TRUE(firm.Save());
    StoreBill(FirmDb(), 1, MakePackedDate(2024, 3, 15), "1000,00", "200,00",
              static_cast<std::uint16_t>(contractflag::kRyczalt | contractflag::kNonResident));
  }
};

TEST_F(Pit8arDlgTest, ProposedChangedRestoredRegisteredAndReopened) {
  InstallEmployerTaxUi();
  bool markedAfterTyping = false, updateAfterTyping = false, markedAfterUpdate = true;
  bool modifiedAfterRegistering = true;
  ScopedModalDriver driver({[&](QDialog& dlg) {
    auto& f = dynamic_cast<PIT8ARDlg&>(dlg);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Nowo tworzony PIT-8AR(14) za rok 2024"));
    EXPECT_EQ(FindCtrlAs<CNumEdit>(&dlg, PIT8ARDlg::CellCtrl(0, 2))->GetAmount(), Amt("200,00"));
    QWidget* march = FindCtrl(&dlg, PIT8ARDlg::CellCtrl(0, 2));
    kalder::testing::FocusWidget(march);
    kalder::testing::SendKey(march, Qt::Key_End);
    for (int i = 0; i < 8; ++i) kalder::testing::SendKey(march, Qt::Key_Backspace);
    kalder::testing::TypeText(march, QStringLiteral("250"));
    kalder::testing::PressTab(&dlg);
    markedAfterTyping = IsMarked(march);
    updateAfterTyping = f.GetCmdBar().IsCommandEnabled(kCmdUpdate);
    f.OnCommand(ID_CMD_UPDATE);
    markedAfterUpdate = IsMarked(march) || f.GetCmdBar().IsCommandEnabled(kCmdUpdate);
    f.m_officeCode = "1471";
    f.OnCommand(edekcmd::kRegisterPreparing);
    modifiedAfterRegistering = f.m_modified;
    dlg.done(IDABORT);
  }});
  ShowPit8AR(kFirm, 2024, nullptr);
  EXPECT_TRUE(markedAfterTyping);
  EXPECT_TRUE(updateAfterTyping);
  EXPECT_FALSE(markedAfterUpdate);
  EXPECT_FALSE(modifiedAfterRegistering) << answers.lastText();

  const std::optional<RegisteredForm> registered = FirstRegisteredForm(FirmDb());
  ASSERT_TRUE(registered);
  const std::string& doc = registered->doc;
  EXPECT_NE(doc.find("<P_12>200</P_12>"), std::string::npos) << doc;
  const StoredDeclaration row =
      StoredRow(doc, "PIT-8AR", 14, kFirm, MakePackedDate(2024, 1, 1), MakePackedDate(2024, 12, 31));
  CAmount reopened;
  ScopedModalDriver again({[&](QDialog& dlg) {
    reopened = FindCtrlAs<CNumEdit>(&dlg, PIT8ARDlg::CellCtrl(0, 2))->GetAmount();
    dynamic_cast<PIT8ARDlg&>(dlg).OnCommand(IDCANCEL);
  }});
  EdekOpenStoredDeclaration(row);
  EXPECT_EQ(reopened, Amt("200,00"));
  ClearStoredDeclarationOpeners();
}

}  // namespace
