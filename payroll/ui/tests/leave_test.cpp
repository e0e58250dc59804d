// The breaks window of one employee, its dialog and the benefit basis dialog.
#include "payroll/ui/breaks/leavemdi.h"

#include <QComboBox>

#include "baseui/ui/browser/browsercommands.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/controls/codelistbox.h"
#include "baseui/ui/dialogs/codelookup.h"
#include "documents/closing/monthclosing.h"
#include "firms/calendar.h"
#include "payroll/records/employment.h"
#include "payroll/records/payrollentry.h"
#include "payroll/records/recordfields.h"
#include "payroll/ui/employees/employeecommands.h"
#include "payroll/ui/employees/employeemdi.h"
#include "payroll/ui/tests/payrolluitest.h"

namespace dao = platform::dao;

namespace {

using kalder::testing::ClickWidget;
using kalder::testing::FocusWidget;
using kalder::testing::Press;
using kalder::testing::ScopedModalDriver;

class LeaveWindowTest : public PayrollUiTest {
 protected:
  LeaveWindowTest() {
    StorePublicParms();
    InstallLeaveUi();
  }
  ~LeaveWindowTest() override { SetEmployeeCommandHandler(eecmd::kBreaks, nullptr); }
  std::int32_t ee = AddEmployee("Nowak", "Anna", "85030512345");

  void AddRow(const char* code, const char* from, const char* thru) {
    Run("INSERT INTO leave (ee_id, from_date, thru_date, typ, pay_rate, amt) VALUES (?, ?, ?, ?, 8000, 0)",
        {dao::Variant(ee), dao::Variant(from), dao::Variant(thru), dao::Variant(code)});
  }
  CLeaveMDI* Open() {
    CEmployeeMDI* employees = OpenEmployeeWindow(kFirm, "Piekarnia Żytnia", "PIEK");
    EXPECT_NE(employees, nullptr);
    employees->Browser()->Rows().SelectId(ee);
    employees->OnCommand(eecmd::kBreaks);
    return dynamic_cast<CLeaveMDI*>(FindChildFrame(-1, LeaveWindowKey(kFirm, ee)));
  }
  // "code from-thru amount" of every row.
  std::vector<std::string> Rows() {
    std::vector<std::string> out;
    dao::CdbRecordset rs = FirmDb().OpenRecordset("SELECT * FROM leave WHERE ee_id = ? ORDER BY from_date",
                                                  dao::dbOpenSnapshot, 0, {dao::Variant(ee)});
    for (; !rs.GetEOF(); rs.MoveNext()) {
      LeaveRec r;
      r.Read(rs);
      out.push_back(r.typ + " " + FormatPackedDate(r.from) + "-" + FormatPackedDate(r.thru) + " " +
                    r.amt.FormatPlain(true, 2));
    }
    return out;
  }
  // The employee's whole-time employment from 2023 at 6 000,00.
  void Hire2023() {
    EmploymentRec job;
    job.SetDefaults();
    job.from_date = MakePackedDate(2023, 1, 1);
    job.wynagr = Amt("6000,00");
    ASSERT_TRUE(SaveEmployments(kFirm, ee, {job}));
  }
  // The employee's lists of the months from to to (MonthIndex), each with the
  // pay and its contributions.
  void Paid(int from, int to, const char* base, const char* pension, const char* disability, const char* sickness) {
    dao::CdbRecordset rs = FirmDb().OpenRecordset("payroll", dao::dbOpenTable);
    for (int m = from; m <= to; ++m) {
      PayrollEntry r;
      r.InitNew();
      r.PESEL = "85030512345";
      r.ee_id = ee;
      r.basic_salary = r.umowa_pm = r.podst_zus = Amt(base);
      r.ee_emeryt = Amt(pension);
      r.ee_rent = Amt(disability);
      r.chorob = Amt(sickness);
      r.job_days = r.req_days = 20;
      rs.AddNew();
      SetFieldInt16(rs, "mth", static_cast<std::int16_t>(m));
      r.Write(rs);
      rs.Update();
    }
  }
  // The dialog typed: dates, code, amount; then Enter.
  static void Enter(QDialog& d, const char* from, const char* thru, const char* code, const char* amount) {
    Type(d, 2731, from);
    Type(d, 2732, thru);
    Type(d, 2733, code);
    Type(d, 2737, amount);
    Confirm();
  }
};

TEST_F(LeaveWindowTest, TheYearlyLimitSplitsInOneTransactionAndAnEditIsNotCountedTwice) {
  AddRow("331", "2024-01-02", "2024-01-31");  // 30 days
  AddRow("AA6", "2024-02-05", "2024-02-07");  // 3 days
  CLeaveMDI* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetTitle(), "Przerwy i świadczenia Anna Nowak");

