// PIT-40 from the employee window: typed into key by key, registered and
// reopened from the register; a failed sending on the fake gateway; pictures
// light and dark.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>

#include "base/xml/xmldom.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/dialogs/cmdbar.h"
#include "baseui/ui/dialogs/commands.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/dialogs/screenfit.h"
#include "baseui/ui/display/scheme.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/render.h"
#include "baseui/ui/testing/uiactions.h"
#include "baseui/ui/testing/uiapp.h"
#include "database/fields/fieldhelpers.h"
#include "edeclarations/kit/edekkit.h"
#include "edeclarations/kit/edekopen.h"
#include "employertax/pit40/pit40xml.h"
#include "employertax/ui/employertaxui.h"
#include "employertax/ui/pit40dlg.h"
#include "employertax/ui/tests/sendtest.h"
#include "employertax/ui/tests/typeinto.h"
#include "employertax/ui/tests/formfixture.h"
#include "firms/firmrecord.h"
#include "payroll/records/payrollentry.h"
#include "payroll/records/recordfields.h"
#include "payroll/tests/payrolltest.h"
#include "payroll/ui/employees/employeecommands.h"

namespace dao = platform::dao;

namespace {

using kalder::testing::ScopedModalDriver;
namespace p = pit40;

QString Shown(QDialog& dlg, int ctrl) { return FindCtrlAs<CNumStatic>(&dlg, ctrl)->GetDisplayText(); }

class Pit40UiTest : public PayrollDatabaseTest {
 protected:
  Pit40UiTest() {
    kalder::testing::EnsureApplication();
    FirmRecord firm;
    firm.SetShortName("Stolarnia");
    firm.fullName = "Stolarnia Dębowa Sp. z o.o.";
    firm.SetNip("526-025-02-74");
    firm.SetFlags(firmflag::kLegalPerson);
    firm.SetTaxOffice("1471");
    EXPECT_TRUE(firm.Save());
    EeRec r;
    r.nazwisko = "KOWALSKI";
    r.imie1 = "JAN";
    r.PESEL = "44051401458";
    r.data_urodz = MakePackedDate(1944, 5, 14);
    r.kod_kraju = "PL";
    r.miejscowosc = "Warszawa";
    r.us = "1471";
    ee = AddEmployee(r);
    for (int month = 1; month <= 3; ++month) {
      dao::CdbRecordset rs = FirmDb().OpenRecordset("payroll", dao::dbOpenTable);
      PayrollEntry w;
      w.InitNew();
      w.PESEL = "44051401458";
      w.ee_id = ee;
      w.gross = w.tax_base = Amt("4000,00");
      w.cost = Amt("111,25");
      w.zal = Amt("300,00");
      rs.AddNew();
      SetFieldInt16(rs, "mth", static_cast<std::int16_t>(2016 * 12 + month - 1));
      w.Write(rs);
      rs.Update();
    }
  }

