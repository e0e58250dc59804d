// Pictures of the payroll's windows, sheet pages and dialogs in the light and
// the dark scheme, written to gallery/ in the build folder.
#include <QListWidget>

#include "baseui/display/displaysettings.h"
#include "baseui/ui/testing/render.h"
#include "payroll/records/eeparms.h"
#include "payroll/records/employment.h"
#include "payroll/ui/employees/benefits.h"
#include "payroll/ui/employees/eebro.h"
#include "payroll/ui/employees/eeinitdlg.h"
#include "payroll/ui/employees/eeparmsbro.h"
#include "payroll/ui/employees/eesheet.h"
#include "payroll/ui/employees/employeemdi.h"
#include "payroll/ui/employees/employmentsdlg.h"
#include "payroll/ui/employees/parambro.h"
#include "payroll/ui/tests/payrolluitest.h"

namespace dao = platform::dao;

namespace {

// The directory macro is joined to the text around it at compile time, so it must expand to a
// string literal. "sheet-0-dark" becomes gallery/payroll-sheet-0-dark.png; two shots with the same
// name would share one path.
QString GalleryPath(const QString& name) {
  return QStringLiteral(KALDER_BINARY_DIR "/gallery/payroll-") + name + QStringLiteral(".png");
}

class PayrollGalleryTest : public PayrollUiTest {
 protected:
  // The test ends in scheme 2, and a failed ASSERT can leave it there early. The destructor runs
  // either way and puts scheme 0 back.
  ~PayrollGalleryTest() override { SetColorScheme(0); }