  // 3 more days of AA6: 1 fits, 2 go under AA5.
  answers.Push(IDYES);
  ScopedModalDriver aa6({[&](QDialog& d) { Enter(d, "06.05.2024", "08.05.2024", "AA6", "0,00"); }});
  w->OnCommand(ID_LIST_NEW);
  EXPECT_EQ(answers.lastText(),
            "Łączna długość przerw o kodzie \"AA6\" przekroczy limit.\n"
            "Czy podzielić tę przerwę na dwie: o kodach \"AA6\" i \"AA5\"?");

  // 10 days of 331 with 100,00 when 3 are left; the second row's write fails
  // first: neither row is kept and the dialog keeps what was typed.
  Run("CREATE TRIGGER second_row BEFORE INSERT ON leave WHEN NEW.typ = '313' BEGIN "
      "SELECT RAISE(ABORT, 'disk fault'); END");
  QString keptCode;
  bool keptOpen = false;
  ScopedModalDriver sick({[&](QDialog& d) {
    answers.Push(IDYES);
    Enter(d, "01.03.2024", "10.03.2024", "331", "100,00");
    keptOpen = d.isVisible();
    keptCode = FindCtrlAs<QLineEdit>(&d, 2733)->text();
    const std::size_t rowsThen = Rows().size();
    EXPECT_EQ(rowsThen, 4u);
    Run("DROP TRIGGER second_row");
    answers.Push(IDYES);
    Confirm();
  }});
  w->OnCommand(ID_LIST_NEW);
  EXPECT_TRUE(keptOpen);
  EXPECT_EQ(keptCode, QStringLiteral("331"));
  EXPECT_EQ(Rows(), (std::vector<std::string>{
                        "331 02.01.2024-31.01.2024 0,00", "AA6 05.02.2024-07.02.2024 0,00", "331 01.03.2024-03.03.2024 30,00",
                        "313 04.03.2024-10.03.2024 70,00", "AA6 06.05.2024-06.05.2024 0,00", "AA5 07.05.2024-08.05.2024 0,00"}));

  // The first 331 row edited to 2 to 31 January again: its own days are not
  // counted twice, so no question.
  const std::size_t asked = answers.asked().size();
  ASSERT_TRUE(w->Browser()->SeekAndShow(">=", {dao::Variant(ee)}));
  ScopedModalDriver edit({[&](QDialog& d) { Enter(d, "02.01.2024", "31.01.2024", "331", "12,00"); }});
  w->OnCommand(ID_LIST_EDIT);
  EXPECT_EQ(answers.asked().size(), asked);
  EXPECT_EQ(Rows().front(), "331 02.01.2024-31.01.2024 12,00");
}

