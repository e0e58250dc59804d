// The older PIT-11 forms: the form typed into, registered and reopened; the
// manager of a year's forms driven by keyboard; the period chooser; and
// pictures of them, light and dark.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTreeWidget>

#include "base/dates/clock.h"
#include "base/xml/xmldom.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/dialogs/screenfit.h"
#include "baseui/ui/display/scheme.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/render.h"
#include "baseui/ui/testing/uiactions.h"
#include "baseui/ui/testing/uiapp.h"
#include "edeclarations/kit/edekkit.h"
#include "edeclarations/kit/edekopen.h"
#include "employertax/ui/employertaxui.h"
#include "employertax/ui/pit11olddlg.h"
#include "employertax/ui/pitmgrdlg.h"
#include "employertax/ui/prdsdlg.h"
#include "employertax/ui/showpit11.h"
#include "employertax/ui/tests/typeinto.h"
#include "employertax/tests/pit11testdata.h"
#include "employertax/ui/tests/formfixture.h"
#include "firms/firmrecord.h"
#include "payroll/contracts/contract.h"
#include "payroll/records/payrollentry.h"
#include "payroll/records/recordfields.h"
#include "payroll/tests/payrolltest.h"

namespace dao = platform::dao;

namespace {

using kalder::testing::ScopedModalDriver;

class Pit11OldUiTest : public PayrollDatabaseTest {
 protected:
  Pit11OldUiTest() {
    kalder::testing::EnsureApplication();
    ee = AddEmployee("KOWALSKI", "JAN", "44051401458");
  }

  Pit11OldData Form(int year) const {
    Pit11OldData d;
    d.firmId = kFirm;
    d.employeeId = ee;
    d.from = MakePackedDate(year, 1, 1);
    d.to = MakePackedDate(year, 12, 31);
    d.edition = Pit11OldEditionForYear(year);
    d.officeCode = "1433";
    d.officeName = "Urząd Skarbowy Warszawa-Mokotów";
    FillSampleParties(d);
    d.taxpayer.town = "Warszawa";
    return d;
  }

  void Wage(int year, int month, const char* gross) {
    dao::CdbRecordset rs = FirmDb().OpenRecordset("payroll", dao::dbOpenTable);
    PayrollEntry r;
    r.InitNew();
    r.PESEL = "44051401458";
    r.ee_id = ee;
    r.gross = Amt(gross);
    r.zal = Amt("100,00");
    rs.AddNew();
    SetFieldInt16(rs, "mth", static_cast<std::int16_t>(M(year, month)));
    r.Write(rs);
    rs.Update();
  }


