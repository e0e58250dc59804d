// The IFT-1/IFT-1R of edition 17 from the employee window's opener: the
// lump-sum bills proposed in kind N, a line's tax following its rate and
// taxed income as they are typed, Aktualizuj, registering and reopening from
// the register; and its pictures, light and dark.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>

#include "base/text/numbers.h"
#include "base/xml/xmldom.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/dialogs/cmdbar.h"
#include "baseui/ui/dialogs/commands.h"
#include "baseui/ui/dialogs/screenfit.h"
#include "baseui/ui/display/scheme.h"
#include "baseui/ui/testing/render.h"
#include "edeclarations/kit/edekkit.h"
#include "edeclarations/kit/edekopen.h"
#include "employertax/ui/employertaxui.h"
#include "employertax/ui/ift1dlg.h"
#include "employertax/ui/ift1olddlg.h"
#include "employertax/ui/tests/formfixture.h"
#include "payroll/contracts/contract.h"
#include "payroll/records/recordfields.h"
#include "payroll/ui/employees/employeecommands.h"
#include "payroll/ui/tests/payrolluitest.h"

namespace dao = platform::dao;

namespace {

using kalder::testing::ScopedModalDriver;
using nsIFT1_17::IFT1Form;

class Ift1DlgTest : public PayrollUiTest {
 protected:
  Ift1DlgTest() {
    FirmRecord firm = LegalPersonFirm(kFirm);
    firm.SetVoivodeship("MAZOWIECKIE");
    firm.SetDistrict("WARSZAWA");
    firm.SetCommune("WARSZAWA");
    firm.SetTown("Warszawa");
    firm.SetStreet("Polna");
    firm.SetHouseNumber("1");
    EXPECT_TRUE(firm.Save());
    EeRec ee;
    ee.nazwisko = "Kowalenko";
    ee.imie1 = "Olena";
    ee.data_urodz = MakePackedDate(1990, 5, 6);
    ee.miejsc_urodz = "Lwów";
    ee.zagr_id = "UA123456";
    ee.rodz_zagr_id = 2;
    ee.kraj_zagr_id = "UA";
    ee.kod_kraju = "UA";
    ee.kraj = "UKRAINA";
    ee.miejscowosc = "Lwów";
    employee = AddEmployee(ee);
    ContractRec b;
    b.doc_date = b.from_date = MakePackedDate(2023, 11, 15);
    b.thru_date = MakePackedDate(2024, 3, 31);
    b.bill_date = MakePackedDate(2024, 1, 3);
    b.number = 1;
    b.bill_amt = Amt("1000,00");
    b.tax_due = Amt("200,00");
    b.flags = contractflag::kRyczalt | contractflag::kNonResident;
    dao::CdbRecordset rs = FirmDb().OpenRecordset("contract", dao::dbOpenTable);
    rs.AddNew();
    SetFieldLong(rs, "ee_id", employee);
    b.Write(rs);
    rs.Update();
  }
  std::int32_t employee = 0;
};

void Retype(QWidget* w, const QString& text) {
  kalder::testing::FocusWidget(w);
  kalder::testing::SendKey(w, Qt::Key_End);
  for (int i = 0; i < 12; ++i) kalder::testing::SendKey(w, Qt::Key_Backspace);
  kalder::testing::TypeText(w, text);
}

TEST_F(Ift1DlgTest, ProposedTypedRestoredRegisteredAndReopened) {
  InstallEmployerTaxUi();
  QString title;
  CAmount proposedTax, typedTax, wholeTax;
  bool markedAfterTyping = false, markedAfterUpdate = true, modifiedAfterRegistering = true;
  ScopedModalDriver driver({[&](QDialog& dlg) {
    auto& f = dynamic_cast<IFT1Form&>(dlg);
    title = dlg.windowTitle();
    proposedTax = FindCtrlAs<CNumEdit>(&dlg, ift1::Cell(9, 0, 3))->GetAmount();
    // Kind G (grosze) and kind H (whole złoty), typed key by key.
    Retype(FindCtrl(&dlg, ift1::Cell(2, 0, 0)), QStringLiteral("20"));
    kalder::testing::PressTab(&dlg);
    Retype(FindCtrl(&dlg, ift1::Cell(2, 0, 2)), QStringLiteral("1234,56"));
    kalder::testing::PressTab(&dlg);
    typedTax = FindCtrlAs<CNumEdit>(&dlg, ift1::Cell(2, 0, 3))->GetAmount();
    Retype(FindCtrl(&dlg, ift1::Cell(3, 1, 0)), QStringLiteral("20"));
    kalder::testing::PressTab(&dlg);
    Retype(FindCtrl(&dlg, ift1::Cell(3, 1, 2)), QStringLiteral("1234"));
    kalder::testing::PressTab(&dlg);
    wholeTax = FindCtrlAs<CNumEdit>(&dlg, ift1::Cell(3, 1, 3))->GetAmount();
    QWidget* nTax = FindCtrl(&dlg, ift1::Cell(9, 0, 3));
    Retype(nTax, QStringLiteral("150"));
    kalder::testing::PressTab(&dlg);
    markedAfterTyping = IsMarked(nTax);
    f.OnCommand(ID_CMD_UPDATE);
    markedAfterUpdate = IsMarked(nTax) || f.GetCmdBar().IsCommandEnabled(kCmdUpdate);
    f.m_officeCode = "1471";
    f.OnCommand(edekcmd::kRegisterPreparing);
    modifiedAfterRegistering = f.m_modified;
    dlg.done(IDABORT);
  }});
  GetEmployeeFormOpener(EmployeeForm::kIft1Form17)(kFirm, employee, "", "Olena", "Kowalenko", 2024);
  EXPECT_EQ(title, QStringLiteral("Nowo tworzony IFT-1/IFT-1R(17) za rok 2024"));
  EXPECT_EQ(proposedTax, Amt("200,00"));
  EXPECT_EQ(typedTax, Amt("246,91"));
  EXPECT_EQ(wholeTax, Amt("247,00"));
  EXPECT_TRUE(markedAfterTyping);
  EXPECT_FALSE(markedAfterUpdate);
  EXPECT_FALSE(modifiedAfterRegistering) << answers.lastText();

  const std::optional<RegisteredForm> registered = FirstRegisteredForm(FirmDb());
  ASSERT_TRUE(registered);
  const std::string& doc = registered->doc;
  EXPECT_NE(doc.find("<OkresOd poz=\"P_4\">2024-01-01</OkresOd>"), std::string::npos) << doc;
  EXPECT_NE(doc.find("<P_64>200.00</P_64>"), std::string::npos) << doc;
  const StoredDeclaration row = StoredRow(doc, "IFT-1", 17, kFirm, MakePackedDate(2024, 1, 1),
                                         MakePackedDate(2024, 3, 31), FormatHex(employee));
  CAmount reopened;
  PackedDate to = 0;
  ScopedModalDriver again({[&](QDialog& dlg) {
    reopened = FindCtrlAs<CNumEdit>(&dlg, ift1::Cell(2, 0, 3))->GetAmount();
    to = FindCtrlAs<CDateCombo>(&dlg, ift1::kTo)->GetDate().ToPacked();
    dlg.done(IDABORT);
  }});
  EdekOpenStoredDeclaration(row);
  EXPECT_EQ(reopened, Amt("246,91"));
  EXPECT_EQ(to, MakePackedDate(2024, 3, 31));
  ClearStoredDeclarationOpeners();
}

TEST_F(Ift1DlgTest, TheOlderEditionTypedAndRegistered) {
  InstallEmployerTaxUi();
  QString title;
  CAmount tax;
  bool modifiedAfterRegistering = true;
  ScopedModalDriver driver({[&](QDialog& dlg) {
    auto& f = dynamic_cast<nsIFT1_14::IFT1Form&>(dlg);
    title = dlg.windowTitle();
    Retype(FindCtrl(&dlg, ift1old::Cell(11, 1)), QStringLiteral("1234,56"));
    kalder::testing::PressTab(&dlg);
    Retype(FindCtrl(&dlg, ift1old::Cell(11, 2)), QStringLiteral("20"));
    kalder::testing::PressTab(&dlg);
    tax = FindCtrlAs<CNumEdit>(&dlg, ift1old::Cell(11, 3))->GetAmount();
    // No bill in 2021: the period is typed.
    Retype(FindCtrl(&dlg, ift1::kFrom), QStringLiteral("01.01.2021"));
    kalder::testing::PressTab(&dlg);
    Retype(FindCtrl(&dlg, ift1::kTo), QStringLiteral("31.12.2021"));
    kalder::testing::PressTab(&dlg);
    f.m_officeCode = "1471";
    f.OnCommand(edekcmd::kRegisterPreparing);
    modifiedAfterRegistering = f.m_modified;
    dlg.done(IDABORT);
  }});
  GetEmployeeFormOpener(EmployeeForm::kIft1Form14)(kFirm, employee, "", "Olena", "Kowalenko", 2021);
  EXPECT_EQ(title, QStringLiteral("Nowo tworzony IFT-1/IFT-1R(16) za rok 2021"));
  EXPECT_EQ(tax, Amt("246,91"));
  EXPECT_FALSE(modifiedAfterRegistering) << answers.lastText();
  ClearStoredDeclarationOpeners();
}

// A rate above the kind's maximum refuses the registering; the focus goes to
// the rate with its text selected, so the next keys replace it.
TEST_F(Ift1DlgTest, ARefusedRateTakesTheFocusWithItsTextSelected) {
  InstallEmployerTaxUi();
  const struct {
    EmployeeForm form;
    int year;
    bool typePeriod;
    int rateCell;
    const char* message;
  } cases[] = {
      {EmployeeForm::kIft1Form17, 2024, false, ift1::Cell(2, 0, 0), "Stawka podatku nie może być wyższa niż"},
      {EmployeeForm::kIft1Form14, 2021, true, ift1old::Cell(9, 2), "Stawka podatku w wierszu nr 10 nie może być"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.year);
    QString selected, text;
    bool focused = false, modified = false;
    ScopedModalDriver driver({[&](QDialog& dlg) {
      auto& f = dynamic_cast<EdekDlg&>(dlg);
      if (c.typePeriod) {
        Retype(FindCtrl(&dlg, ift1::kFrom), QStringLiteral("01.01.2021"));
        kalder::testing::PressTab(&dlg);
        Retype(FindCtrl(&dlg, ift1::kTo), QStringLiteral("31.12.2021"));
        kalder::testing::PressTab(&dlg);
      }
      auto* rate = FindCtrlAs<QLineEdit>(&dlg, c.rateCell);
      Retype(rate, QStringLiteral("99"));
      kalder::testing::PressTab(&dlg);
      f.m_officeCode = "1471";
      f.OnCommand(edekcmd::kRegisterPreparing);
      focused = QApplication::focusWidget() == rate;
      selected = rate->selectedText();
      text = rate->text();
      modified = f.m_modified;
      dlg.done(IDABORT);
    }});
    GetEmployeeFormOpener(c.form)(kFirm, employee, "", "Olena", "Kowalenko", c.year);
    EXPECT_EQ(answers.lastText().rfind(c.message, 0), 0u) << answers.lastText();
    EXPECT_TRUE(focused);
    EXPECT_FALSE(text.isEmpty());
    EXPECT_EQ(selected, text);
    EXPECT_TRUE(modified);
    EXPECT_FALSE(FirstRegisteredForm(FirmDb()));
  }
  ClearStoredDeclarationOpeners();
}

TEST_F(Ift1DlgTest, Gallery) {
  SetDialogScreenSize(QSize(1280, 1024));
  Ift1Data d;
  ASSERT_TRUE(PrepareNewIft1(kFirm, employee, "Olena", "Kowalenko", 2024, MakePackedDate(2025, 1, 15), d));
  d.officeName = "Urząd Skarbowy Warszawa-Mokotów";
  d.lines[9][0].tax = Amt("150,00");  // changed: marked
  for (int scheme : {0, 2}) {
    SetColorScheme(scheme);
    IFT1Form form(d, true);
    const QString name = QStringLiteral(KALDER_BINARY_DIR "/gallery/ift1-17") +
                         (scheme ? QStringLiteral("-dark.png") : QStringLiteral(".png"));
    EXPECT_TRUE(kalder::testing::ShootModal([&] { form.DoModal(); }, name)) << name.toStdString();
  }
  Ift1OldData old;
  ASSERT_TRUE(PrepareNewIft1Common(kFirm, employee, "Olena", "Kowalenko", 2024, MakePackedDate(2025, 1, 15), old));
  old.variant = 3;
  old.year = 2023;
  old.lines[2] = {CRatio(2000), {}, Amt("1234,56"), Amt("246,91"), {}};
  for (int scheme : {0, 2}) {
    SetColorScheme(scheme);
    nsIFT1_14::IFT1Form form(old, true);
    const QString name = QStringLiteral(KALDER_BINARY_DIR "/gallery/ift1-16") +
                         (scheme ? QStringLiteral("-dark.png") : QStringLiteral(".png"));
    EXPECT_TRUE(kalder::testing::ShootModal([&] { form.DoModal(); }, name)) << name.toStdString();
  }
  SetColorScheme(0);
  SetDialogScreenSize(QSize());
}

}  // namespace