TEST_F(LeaveWindowTest, ClosedMonthsProtectTheirRowsAndTheBasisIsComputed) {
  AddRow("151", "2024-04-29", "2024-05-02");
  ASSERT_TRUE(SetMonthClosedForPayroll(kFirm, 2024, 4, true));
  CLeaveMDI* w = Open();
  ASSERT_NE(w, nullptr);
  w->OnCommand(ID_LIST_DELETE);
  EXPECT_EQ(answers.lastText(), "Nie można usunąć tej przerwy, bo KWI.2024 jest zamknięty");
  w->OnCommand(ID_LIST_EDIT);
  EXPECT_EQ(answers.lastText(), "Nie można zmienić tej przerwy, bo KWI.2024 jest zamknięty");

  // A new row into April is refused on OK; in June its benefit is computed
  // from the basis: employed from 2023, 6000,00 a month, 80 % of 10 days.
  EmploymentRec job;
  job.SetDefaults();
  job.from_date = MakePackedDate(2023, 1, 1);
  ASSERT_TRUE(SaveEmployments(kFirm, ee, {job}));
  {
    dao::CdbRecordset rs = FirmDb().OpenRecordset("payroll", dao::dbOpenTable);
    for (int m = 2023 * 12 + 5; m <= 2024 * 12 + 4; ++m) {
      PayrollEntry r;
      r.InitNew();
      r.PESEL = "85030512345";
      r.ee_id = ee;
      r.podst_zus = Amt("6000,00");
      r.ee_emeryt = Amt("585,60");
      r.ee_rent = Amt("90,00");
      r.chorob = Amt("147,00");
      r.job_days = r.req_days = 21;
      rs.AddNew();
      SetFieldInt16(rs, "mth", static_cast<std::int16_t>(m));
      r.Write(rs);
      rs.Update();
    }
  }
  std::string refused;
  CAmount computed;
  QString firstMonth;
  ScopedModalDriver driver({[&](QDialog& d) {
                              Enter(d, "30.04.2024", "02.05.2024", "331", "0,00");
                              refused = answers.lastText();
                              Type(d, 2731, "01.06.2024");
                              Type(d, 2732, "10.06.2024");
                              Type(d, 2736, "80,00");
                              ClickWidget(FindCtrl(&d, 2738));
                              computed = FindCtrlAs<CNumEdit>(&d, 2737)->GetAmount();
                              Confirm();
                            },
                            [&](QDialog& d) {
                              firstMonth = FindCtrl(&d, 2753)->property("text").toString();
                              Confirm();
                            }});
  w->OnCommand(ID_LIST_NEW);
  EXPECT_EQ(refused, "Nie można dopisać tej przerwy, bo KWI.2024 jest zamknięty");
  EXPECT_EQ(firstMonth, QStringLiteral("06.2023"));
  // 5177,40 / 30 = 172,58 a day; 80 % of it is 138,06 a day, × 10 days.
  EXPECT_EQ(computed, Amt("1380,60"));
  EXPECT_EQ(Rows().back(), "331 01.06.2024-10.06.2024 1380,60");
}

// The basis a benefit was computed from is kept with its absence, and a
// benefit after a break that holds no whole calendar month takes it again
// without asking (the sickness benefits act art. 43). Sick pay for 1 to 10
// June 2024 on 6 000,00 a month: 5 177,40, 138,06 a day at 80 %, 1 380,60.
// June paid 9 000,00 would make a new basis (11 x 5 177,40 + 7 766,10) / 12
// = 5 393,13; sick again from 15 July, after 11 June to 14 July, the kept
// 5 177,40 gives 138,06 x 5 = 690,30, and the dialog says why.
TEST_F(LeaveWindowTest, TheBasisIsKeptWithTheAbsenceAndTakenAgainAfterAShortBreak) {
  Hire2023();
  Paid(2023 * 12 + 5, 2024 * 12 + 4, "6000,00", "585,60", "90,00", "147,00");
  CLeaveMDI* w = Open();
  ASSERT_NE(w, nullptr);
  const auto sick = [&](const char* from, const char* thru) {
    return [from, thru](QDialog& d) {
      Type(d, 2731, from);
      Type(d, 2732, thru);
      Type(d, 2733, "331");
      ClickWidget(FindCtrl(&d, 2738));
      Confirm();
    };
  };
  {
    ScopedModalDriver first({sick("01.06.2024", "10.06.2024"), [](QDialog&) { Confirm(); }});
    w->OnCommand(ID_LIST_NEW);
  }
  Paid(2024 * 12 + 5, 2024 * 12 + 5, "9000,00", "878,40", "135,00", "220,50");
  const std::size_t asked = answers.asked().size();
  {
    ScopedModalDriver second({sick("15.07.2024", "19.07.2024")});
    w->OnCommand(ID_LIST_NEW);
  }
  ASSERT_EQ(answers.asked().size(), asked + 1);
  EXPECT_NE(answers.lastText().find("Podstawy wymiaru nie ustala się na nowo: od świadczenia 331 od 01.06.2024 "
                                    "do 10.06.2024 nie minął pełny miesiąc kalendarzowy"),
            std::string::npos)
      << answers.lastText();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"331 01.06.2024-10.06.2024 1380,60",
                                              "331 15.07.2024-19.07.2024 690,30"}));
  dao::CdbRecordset kept = FirmDb().OpenRecordset("SELECT podstawa FROM leave WHERE ee_id = ? ORDER BY from_date",
                                                  dao::dbOpenSnapshot, 0, {dao::Variant(ee)});
  for (; !kept.GetEOF(); kept.MoveNext()) EXPECT_EQ(AmountFromVariant(kept.FieldValue("podstawa")), Amt("5177,40"));
}