  // run has to open the modal dialog itself; prepare, when given, receives that dialog, for
  // example to turn to a page. A failed shot is an EXPECT, so it is reported by name and the
  // remaining pictures are still taken.
  static void Shoot(const QString& name, const std::function<void()>& run,
                    const std::function<void(QDialog&)>& prepare = {}) {
    EXPECT_TRUE(kalder::testing::ShootModal(run, GalleryPath(name), prepare)) << name.toStdString();
  }
  static void ShootWindow(const QString& name, QWidget* window) {
    window->showMaximized();
    // Showing a window only queues layout and paint work; it is handled here before the window is
    // rendered.
    QApplication::processEvents();
    EXPECT_TRUE(kalder::testing::RenderToPng(window, GalleryPath(name))) << name.toStdString();
  }
};

TEST_F(PayrollGalleryTest, EveryWindowSheetPageAndDialog) {
  StorePublicParms();
  EeRec r;
  r.nazwisko = "Nowak";
  r.imie1 = "Anna";
  r.PESEL = "85030512345";
  // Agrees with the PESEL above, whose first six digits 850305 stand for 5 March 1985.
  r.data_urodz = MakePackedDate(1985, 3, 5);
  r.obywatelstwo = "polskie";
  r.kod_kraju = "PL";
  r.kraj = "Polska";
  r.miejscowosc = "Łódź";
  r.kod_poczt = "90-001";
  r.ulica = "Piotrkowska";
  r.nr_domu = "12";
  r.grupa = "A";
  r.bank_acct = "61109010140000071219812874";
  // The employments, benefit and parameters below all hang on this id; the five employees added
  // next only fill the list.
  const std::int32_t ee = AddEmployee(r);
  for (const char* name : {"Adamska", "Bielski", "Cichy", "Dudek", "Zawada"}) AddEmployee(name, "Jan");
  EmploymentRec c;
  c.SetDefaults();
  c.from_date = MakePackedDate(2023, 3, 1);
  c.thru_date = MakePackedDate(2024, 2, 29);
  c.indef = 0;
  c.wynagr = Amt("4800,00");
  c.premia = Amt("300,00");
  c.stanowisko = "Piekarz";
  c.date_signed = MakePackedDate(2023, 2, 27);
  // Copied once c is complete, so the annex keeps its bonus, position and signing date and changes
  // just the term and the pay.
  EmploymentRec a = c;
  a.annex = 1;
  a.indef = 1;
  // An indefinite term is stored as indef 1 with a zero end date.
  a.thru_date = 0;
  a.from_date = MakePackedDate(2023, 9, 1);
  a.wynagr = Amt("5200,00");
  EmploymentRec n = c;
  // The day after the first contract ends, 29 February 2024, so the two contracts neither overlap
  // nor leave a gap.
  n.from_date = MakePackedDate(2024, 3, 1);
  n.thru_date = 0;
  n.indef = 1;
  n.fraction = CFraction(3, 4);
  n.stanowisko = "Mistrz piekarski odpowiedzialny za zmianę nocną i dostawy";
  ASSERT_TRUE(SaveEmployments(kFirm, ee, {c, a, n}));
  // Amounts are stored in ten-thousandths: 12500000 is 1250,00 and 1500000 is 150,00, the figures
  // the benefit dialog shows further down.
  Run("INSERT INTO benefit (ee_id, pay_date, from_date, thru_date, gross, tax, comment) VALUES "
      "(?, '2024-03-10', '2024-02-01', '2024-02-14', 12500000, 1500000, 'zasiłek chorobowy')",
      {dao::Variant(ee)});
  EeParmsRec p;
  p.Clear();
  p.tytul_ub = "011000";
  // Saved for January 2024, while the employee's parameter sheet below is loaded for March 2024.
  ASSERT_TRUE(p.SaveForMonth(kFirm, ee, CMonth(2024, 1)));

  for (int scheme : {0, 2}) {
    // Set before any window of the pass is created; each pass opens its windows and dialogs anew.
    SetColorScheme(scheme);
    const QString s = scheme ? QStringLiteral("-dark") : QString();
    CEmployeeMDI* w = OpenEmployeeWindow(kFirm, "Piekarnia Żytnia", "PIEK");
    ASSERT_NE(w, nullptr);
    ShootWindow(QStringLiteral("employees") + s, w);
    // payroll-filter is the payroll list's filter.
    Shoot(QStringLiteral("group-filter") + s, [] {
      FilterDlg dlg;
      dlg.groups = "AB";
      dlg.DoModal();
    });
    Shoot(QStringLiteral("lookup") + s, [] { PickEmployee(kFirm, "Piekarnia Żytnia", nullptr); });
    for (int page = 0; page < 6; ++page) {
      Shoot(QStringLiteral("sheet-%1").arg(page) + s, [&] {
        // This sheet takes its first page in the constructor, while the two parameter sheets are
        // turned to theirs by the prepare callback.
        CEmployeeSheet sheet(nullptr, static_cast<unsigned>(page));
        sheet.SetData(r);
        sheet.SetIdText(QString::number(ee));
        sheet.DoModal();
      });
    }
    Shoot(QStringLiteral("opening-data") + s, [&] {
      CEmployeeInitDlg dlg(kFirm, ee, "Anna", "Nowak");
      if (dlg.LoadData()) dlg.DoModal();
    });
    Shoot(QStringLiteral("parameters") + s, [] {
      CGlobalParamBro bro;
      bro.DoModal();
    });
    for (int page = 0; page < 5; ++page) {
      Shoot(
          QStringLiteral("parameters-%1").arg(page) + s,
          [&] {
            ParmsRec parms;
            parms.LoadForMonth(CMonth(2024, 7));
            CParamSheet sheet(CMonth(2024, 7), parms, QStringLiteral("Parametry 07.2024"));
            sheet.DoModal();
          },
          [page](QDialog& d) { static_cast<CParamSheet&>(d).SetActivePage(page); });
    }
    Shoot(QStringLiteral("employee-parameters") + s, [&] {
      CEmployeeParmsBro bro(kFirm, ee, r.data_urodz);
      bro.caption = QStringLiteral("Anna Nowak: parametry");
      if (bro.LoadEmployments()) bro.DoModal();
    });
    for (int page = 0; page < 6; ++page) {
      Shoot(
          QStringLiteral("employee-parameters-%1").arg(page) + s,
          [&] {
            EeParmsRec rec;
            rec.LoadAt(kFirm, ee, CMonth(2024, 3));
            CEmployeeParmsSheet sheet(rec, CMonth(2024, 3), r.data_urodz, true,
                                      QStringLiteral("Anna Nowak: parametry 03.2024"));
            sheet.DoModal();
          },
          [page](QDialog& d) { static_cast<CEmployeeParmsSheet&>(d).SetActivePage(page); });
    }
    Shoot(QStringLiteral("employments") + s, [&] {
      CEmploymentsDlg dlg(kFirm, ee, "Anna", "Nowak");
      dlg.DoModal();
    });
    Shoot(QStringLiteral("employment-form") + s, [&] {
      CEmploymentForm form(n);
      form.DoModal();
    });
    Shoot(QStringLiteral("annex-form") + s, [&] {
      CEmploymentForm form(a);
      // The annex form gets its contract's dates separately, since the annex record has its own
      // start and no end.
      form.referenceDate = c.from_date;
      form.contractEnd = c.thru_date;
      form.contractIndefinite = false;
      form.DoModal();
    });
    // The command carries no employee, so the row must be selected first. The window is then
    // looked up by firm, employee and 2024, and has to have opened on that year to be found.
    w->Browser()->Rows().SelectId(ee);
    w->OnCommand(eecmd::kBenefits);
    auto* benefits = dynamic_cast<CBenefitMDI*>(FindChildFrame(-1, BenefitsWindowKey(kFirm, ee, 2024)));
    ASSERT_NE(benefits, nullptr);
    ShootWindow(QStringLiteral("benefits") + s, benefits);
    Shoot(QStringLiteral("benefit") + s, [&] {
      BenefitRec b;
      b.payDate = MakePackedDate(2024, 3, 10);
      b.from = MakePackedDate(2024, 2, 1);
      b.thru = MakePackedDate(2024, 2, 14);
      b.gross = Amt("1250,00");
      b.tax = Amt("150,00");
      b.comment = "zasiłek chorobowy";
      CBenefitDlg dlg(2024, b);
      dlg.DoModal();
    });
    benefits->close();
    w->close();
    // Deletion put off with deleteLater waits for an event loop that the test body does not return
    // to. Sending those events here destroys the closed windows before the next pass opens its
    // own.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

}  // namespace