  std::int32_t ee = 0;
};

TEST_F(Pit40UiTest, TypedRegisteredAndReopenedFromTheRegister) {
  InstallEmployerTaxUi();
  QString caption, advances, wagesIncome, refreshed;
  bool marked = false, markedAfterUpdate = true, modifiedAfterRegistering = true, severalAfterActual = true;
  ScopedModalDriver driver({[&](QDialog& dlg) {
    auto& f = dynamic_cast<PIT40Form&>(dlg);
    caption = dlg.windowTitle();
    wagesIncome = Shown(dlg, 5308);
    TypeInto(dlg, 5309, "1234,56");
    TypeInto(dlg, 5324, "0,50");
    advances = Shown(dlg, p::kTotalAdvance);
    marked = IsMarked(FindCtrl(&dlg, 5309));
    f.OnCommand(ID_CMD_UPDATE);
    markedAfterUpdate = IsMarked(FindCtrl(&dlg, 5309));
    refreshed = Shown(dlg, p::kTotalAdvance);
    TypeInto(dlg, 5321, "1000");
    TypeInto(dlg, p::kSignerFirst, "Anna");
    // Actual costs clear the other kinds.
    auto* several = FindCtrlAs<QCheckBox>(&dlg, p::kSeveral);
    kalder::testing::FocusWidget(several);
    kalder::testing::SendKey(several, Qt::Key_Space);
    auto* actual = FindCtrlAs<QCheckBox>(&dlg, p::kActual);
    kalder::testing::FocusWidget(actual);
    kalder::testing::SendKey(actual, Qt::Key_Space);
    severalAfterActual = several->isChecked();
    f.OnCommand(edekcmd::kRegisterPreparing);
    modifiedAfterRegistering = f.m_modified;
    dlg.done(IDABORT);
  }});
  GetEmployeeFormOpener(EmployeeForm::kPit40)(kFirm, ee, "44051401458", "JAN", "KOWALSKI", 2016);
  EXPECT_EQ(caption, QStringLiteral("Nowo tworzony PIT-40(22) za rok 2016"));
  EXPECT_EQ(wagesIncome, QString::fromUtf8("11\u00A0666,25"));
  EXPECT_EQ(advances, QString::fromUtf8("1\u00A0235"));
  EXPECT_TRUE(marked);
  EXPECT_FALSE(markedAfterUpdate);
  EXPECT_EQ(refreshed, QStringLiteral("900"));
  EXPECT_FALSE(severalAfterActual);
  EXPECT_FALSE(modifiedAfterRegistering) << answers.lastText();

  const std::optional<RegisteredForm> registered = FirstRegisteredForm(FirmDb());
  ASSERT_TRUE(registered);
  EXPECT_EQ(registered->name, "PIT-40(22)");
  const std::string& doc = registered->doc;
  EXPECT_NE(doc.find("<P_28>5</P_28><P_29>12000.00</P_29>"), std::string::npos) << doc;
  EXPECT_NE(doc.find("<P_44>1000.00</P_44>"), std::string::npos) << doc;

  const StoredDeclaration row = StoredRow(doc, "PIT-40", 22, kFirm, 0, 0, registered->sub);
  CAmount contracts;
  QString reopenedCaption;
  bool actualReopened = false;
  ScopedModalDriver again({[&](QDialog& dlg) {
    contracts = FindCtrlAs<CNumEdit>(&dlg, 5321)->GetAmount();
    actualReopened = FindCtrlAs<QCheckBox>(&dlg, p::kActual)->isChecked();
    reopenedCaption = dlg.windowTitle();
    dlg.done(IDABORT);
  }});
  EdekOpenStoredDeclaration(row);
  EXPECT_EQ(contracts, Amt("1000,00"));
  EXPECT_TRUE(actualReopened);
  EXPECT_EQ(reopenedCaption, QStringLiteral("PIT-40(22) za rok 2016"));
  ClearStoredDeclarationOpeners();
}

// A year before 2008 needs the program of that year: nothing opens.
TEST_F(Pit40UiTest, AYearBefore2008OpensNothing) {
  InstallEmployerTaxUi();
  bool opened = false;
  ScopedModalDriver driver({[&](QDialog& dlg) {
    opened = true;
    dlg.done(IDABORT);
  }});
  GetEmployeeFormOpener(EmployeeForm::kPit40)(kFirm, ee, "44051401458", "JAN", "KOWALSKI", 2007);
  EXPECT_FALSE(opened);
  EXPECT_EQ(answers.lastText(),
            "Tej operacji nie można wykonać dla roku wcześniejszego niż 2008.\nUżyj wersji programu na rok 2007.");
  ClearStoredDeclarationOpeners();
}

// A stored tax due that the recalculation does not give is told at opening.
TEST_F(Pit40UiTest, AStoredTaxDueThatDiffersIsTold) {
  Pit40Data d;
  d.year = 2016;
  d.variant = 5;
  d.newForm = false;
  d.SetAmount(5306, Amt("20000,00"));
  d.storedTaxDue = Amt("1,00");
  PIT40Form form(d, Pit11PeriodSums(), false);
  ScopedModalDriver driver({[&](QDialog& dlg) { dlg.done(IDABORT); }});
  form.DoModal();
  EXPECT_EQ(answers.lastText(), "Obliczony podatek należny różni się od odczytanego, który wynosi 1,00");
}

TEST_F(Pit40UiTest, Gallery) {
  SetDialogScreenSize(QSize(1280, 1024));
  Pit11PeriodSums sums;
  sums.wagesRevenue = Amt("48000,00");
  sums.wagesCosts = Amt("1335,00");
  sums.wagesAdvance = Amt("4200,00");
  sums.social = Amt("6580,80");
  sums.health = Amt("3400,00");
  for (int scheme : {0, 2}) {
    SetColorScheme(scheme);
    const QString dark = scheme ? QStringLiteral("-dark.png") : QStringLiteral(".png");
    for (int year : {2010, 2016}) {
      Pit40Data d;
      d.firmId = kFirm;
      d.employeeId = ee;
      d.year = year;
      d.variant = Pit40VariantForYear(year);
      d.officeCode = "1471";
      d.officeName = "Urząd Skarbowy Warszawa-Mokotów";
      d.payer.fullName = "Stolarnia Dębowa Sp. z o.o.";
      d.payerRegon = "012345678";
      d.taxpayer.pesel = "44051401458";
      d.taxpayer.surname = "KOWALSKI";
      d.taxpayer.firstName = "JAN";
      d.taxpayer.countryCode = "PL";
      TakePit40BooksFigures(d, sums);
      d.SetAmount(5309, Amt("4300,00"));  // marked
      PIT40Form form(d, sums, true);
      const QString name = QStringLiteral(KALDER_BINARY_DIR "/gallery/pit40-") +
                           QString::fromLatin1(Pit40VariantAt(d.variant).variant) + dark;
      EXPECT_TRUE(kalder::testing::ShootModal([&] { form.DoModal(); }, name)) << name.toStdString();
    }
  }
  SetColorScheme(0);
  SetDialogScreenSize(QSize());
}

class Pit40SendTest : public EmployerSendTest {};

// No published namespace of any PIT-40 edition is known: the form is
// printed and registered, but sending it is refused before the gateway.
TEST_F(Pit40SendTest, SendingIsRefusedBeforeTheGatewayAndClosingWarns) {
  const struct {
    bool newForm;
    const char* warning;
  } cases[] = {
      {true, "Deklaracja nie będzie zapamiętana, gdyż nie została wysłana ani zarejestrowana"},
      {false, "Wprowadzone zmiany nie będą zapamiętane ponieważ deklaracja nie została wysłana ani zarejestrowana"},
  };
  for (const auto& c : cases) {
    Pit40Data d;
    FillIdentity(d);
    d.year = 2016;
    d.variant = 5;
    d.newForm = c.newForm;
    d.SetAmount(5306, Amt("30000,00"));
    d.SetAmount(5309, Amt("2000,00"));
    d.storedTaxDue = ComputePit40(d).at(p::kTaxDue);
    PIT40Form form(d, Pit11PeriodSums(), true);
    ExpectRefusedSending(form,
                         "Nie można wysłać deklaracji PIT-40 (22) v1-0E do Ministerstwa Finansów: program nie "
                         "zna przestrzeni nazw schematu tej postaci formularza, więc bramka by jej nie przyjęła. "
                         "Deklarację można wydrukować i zarejestrować.",
                         c.warning);
  }
}

}  // namespace