TEST_F(LeaveWindowTest, TheCodeChosenFromTheListBringsItsRateAndOldRowsStay) {
  // A row stored with 111 when the list named it sick pay keeps its code and
  // rate when opened and saved again.
  AddRow("111", "2026-11-02", "2026-11-06");
  CLeaveMDI* w = Open();
  ASSERT_NE(w, nullptr);
  QString chosenCode, offered;
  int chosenRate = -1, keptRate = -1;
  ScopedModalDriver fresh({[&](QDialog& d) {
                             Type(d, 2731, "01.12.2026");
                             Type(d, 2732, "10.12.2026");
                             ClickWidget(FindCtrl(&d, 2734));
                             chosenCode = FindCtrlAs<QLineEdit>(&d, 2733)->text();
                             chosenRate = FindCtrlAs<CNumEdit>(&d, 2736)->GetShort();
                             FocusWidget(FindCtrl(&d, 2731));
                             Confirm();
                           },
                           [&](QDialog& d) {
                             auto& lookup = static_cast<CodeLookup&>(d);
                             offered = lookup.List()->currentItem()->data(CCodeListBox::kTextRole).toString();
                             FocusWidget(lookup.List());
                             // 111 121 151 152 311 312 313 314 319 320 321 322 327 328 331.
                             for (int i = 0; i < 14; ++i) kalder::testing::SendKey(lookup.List(), Qt::Key_Down);
                             kalder::testing::SendKey(lookup.List(), Qt::Key_Return);
                           }});
  w->OnCommand(ID_LIST_NEW);
  EXPECT_TRUE(offered.contains(QStringLiteral("Urlop bezpłatny"))) << offered.toStdString();
  EXPECT_EQ(chosenCode, QStringLiteral("331"));
  EXPECT_EQ(chosenRate, 8000);
  ASSERT_TRUE(w->Browser()->SeekAndShow(">=", {dao::Variant(ee)}));
  ScopedModalDriver again({[&](QDialog& d) {
    keptRate = FindCtrlAs<CNumEdit>(&d, 2736)->GetShort();
    Confirm();
  }});
  w->OnCommand(ID_LIST_EDIT);
  EXPECT_EQ(keptRate, 8000);
  dao::CdbRecordset rs = FirmDb().OpenRecordset("SELECT typ, pay_rate FROM leave WHERE ee_id = ? ORDER BY from_date",
                                                dao::dbOpenSnapshot, 0, {dao::Variant(ee)});
  std::vector<std::string> rows;
  for (; !rs.GetEOF(); rs.MoveNext())
    rows.push_back(ReadFieldText(rs, "typ", 3) + " " + std::to_string(ShortFromVariant(rs.FieldValue("pay_rate"))));
  EXPECT_EQ(rows, (std::vector<std::string>{"111 8000", "331 8000"}));
}

