// The PIT-11 form typed into, registered and reopened from the register.
#include <gtest/gtest.h>

#include <QApplication>

#include "base/xml/xmldom.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/dialogs/cmdbar.h"
#include "baseui/ui/dialogs/commands.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/display/scheme.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/uiactions.h"
#include "baseui/ui/testing/uiapp.h"
#include "edeclarations/kit/edekkit.h"
#include "edeclarations/kit/edekopen.h"
#include "employertax/ui/employertaxui.h"
#include "employertax/ui/pit11dlg.h"
#include "employertax/ui/tests/typeinto.h"
#include "employertax/tests/pit11testdata.h"
#include "employertax/ui/tests/formfixture.h"
#include "payroll/records/recordfields.h"
#include "payroll/tests/payrolltest.h"

namespace dao = platform::dao;

namespace {

using kalder::testing::ScopedModalDriver;

class Pit11DlgTest : public PayrollDatabaseTest {
 protected:
  Pit11DlgTest() {
    kalder::testing::EnsureApplication();
    d.firmId = kFirm;
    d.employeeId = AddEmployee("KOWALSKI", "JAN", "44051401458");
    d.from = MakePackedDate(2024, 1, 1);
    d.to = MakePackedDate(2024, 12, 31);
    d.edition = 5;
    d.newForm = true;
    d.number = 1;
    d.officeCode = "1433";
    FillSampleParties(d);
    d.taxpayer.town = "Warszawa";
    c.v[0] = Amt("5000,00");
    d.ShowComputed(c);
  }


  Pit11Data d;
  Pit11Computed c;
};

TEST_F(Pit11DlgTest, TypedRegisteredAndReopened) {
  InstallEmployerTaxUi();
  bool markedAfterTyping = false, updateAfterTyping = false, markedAfterUpdate = true;
  bool modifiedAfterRegistering = true;
  {
    Pit11Dlg form(d, c, true);
    ScopedModalDriver driver({[&](QDialog& dlg) {
      auto& f = dynamic_cast<Pit11Dlg&>(dlg);
      TypeInto(dlg, 5813, "6000");
      auto* revenue = FindCtrlAs<CNumEdit>(&dlg, 5813);
      markedAfterTyping = IsMarked(revenue);
      updateAfterTyping = f.GetCmdBar().IsCommandEnabled(kCmdUpdate);
      f.OnCommand(ID_CMD_UPDATE);
      markedAfterUpdate = IsMarked(revenue) || f.GetCmdBar().IsCommandEnabled(kCmdUpdate);
      TypeInto(dlg, 5813, "5500");
      f.OnCommand(edekcmd::kRegisterPreparing);
      modifiedAfterRegistering = f.m_modified;
      dlg.done(IDABORT);
    }});
    form.DoModal();
  }
  EXPECT_TRUE(markedAfterTyping);
  EXPECT_TRUE(updateAfterTyping);
  EXPECT_FALSE(markedAfterUpdate);
  EXPECT_FALSE(modifiedAfterRegistering) << answers.asked().size() << ": " << answers.lastText();

  const std::optional<RegisteredForm> registered = FirstRegisteredForm(FirmDb());
  ASSERT_TRUE(registered);
  const std::string& doc = registered->doc;
  EXPECT_NE(doc.find("<P_29>5500.00</P_29>"), std::string::npos);

  const StoredDeclaration row = StoredRow(doc, "PIT-11", 29, kFirm, d.from, d.to, registered->sub);
  CAmount reopened;
  bool modifiedReopened = true;
  ScopedModalDriver driver({[&](QDialog& dlg) {
    auto& f = dynamic_cast<Pit11Dlg&>(dlg);
    reopened = FindCtrlAs<CNumEdit>(&dlg, 5813)->GetAmount();
    modifiedReopened = f.m_modified;
    f.OnCommand(IDCANCEL);  // unchanged: closes without a question
  }});
  ASSERT_EQ(answers.asked().size(), 1u);
  EXPECT_EQ(answers.lastText(), "Deklaracja została zarejestrowana");
  const std::size_t asked = answers.asked().size();
  EdekOpenStoredDeclaration(row);
  EXPECT_EQ(reopened, Amt("5500,00"));
  EXPECT_FALSE(modifiedReopened);
  EXPECT_EQ(answers.asked().size(), asked) << answers.lastText();
  ClearStoredDeclarationOpeners();
}

}  // namespace
