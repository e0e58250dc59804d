// The yearly PIT-4R summed from the monthly PIT-4 forms, a reduction typed,
// registered and reopened from the register.
#include <gtest/gtest.h>

#include "base/xml/xmldom.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/controls/numstatic.h"
#include "edeclarations/kit/edekkit.h"
#include "edeclarations/kit/edekopen.h"
#include "employertax/pit4/pit4store.h"
#include "employertax/ui/employertaxui.h"
#include "employertax/ui/pit4rdlg.h"
#include "employertax/ui/tests/formfixture.h"
#include "payroll/records/recordfields.h"
#include "payroll/ui/tests/payrolluitest.h"
#include "platform/testing/tempdir.h"

namespace dao = platform::dao;

namespace {

using kalder::testing::ScopedModalDriver;

class Pit4rDlgTest : public PayrollUiTest {
 protected:
  Pit4rDlgTest() {
    FirmRecord firm = LegalPersonFirm(kFirm);
    EXPECT_TRUE(firm.Save());
    for (int m = 1; m <= 12; ++m) {
      Pit4Form f;
      f.firmId = kFirm;
      f.year = 2024;
      f.month = m;
      f.Group(1) = {2, Amt("8000,00"), Amt("600,00")};
      f.At(Pit4Pos::k52) = Amt("3,00");
      EXPECT_TRUE(SavePit4(f));
    }
  }
};

TEST_F(Pit4rDlgTest, SummedTypedRegisteredAndReopened) {
  InstallEmployerTaxUi();
  QString toPayApril;
  bool modifiedAfterRegistering = true;
  ScopedModalDriver driver({[&](QDialog& dlg) {
    auto& f = dynamic_cast<PIT4RDlg&>(dlg);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Nowo tworzony PIT-4R(13) za rok 2024"));
    QWidget* april = FindCtrl(&dlg, PIT4RDlg::ReductionCtrl(3));
    kalder::testing::FocusWidget(april);
    kalder::testing::TypeText(april, QStringLiteral("100,5"));
    kalder::testing::PressTab(&dlg);
    toPayApril = FindCtrlAs<CNumStatic>(&dlg, PIT4RDlg::ToPayCtrl(3))->GetDisplayText();
    f.OnCommand(edekcmd::kPrintPositions);
    f.m_officeCode = "1471";
    f.OnCommand(edekcmd::kRegisterPreparing);
    modifiedAfterRegistering = f.m_modified;
    dlg.done(IDABORT);
  }});
  ShowPit4R(kFirm, 2024, nullptr);
  EXPECT_EQ(toPayApril, QStringLiteral("496,50"));  // 597 less 100.50
  EXPECT_FALSE(modifiedAfterRegistering) << answers.lastText();
  ASSERT_FALSE(opened.empty());
  const std::string list = kalder::testing::ReadFile(opened.front());
  EXPECT_NE(list.find("100,50"), std::string::npos) << list;
  EXPECT_NE(list.find("5260250274"), std::string::npos) << list;

  const std::optional<RegisteredForm> registered = FirstRegisteredForm(FirmDb());
  ASSERT_TRUE(registered);
  const std::string& doc = registered->doc;
  EXPECT_NE(doc.find("<P_146>597</P_146>"), std::string::npos) << doc;
  EXPECT_NE(doc.find("<P_162>100.50</P_162>"), std::string::npos) << doc;

  const StoredDeclaration row =
      StoredRow(doc, "PIT-4R", 13, kFirm, MakePackedDate(2024, 1, 1), MakePackedDate(2024, 12, 31));
  QString reopened;
  ScopedModalDriver again({[&](QDialog& dlg) {
    reopened = FindCtrlAs<CNumStatic>(&dlg, PIT4RDlg::ToPayCtrl(3))->GetDisplayText();
    dynamic_cast<PIT4RDlg&>(dlg).OnCommand(IDCANCEL);
  }});
  EdekOpenStoredDeclaration(row);
  EXPECT_EQ(reopened, QStringLiteral("496,50"));
  ClearStoredDeclarationOpeners();
}

}  // namespace