// The dialog typed key by key. Leave on demand of Friday 6 to Monday 9 March
// 2026 after one day of it is two working days more (Labour Code art. 167²
// with art. 154²): within the 4, saved without a question. Unpaid leave typed
// over the days of the stored sickness is refused by its message, the focus
// on "Od dnia", the dialog open; a sick-pay amount of -500,00 likewise, the
// focus on the amount; the amount typed over is saved.
TEST_F(LeaveWindowTest, LeaveOnDemandCountsWorkingDaysAndOverlapsOrANegativeAmountAreRefused) {
  AddRow("AA6", "2026-02-02", "2026-02-02");
  AddRow("331", "2026-03-16", "2026-03-20");
  CLeaveMDI* w = Open();
  ASSERT_NE(w, nullptr);
  const std::size_t asked = answers.asked().size();
  ScopedModalDriver onDemand(
      {[&](QDialog& d) { Enter(d, "06.03.2026", "09.03.2026", "AA6", "0,00"); }});
  w->OnCommand(ID_LIST_NEW);
  EXPECT_EQ(answers.asked().size(), asked);

  std::string overlap, negative;
  bool openAfterOverlap = false, focusOnFrom = false, focusOnAmount = false;
  ScopedModalDriver refused({[&](QDialog& d) {
    Enter(d, "19.03.2026", "24.03.2026", "111", "0,00");
    overlap = answers.lastText();
    openAfterOverlap = d.isVisible();
    QWidget* from = FindCtrl(&d, 2731);
    focusOnFrom =
        from == QApplication::focusWidget() || from->isAncestorOf(QApplication::focusWidget());
    Enter(d, "23.03.2026", "24.03.2026", "331", "-500,00");
    negative = answers.lastText();
    focusOnAmount = FindCtrl(&d, 2737) == QApplication::focusWidget();
    Type(d, 2737, "500,00");
    Confirm();
  }});
  w->OnCommand(ID_LIST_NEW);
  EXPECT_EQ(
      overlap,
      "Przerwa od 19.03.2026 do 24.03.2026 obejmuje dni zapisanej już przerwy 331 od 16.03.2026 do "
      "20.03.2026: dzień nieobecności może należeć tylko do jednej przerwy.");
  EXPECT_TRUE(openAfterOverlap);
  EXPECT_TRUE(focusOnFrom);
  EXPECT_EQ(negative, "Kwota przerwy lub świadczenia nie może być ujemna.");
  EXPECT_TRUE(focusOnAmount);
  EXPECT_EQ(Rows(), (std::vector<std::string>{
                        "AA6 02.02.2026-02.02.2026 0,00", "AA6 06.03.2026-09.03.2026 0,00",
                        "331 16.03.2026-20.03.2026 0,00", "331 23.03.2026-24.03.2026 500,00"}));
}

// A benefit wholly after the employment (to 30 April 2026) is refused at the
// start field, the dialog open, naming the contract's end; typed over to the
// employment's last days it is stored, as is one on days a contract of
// mandate insures her for sickness.
TEST_F(LeaveWindowTest, ABenefitAfterTheEmploymentIsRefusedNamingItsEnd) {
  EmploymentRec job;
  job.SetDefaults();
  job.from_date = MakePackedDate(2023, 1, 1);
  job.thru_date = MakePackedDate(2026, 4, 30);
  job.indef = false;
  job.wynagr = Amt("6000,00");
  ASSERT_TRUE(SaveEmployments(kFirm, ee, {job}));
  CLeaveMDI* w = Open();
  ASSERT_NE(w, nullptr);
  std::string told;
  bool open = false, focusOnFrom = false;
  ScopedModalDriver typed({[&](QDialog& d) {
    Enter(d, "04.05.2026", "08.05.2026", "313", "690,30");
    told = answers.lastText();
    open = d.isVisible();
    QWidget* from = FindCtrl(&d, 2731);
    focusOnFrom = from == QApplication::focusWidget() || from->isAncestorOf(QApplication::focusWidget());
    Enter(d, "27.04.2026", "30.04.2026", "313", "552,24");
  }});
  w->OnCommand(ID_LIST_NEW);
  EXPECT_EQ(told.rfind("Świadczenie 313 od 04.05.2026 do 08.05.2026 przypada w całości po ustaniu zatrudnienia "
                       "(umowa o pracę do 30.04.2026)",
                       0),
            0u)
      << told;
  EXPECT_TRUE(open);
  EXPECT_TRUE(focusOnFrom);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"313 27.04.2026-30.04.2026 552,24"}));

  // A contract of mandate insuring her for sickness in June: a benefit of
  // its days is hers by that title, stored by the dialog at once and its
  // typed amount told as paid by no list or bill.
  {
    DbRef db;
    OpenFirmDatabase(db, kFirm);
    StoreMandate(*db.GetDatabase(), ee, MakePackedDate(2026, 6, 1), MakePackedDate(2026, 6, 30), 245);
  }
  const std::size_t askedBefore = answers.asked().size();
  ScopedModalDriver mandate({[&](QDialog& d) { Enter(d, "08.06.2026", "12.06.2026", "313", "690,30"); }});
  w->OnCommand(ID_LIST_NEW);
  ASSERT_EQ(answers.asked().size(), askedBefore + 1) << answers.lastText();
  EXPECT_EQ(answers.lastText(),
            "Świadczenie 313 od 08.06.2026 do 12.06.2026 przypada po ustaniu zatrudnienia (umowa o pracę do "
            "30.04.2026), w okresie umowy zlecenia z ubezpieczeniem chorobowym: listy płac i rachunki go nie "
            "wypłacają (kwota 690,30 zł pozostaje tylko w zapisie nieobecności), a raport RSA podaje tylko jego kod "
            "i okres.");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"313 27.04.2026-30.04.2026 552,24", "313 08.06.2026-12.06.2026 690,30"}));
}