  std::int32_t ee = 0;
};

TEST_F(Pit11OldUiTest, TypedRegisteredAndReopenedFromTheRegister) {
  InstallEmployerTaxUi();
  Pit11PeriodSums sums;
  sums.wagesRevenue = Amt("5000,00");
  Pit11OldData d = Form(2016);
  ShowPit11OldComputed(d, sums);
  bool marked = false, modifiedAfterRegistering = true;
  QString income;
  {
    Pit11OldDlg form(d, sums, Pit11OldDlg::Mode::kNew);
    ScopedModalDriver driver({[&](QDialog& dlg) {
      auto& f = dynamic_cast<Pit11OldDlg&>(dlg);
      TypeInto(dlg, 5813, "5500");
      TypeInto(dlg, 5815, "250");
      marked = IsMarked(FindCtrl(&dlg, 5813));
      income = FindCtrlAs<CNumStatic>(&dlg, 5817)->GetDisplayText();
      f.OnCommand(edekcmd::kRegisterPreparing);
      modifiedAfterRegistering = f.m_modified;
      dlg.done(IDABORT);
    }});
    form.DoModal();
  }
  EXPECT_TRUE(marked);
  EXPECT_EQ(income, QString::fromUtf8("5\u00A0250,00"));
  EXPECT_FALSE(modifiedAfterRegistering) << answers.lastText();
  const std::optional<RegisteredForm> registered = FirstRegisteredForm(FirmDb());
  ASSERT_TRUE(registered);
  EXPECT_EQ(registered->name, "PIT-11(23)");
  const std::string& doc = registered->doc;
  EXPECT_NE(doc.find("<P_29>5500.00</P_29>"), std::string::npos);

  const StoredDeclaration row = StoredRow(doc, "PIT-11", 23, kFirm, d.from, d.to, registered->sub, 0);
  CAmount reopened;
  QString caption;
  ScopedModalDriver driver({[&](QDialog& dlg) {
    reopened = FindCtrlAs<CNumEdit>(&dlg, 5813)->GetAmount();
    caption = dlg.windowTitle();
    dynamic_cast<Pit11OldDlg&>(dlg).OnCommand(IDCANCEL);
  }});
  EdekOpenStoredDeclaration(row);
  EXPECT_EQ(reopened, Amt("5500,00"));
  EXPECT_EQ(caption, QStringLiteral("PIT-11(23) za rok 2016"));
  ClearStoredDeclarationOpeners();
}

// Up to 2010 the manager opens; Enter on the proposal edits it in the oldest
// form, OK hands it back as a form of the year, and closing stores it.
TEST_F(Pit11OldUiTest, TheManagerMakesAFormOfTheProposalAndStoresIt) {
  FirmRecord firm;
  firm.SetShortName("Firma testowa");
  ASSERT_TRUE(firm.Save());
  ASSERT_EQ(firm.id, kFirm);
  Wage(2010, 3, "3000,00");
  Wage(2010, 4, "3000,00");
  std::string proposal, firstEntry;
  ScopedModalDriver driver({
      [&](QDialog& dlg) {
        auto* list = FindCtrlAs<QListWidget>(&dlg, 5202);
        EXPECT_EQ(list->count(), 1);
        const auto& mgr = dynamic_cast<CPitMgr&>(dlg).Manager();
        proposal = std::to_string(mgr.proposal.rec.fromMonth) + "-" + std::to_string(mgr.proposal.rec.toMonth);
        kalder::testing::FocusWidget(list);
        kalder::testing::SendKey(list, Qt::Key_Return);
        firstEntry = mgr.entries.empty() ? "" : std::to_string(mgr.entries[0].rec.wages.revenue.GetRaw() / 10000);
        dynamic_cast<CPitMgr&>(dlg).OnCommand(IDCANCEL);
      },
      [&](QDialog& form) {
        EXPECT_EQ(form.windowTitle().toStdString(), "PIT-11(17) za okres od 01.03.2010 do 30.04.2010");
        TypeInto(form, 5882, "Anna");
        dynamic_cast<Pit11OldDlg&>(form).OnCommand(IDOK);
      },
  });
  ShowPit11(kFirm, ee, "44051401458", "JAN", "KOWALSKI", 2010, nullptr);
  EXPECT_EQ(proposal, "3-4");
  EXPECT_EQ(firstEntry, "6000") << answers.lastText();
  dao::CdbRecordset rs = FirmDb().OpenRecordset("SELECT nr, struct FROM pit11", dao::dbOpenSnapshot);
  ASSERT_FALSE(rs.GetEOF());
  Pit11Record stored;
  ASSERT_TRUE(stored.Decode(rs.GetField("struct").bytes()));
  EXPECT_EQ(stored.signerFirstName, "Anna");
  EXPECT_EQ(stored.wages.revenue, Amt("6000,00"));
}

TEST_F(Pit11OldUiTest, ThePeriodChooserOffersNewAndCorrection) {
  std::vector<Pit11Period> rows = {{MakePackedDate(2024, 1, 1), MakePackedDate(2024, 6, 30), 3, true},
                                   {MakePackedDate(2024, 7, 1), MakePackedDate(2024, 9, 15), 0, false}};
  QStringList shown;
  PrdsDlg dlg(rows, 3);
  ScopedModalDriver driver({[&](QDialog& d) {
    auto* list = FindCtrlAs<QTreeWidget>(&d, 5225);
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      shown << list->topLevelItem(i)->text(0) + " " + list->topLevelItem(i)->text(2) + " " +
                   list->topLevelItem(i)->text(3);
    kalder::testing::SendKey(list, Qt::Key_Up);
    dynamic_cast<PrdsDlg&>(d).OnCommand(IDOK);
  }});
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(shown, (QStringList{QString::fromUtf8("01.01.2024 3 korektę"), "01.07.2024  nowy PIT-11"}));
  EXPECT_TRUE(dlg.Choice().correction);
  EXPECT_EQ(dlg.Choice().number, 3);
}

TEST_F(Pit11OldUiTest, Gallery) {
  SetDialogScreenSize(QSize(1280, 1024));
  Wage(2010, 3, "3000,00");
  Wage(2010, 9, "3000,00");
  StoreBill(FirmDb(), ee, MakePackedDate(2010, 6, 15), "500,00");
  Pit11PeriodSums sums;
  sums.wagesRevenue = Amt("60000,00");
  for (int scheme : {0, 2}) {
    SetColorScheme(scheme);
    const QString dark = scheme ? QStringLiteral("-dark.png") : QStringLiteral(".png");
    for (int year : {2010, 2018}) {
      Pit11OldData d = Form(year);
      ShowPit11OldComputed(d, sums);
      Pit11OldDlg form(d, sums, Pit11OldDlg::Mode::kNew);
      const QString name = QStringLiteral(KALDER_BINARY_DIR "/gallery/pit11-") +
                           QString::fromLatin1(Pit11OldEditionAt(d.edition).variant) + dark;
      EXPECT_TRUE(kalder::testing::ShootModal([&] { form.DoModal(); }, name)) << name.toStdString();
    }
    CPitMgr mgr(kFirm, ee, "44051401458", "JAN", "KOWALSKI", 2010);
    ASSERT_TRUE(mgr.Gather());
    EXPECT_TRUE(kalder::testing::ShootModal([&] { mgr.DoModal(); },
                                            QStringLiteral(KALDER_BINARY_DIR "/gallery/pit11-manager") + dark));
    PrdsDlg periods({{MakePackedDate(2024, 1, 1), MakePackedDate(2024, 6, 30), 3, true},
                     {MakePackedDate(2024, 7, 1), MakePackedDate(2024, 9, 15), 0, false}},
                    3);
    EXPECT_TRUE(kalder::testing::ShootModal([&] { periods.DoModal(); },
                                            QStringLiteral(KALDER_BINARY_DIR "/gallery/pit11-periods") + dark));
    PIT11Descr descr;
    descr.description = "Za pierwsze półrocze";
    descr.filed = true;
    EXPECT_TRUE(kalder::testing::ShootModal([&] { descr.DoModal(); },
                                            QStringLiteral(KALDER_BINARY_DIR "/gallery/pit11-descr") + dark));
  }
  SetColorScheme(0);
  SetDialogScreenSize(QSize());
}

}  // namespace