// The dialog typed key by key. The rates proposed by the code and the
// application for the whole maternity and parental leave (sickness benefits
// act art. 31, 35): 311 100 %, 81,5 % under the application, 319 likewise
// and 70 % without it, 312 80 % (no application). 58 days of care benefit
// in 2026 and 11 to 15 May computed at 690,30 (5 x 138,06 on the basis of
// 5 177,40): the 60th day is 12 May, told; the benefit is saved to it
// (276,12) and the rest as unpaid excused absence (152). One 311 row of 300
// days is asked about before saving; No keeps the dialog open.
TEST_F(LeaveWindowTest, TheBenefitsRatesFollowTheApplicationAndTheCareDaysPastTheLimitAreUnpaid) {
  Hire2023();
  Paid(2025 * 12 + 4, 2026 * 12 + 3, "6000,00", "585,60", "90,00", "147,00");
  AddRow("312", "2026-01-05", "2026-03-03");
  CLeaveMDI* w = Open();
  ASSERT_NE(w, nullptr);

  std::vector<int> rates;
  bool careForMaternity = true, applicationForCare = true;
  ScopedModalDriver typed({[&](QDialog& d) {
    const auto rate = [&] { rates.push_back(FindCtrlAs<CNumEdit>(&d, 2736)->GetShort()); };
    Type(d, 2731, "01.05.2026");
    Type(d, 2732, "31.05.2026");
    Type(d, 2733, "311");
    rate();
    careForMaternity = FindCtrl(&d, 2739)->isEnabled();
    ClickWidget(FindCtrl(&d, 2740));
    rate();
    Type(d, 2733, "319");
    rate();
    ClickWidget(FindCtrl(&d, 2740));
    rate();
    Type(d, 2733, "312");
    rate();
    applicationForCare = FindCtrl(&d, 2740)->isEnabled();
    kalder::testing::SendKey(&d, Qt::Key_Escape);
  }});
  w->OnCommand(ID_LIST_NEW);
  EXPECT_EQ(rates, (std::vector<int>{10000, 8150, 8150, 7000, 8000}));
  EXPECT_FALSE(careForMaternity);
  EXPECT_FALSE(applicationForCare);

  std::string amount;
  answers.Push(IDOK);
  {
    ScopedModalDriver care({[&](QDialog& d) {
                              Type(d, 2731, "11.05.2026");
                              Type(d, 2732, "15.05.2026");
                              Type(d, 2733, "312");
                              ClickWidget(FindCtrl(&d, 2738));
                              amount = FindCtrlAs<CNumEdit>(&d, 2737)->GetAmount().FormatPlain(true, 2);
                              Confirm();
                            },
                            [](QDialog&) { Confirm(); }});
    w->OnCommand(ID_LIST_NEW);
  }
  EXPECT_EQ(amount, "690,30");
  EXPECT_EQ(answers.lastText(),
            "Zasiłek opiekuńczy przysługuje w roku 2026 najwyżej przez 60 dni (ustawa o świadczeniach pieniężnych "
            "z ubezpieczenia społecznego w razie choroby i macierzyństwa, art. 33): przysługuje do 12.05.2026, a za "
            "dni od 13.05.2026 do 15.05.2026 nie przysługuje.\nDni ponad limit zostaną zapisane jako "
            "usprawiedliwiona nieobecność bez wynagrodzenia (kod 152).");
  const std::vector<std::string> saved{"312 05.01.2026-03.03.2026 0,00", "312 11.05.2026-12.05.2026 276,12",
                                       "152 13.05.2026-15.05.2026 0,00"};
  EXPECT_EQ(Rows(), saved);

  bool open = false;
  answers.Push(IDNO);
  ScopedModalDriver longLeave({[&](QDialog& d) {
    Enter(d, "01.01.2027", "27.10.2027", "311", "0,00");
    open = d.isVisible();
    kalder::testing::SendKey(&d, Qt::Key_Escape);
  }});
  w->OnCommand(ID_LIST_NEW);
  EXPECT_EQ(answers.lastText().rfind("Zasiłek macierzyński za okres urlopu macierzyńskiego od 01.01.2027 do "
                                     "27.10.2027 obejmuje 300 dni, a urlop macierzyński trwa najwyżej 37 tygodni",
                                     0),
            0u)
      << answers.lastText();
  EXPECT_TRUE(open);
  EXPECT_EQ(Rows(), saved);
}

// A care benefit stored with a kind of 7 (past the store: a restore, an
// older writer) is shown as unknown, not as a child's care; saved unchanged
// it is refused, the dialog open with the kind focused; the kind chosen key
// by key saves it.
TEST_F(LeaveWindowTest, AStoredCareKindPastTheKnownOnesIsShownAsUnknownAndNotSavedSo) {
  Run("INSERT INTO leave (ee_id, from_date, thru_date, typ, pay_rate, amt, opieka) "
      "VALUES (?, '2026-02-02', '2026-02-11', '312', 8000, 0, 7)",
      {dao::Variant(ee)});
  CLeaveMDI* w = Open();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->Browser()->SeekAndShow(">=", {dao::Variant(ee)}));
  QString shown, chosen;
  std::string told;
  bool open = false, kindFocused = false;
  ScopedModalDriver edit({[&](QDialog& d) {
    auto* care = FindCtrlAs<QComboBox>(&d, 2739);
    shown = care->currentText();
    Confirm();
    told = answers.lastText();
    open = d.isVisible();
    kindFocused = care->hasFocus();
    FocusWidget(care);
    kalder::testing::SendKey(care, Qt::Key_Up);
    chosen = care->currentText();
    Confirm();
  }});
  w->OnCommand(ID_LIST_EDIT);
  EXPECT_EQ(shown, QStringLiteral("nieznany rodzaj opieki (pole opieka: 7)"));
  EXPECT_EQ(told, "Nieznany rodzaj opieki zasiłku opiekuńczego.");
  EXPECT_TRUE(open);
  EXPECT_TRUE(kindFocused);
  EXPECT_EQ(chosen, QStringLiteral("innym członkiem rodziny (14 dni w roku)"));
  dao::CdbRecordset rs = FirmDb().OpenRecordset("SELECT opieka FROM leave", dao::dbOpenSnapshot);
  ASSERT_FALSE(rs.GetEOF());
  EXPECT_EQ(ByteFromVariant(rs.FieldValue("opieka")), 2);
}

// A firm calendar of 2026 cut short: the window tells the damaged file once
// as it counts the stored leave on demand; leave on demand typed then is not
// saved and the dialog says why (nothing silent), the dialog open.
TEST_F(LeaveWindowTest, AnUnreadableCalendarStopsTheSaveAndTheDialogSaysSo) {
  ASSERT_TRUE(kalder::testing::WriteFile(CalendarFilePath(kFirm, 2026), std::string(47, '\0')));
  AddRow("AA6", "2026-02-02", "2026-02-02");
  const std::size_t before = answers.asked().size();
  CLeaveMDI* w = Open();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(answers.asked().size(), before + 1);
  EXPECT_NE(answers.lastText().find("jest uszkodzony"), std::string::npos);
  std::string told;
  bool open = false;
  ScopedModalDriver typed({[&](QDialog& d) {
    Enter(d, "06.03.2026", "09.03.2026", "AA6", "0,00");
    told = answers.lastText();
    open = d.isVisible();
    kalder::testing::SendKey(&d, Qt::Key_Escape);
  }});
  w->OnCommand(ID_LIST_NEW);
  EXPECT_EQ(told,
            "Nie można sprawdzić rocznego limitu dni: kalendarza firmy nie udało się odczytać. "
            "Przerwa nie została zapisana.");
  EXPECT_TRUE(open);
  EXPECT_EQ(answers.asked().size(), before + 2);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"AA6 02.02.2026-02.02.2026 0,00"}));
}

}  // namespace
