#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QToolBar>
#include <algorithm>

#include "bank/transfers/pendingtransfers.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/dialogs/notedlg.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/render.h"
#include "baseui/ui/testing/uiactions.h"
#include "documents/closing/monthclosing.h"
#include "payroll/lists/payrolllist.h"
#include "payroll/records/eeparms.h"
#include "payroll/records/employment.h"
#include "payroll/records/leave.h"
#include "payroll/records/payref.h"
#include "payroll/ui/employees/employeemdi.h"
#include "payroll/ui/lists/payrollmdi.h"
#include "payroll/ui/payrollui.h"
#include "payroll/ui/tests/payrolluitest.h"
#include "shell/ui/mainframe/mainframe.h"

namespace dao = platform::dao;

namespace {

std::string Cat(std::initializer_list<std::string> parts) {
  std::string s;
  for (const std::string& p : parts) s += p;
  return s;
}

class PayrollWindowTest : public PayrollUiTest {
 protected:
  PayrollWindowTest() {
    StorePublicParms();
    const struct {
      std::string surname, pesel, pay;
    } people[] = {{"Nowak", "85030512345", "6000,00"}, {"Adamska", "", "4800,00"}};
    for (const auto& p : people) {
      EeRec r;
      r.nazwisko = p.surname;
      r.imie1 = std::string("Anna");
      r.PESEL = p.pesel;
      r.kod_kraju = std::string("PL");
      r.grupa = std::string("A");
      if (p.surname == "Nowak") r.bank_acct = std::string("61109010140000071219812874");
      const std::int32_t id = AddEmployee(r);
      EmploymentRec e;
      e.SetDefaults();
      e.from_date = MakePackedDate(2023, 1, 1);
      e.wynagr = Amt(p.pay.c_str());
      EXPECT_TRUE(SaveEmployments(kFirm, id, {e}));
    }
  }
  ~PayrollWindowTest() override { SetColorScheme(0); }

  static PayrollWindowArgs Args() {
    PayrollWindowArgs a;
    a.firmId = kFirm;
    a.shortName = "Piekarnia Żytnia";
    a.alias = "PIEK";
    a.year = 2024;
    a.month = 5;
    return a;
  }
  // The entry dialog of the window's last row (Nowak), as Enter opens it.
  static void EditNowak(CPayrollMDI* w) {
    w->Browser()->GoLast();
    w->Browser()->setFocus();
    w->OnCommand(paycmd::kEdit);
  }
  // The text of a figure the dialog shows.
  static std::string Shown(QDialog& d, int id) {
    return FindCtrlAs<QLabel>(&d, id)->text().toStdString();
  }
  static void Shoot(const QString& name, QWidget* window) {
    window->showMaximized();
    QApplication::processEvents();
    EXPECT_TRUE(kalder::testing::RenderToPng(
        window, QStringLiteral(KALDER_BINARY_DIR "/gallery/payroll-") + name + QStringLiteral(".png")));
  }
};

}  // namespace

TEST_F(PayrollWindowTest, CreatesTheListDeletesByKeyAndRefusesOnceTheMonthIsClosed) {
  CPayrollMDI* w = OpenPayrollWindow(Args());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Caption(), Cat({"Lista płac za ", CMonth(2024, 5).Format(true), " (wypłata ",
                               FormatPackedDate(MakePackedDate(2024, 5, 31), true), "), firma: Piekarnia Żytnia"}));
  // The default reference is stored with the list, not by opening the window.
  bool found = true;
  ASSERT_TRUE(PayRefTable(kFirm).PayoutDateOf(2024, 5, &found));
  EXPECT_FALSE(found);
  EXPECT_EQ(OpenPayrollWindow(Args()), w);  // activated, not a second one

  EXPECT_FALSE(w->IsCommandEnabled(paycmd::kRecalculate));
  w->OnCommand(paycmd::kCreate);
  ASSERT_EQ(w->Browser()->RowCount(), 2);
  PayRefTable refs(kFirm);
  ASSERT_TRUE(refs.PayoutDateOf(2024, 5, &found));
  EXPECT_TRUE(found);
  EXPECT_EQ(refs.payoutDate, MakePackedDate(2024, 5, 31));
  EXPECT_TRUE(w->IsCommandEnabled(paycmd::kRecalculate));
  for (const QString& scheme : {QString(), QStringLiteral("-dark")}) {
    SetColorScheme(scheme.isEmpty() ? 0 : 1);
    Shoot(QStringLiteral("list") + scheme, w);
  }

  // Del on the first row (Adamska, kept under the "*" key), answered Yes.
  w->Browser()->GoFirst();
  w->Browser()->setFocus();
  answers.Push(IDYES);
  kalder::testing::SendKey(w->Browser(), Qt::Key_Delete);
  EXPECT_EQ(answers.lastText(), "Czy usunąć zaznaczoną pozycję?");
  ASSERT_EQ(w->Browser()->RowCount(), 1);
  EXPECT_EQ(w->Browser()->Current()->nazwisko, "Nowak");

  // Another workstation closes the month: the next write refuses and the
  // window shows the closed state.
  ASSERT_TRUE(SetMonthClosedForPayroll(kFirm, 2024, 5, true));
  answers.Push(IDOK);
  w->OnCommand(paycmd::kCreate);
  EXPECT_EQ(answers.lastText(), Cat({"Miesiąc ", CMonth(2024, 5).Format(true), " jest zamknięty."}));
  EXPECT_EQ(w->Browser()->RowCount(), 1);
  EXPECT_TRUE(w->IsClosed());
  EXPECT_EQ(w->Caption().rfind("Zamknięta lista płac", 0), 0u) << w->Caption();
  for (int id : {paycmd::kCreate, paycmd::kCopyPrevious, paycmd::kRecalculate, paycmd::kDelete, paycmd::kDeleteAll,
                 paycmd::kReAdd, paycmd::kNew})
    EXPECT_FALSE(w->IsCommandEnabled(id)) << id;
  for (const QString& scheme : {QString(), QStringLiteral("-dark")}) {
    SetColorScheme(scheme.isEmpty() ? 0 : 1);
    Shoot(QStringLiteral("list-closed") + scheme, w);
  }
}

// A deduction typed key by key beyond what the Labour Code lets the payer
// take is told under the fields and kept as typed (art. 87 § 1 and § 3 pkt 2,
// art. 87¹ § 1 pkt 1). May 2024: 6 000,00 nets 4 420,43; the minimum wage
// 4 242,00 less 581,58 of contributions, 329,44 of health and 109 of advance
// (3 410 x 12 % - 300) leaves 3 221,98 free, so 1 198,45 may be taken and
// 8 801,55 of 10 000,00 not. Typed over with 500,00 the note goes.
TEST_F(PayrollWindowTest, TheEntryDialogTellsADeductionBeyondTheLabourCodesLimit) {
  using kalder::testing::ScopedModalDriver;
  CPayrollMDI* w = OpenPayrollWindow(Args());
  ASSERT_NE(w, nullptr);
  w->OnCommand(paycmd::kCreate);
  std::string note, kept;
  bool shown = false, shownAfter = true;
  ScopedModalDriver driver({[&](QDialog& d) {
    Type(d, 2671, "-10000,00");
    shown = FindCtrl(&d, 2706)->isVisible();
    note = FindCtrlAs<QLabel>(&d, 2706)->text().toStdString();
    kept = FindCtrlAs<CNumEdit>(&d, 2671)->GetAmount().FormatPlain(true, 2);
    QWidget* amount = FindCtrl(&d, 2671);
    kalder::testing::SendKey(amount, Qt::Key_A, Qt::ControlModifier);
    kalder::testing::TypeText(amount, QStringLiteral("-5000"));
    kalder::testing::SendKey(amount, Qt::Key_Backspace);
    kalder::testing::TypeText(amount, QStringLiteral(",00"));
    shownAfter = FindCtrl(&d, 2706)->isVisible();
    answers.Push(IDNO);
    kalder::testing::SendKey(&d, Qt::Key_Escape);
  }});
  EditNowak(w);
  EXPECT_TRUE(shown);
  EXPECT_NE(note.find("8\u00a0801,55 zł z 10\u00a0000,00 zł (wolno 1\u00a0198,45 zł, kwota wolna "
                      "3\u00a0221,98 zł)"),
            std::string::npos)
      << note;
  EXPECT_EQ(kept, "-10000,00");
  EXPECT_FALSE(shownAfter);
}

// Each addition's kind for the sickness-benefit basis and the period a
// longer one is for, chosen in the row dialog by the keyboard: the second
// addition of 1 500,00 made quarterly takes the latest quarter that ends by
// the May list (March 2024), typed over as December 2023; both are stored
// and shown again.
TEST_F(PayrollWindowTest, TheEntryDialogKeepsEachAdditionsKindForTheSicknessBasis) {
  using kalder::testing::ScopedModalDriver;
  CPayrollMDI* w = OpenPayrollWindow(Args());
  ASSERT_NE(w, nullptr);
  w->OnCommand(paycmd::kCreate);
  QString offered;
  bool periodEnabled = false, firstPeriodEnabled = true;
  {
    ScopedModalDriver driver({[&](QDialog& d) {
      Type(d, 2639, "1500");
      kalder::testing::FocusWidget(FindCtrl(&d, 2708));
      kalder::testing::SendKey(FindCtrl(&d, 2708), Qt::Key_Down);
      kalder::testing::SendKey(FindCtrl(&d, 2708), Qt::Key_Down);
      periodEnabled = FindCtrl(&d, 2712)->isEnabled();
      firstPeriodEnabled = FindCtrl(&d, 2711)->isEnabled();
      offered = FindCtrlAs<QComboBox>(&d, 2712)->currentText();
      Type(d, 2712, "12.2023");
      Type(d, 2639, "1500");
      Confirm();
    }});
    EditNowak(w);
  }
  EXPECT_TRUE(periodEnabled);
  EXPECT_FALSE(firstPeriodEnabled);
  EXPECT_EQ(offered, QStringLiteral("03.2024"));
  std::vector<PayrollEntry> rows;
  ASSERT_TRUE(LoadPayrollMonth(kFirm, 2024 * 12 + 4, rows));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].bonus[1], Amt("1500,00"));
  EXPECT_EQ(rows[1].bonus_rodz[1], static_cast<std::uint8_t>(BasisKind::kQuarterly));
  EXPECT_EQ(rows[1].bonus_okres[1], 2023 * 12 + 11);
  EXPECT_EQ(rows[1].bonus_rodz[0], static_cast<std::uint8_t>(BasisKind::kVariable));
  QString shownKind, shownPeriod;
  {
    ScopedModalDriver driver({[&](QDialog& d) {
      shownKind = FindCtrlAs<QComboBox>(&d, 2708)->currentText();
      shownPeriod = FindCtrlAs<QComboBox>(&d, 2712)->currentText();
      kalder::testing::SendKey(&d, Qt::Key_Escape);
    }});
    EditNowak(w);
  }
  EXPECT_EQ(shownKind, QStringLiteral("kwartalny"));
  EXPECT_EQ(shownPeriod, QStringLiteral("12.2023"));
}

TEST_F(PayrollWindowTest, TheEntryDialogCarriesATypedPayThroughSavesItAndViewsAClosedMonth) {
  using kalder::testing::ScopedModalDriver;
  CPayrollMDI* w = OpenPayrollWindow(Args());
  ASSERT_NE(w, nullptr);
  w->OnCommand(paycmd::kCreate);
  ASSERT_EQ(w->Browser()->RowCount(), 2);
  auto text = [](const char* amount) { return Amt(amount).FormatEx(true, 2, true, false, true); };

  // A new basic pay typed key by key: the contributions, the totals and the
  // payment follow; OK stores the row.
  std::string payment;
  {
    ScopedModalDriver driver({[&](QDialog& d) {
      EXPECT_EQ(d.windowTitle().toStdString(), "Anna Nowak 85030512345");
      EXPECT_EQ(Shown(d, 2654), text("6000,00"));
      EXPECT_FALSE(FindCtrl(&d, 2667)->isEnabled());  // a May list: no advance corrections
      Type(d, 2625, "7000");
      EXPECT_EQ(Shown(d, 2654), text("7000,00"));
      EXPECT_EQ(FindCtrlAs<CNumEdit>(&d, 2602)->GetAmount(), Amt("683,20"));
      payment = Shown(d, 2675);
      for (const QString& scheme : {QString(), QStringLiteral("-dark")}) {
        SetColorScheme(scheme.isEmpty() ? 0 : 1);
        QApplication::processEvents();
        EXPECT_TRUE(kalder::testing::RenderToPng(
            &d, QStringLiteral(KALDER_BINARY_DIR "/gallery/payroll-entry") + scheme + QStringLiteral(".png")));
      }
      Confirm();
    }});
    EditNowak(w);
  }
  std::vector<PayrollEntry> rows;
  ASSERT_TRUE(LoadPayrollMonth(kFirm, 2024 * 12 + 4, rows));
  ASSERT_EQ(rows.size(), 2u);
  const PayrollEntry saved = rows[1];
  EXPECT_EQ(saved.basic_salary, Amt("7000,00"));
  EXPECT_EQ(saved.ee_emeryt, Amt("683,20"));
  EXPECT_EQ(CAmount(saved.payment).FormatEx(true, 2, true, false, true), payment);
  // The dialog's chain agrees with the recalculation of the stored row.
  w->OnCommand(paycmd::kRecalculate);
  ASSERT_TRUE(LoadPayrollMonth(kFirm, 2024 * 12 + 4, rows));
  EXPECT_EQ(rows[1].payment, saved.payment);
  EXPECT_EQ(rows[1].tax_due, saved.tax_due);
  EXPECT_EQ(rows[1].zdrow, saved.zdrow);

  // Internship with costs refuses OK; cancelling the change asks, No keeps
  // the stored row.
  {
    ScopedModalDriver driver({[&](QDialog& d) {
      kalder::testing::FocusWidget(FindCtrl(&d, 2300));
      kalder::testing::SendKey(FindCtrl(&d, 2300), Qt::Key_Space);
      EXPECT_TRUE(FindCtrlAs<QAbstractButton>(&d, 2300)->isChecked());
      answers.Push(IDOK);
      Confirm();
      EXPECT_EQ(answers.lastText(),
                "W przypadku praktyk absolwenckich lub staży uczniowskich koszty uzyskania muszą "
                "być zerowe");
      EXPECT_TRUE(d.isVisible());
      EXPECT_EQ(QApplication::focusWidget(), FindCtrl(&d, 2657));
      answers.Push(IDNO);
      kalder::testing::SendKey(&d, Qt::Key_Escape);
      EXPECT_EQ(answers.lastText(), "Czy zapisać zmiany?");
    }});
    EditNowak(w);
  }
  ASSERT_TRUE(LoadPayrollMonth(kFirm, 2024 * 12 + 4, rows));
  EXPECT_FALSE(rows[1].staz);

  // Closed by another workstation: the edit refuses once, then shows the
  // row read-only and closes without a question.
  ASSERT_TRUE(SetMonthClosedForPayroll(kFirm, 2024, 5, true));
  answers.Push(IDOK);
  {
    ScopedModalDriver none;
    EditNowak(w);
    EXPECT_TRUE(none.runs().empty());
  }
  EXPECT_EQ(answers.lastText(), Cat({"Miesiąc ", CMonth(2024, 5).Format(true), " jest zamknięty."}));
  EXPECT_TRUE(w->IsClosed());
  EXPECT_EQ(w->MenuAction(paycmd::kEdit)->text().toStdString(), "Zobacz...");
  {
    ScopedModalDriver driver({[&](QDialog& d) {
      EXPECT_TRUE(FindCtrlAs<QLineEdit>(&d, 2625)->isReadOnly());
      const std::size_t asked = answers.asked().size();
      kalder::testing::SendKey(&d, Qt::Key_Escape);
      EXPECT_EQ(answers.asked().size(), asked);
      EXPECT_FALSE(d.isVisible());
    }});
    EditNowak(w);
    EXPECT_EQ(driver.runs().size(), 1u);
  }
}

// A bonus of the employee's parameters shows in its field of the row, as
// the total counts it; typed over, the row keeps the new one.
TEST_F(PayrollWindowTest, TheEntryDialogShowsTheBonusItsTotalCounts) {
  using kalder::testing::ScopedModalDriver;
  std::vector<PayrollEntry> rows;
  EeParmsRec ep;
  ep.Clear();
  ep.bonus[0].amount = Amt("110000,00");
  ASSERT_TRUE(ep.SaveForMonth(kFirm, 1, CMonth(2024, 5)));  // Nowak
  CPayrollMDI* w = OpenPayrollWindow(Args());
  ASSERT_NE(w, nullptr);
  w->OnCommand(paycmd::kCreate);
  auto text = [](const char* amount) { return Amt(amount).FormatEx(true, 2, true, false, true); };
  {
    ScopedModalDriver driver({[&](QDialog& d) {
      EXPECT_EQ(FindCtrlAs<CNumEdit>(&d, 2635)->GetAmount(), Amt("110000,00"));
      EXPECT_EQ(Shown(d, 2654), text("116000,00"));
      Type(d, 2635, "1000");
      EXPECT_EQ(Shown(d, 2654), text("7000,00"));
      Confirm();
    }});
    EditNowak(w);
  }
  ASSERT_TRUE(LoadPayrollMonth(kFirm, 2024 * 12 + 4, rows));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].nazwisko, "Nowak");
  EXPECT_EQ(rows[1].bonus[0], Amt("1000,00"));
  EXPECT_EQ(rows[1].gross, Amt("7000,00"));
}

// A slip of keys onto letters over the selected basic pay: the field keeps
// its 6 000,00 and the row its payment, the dialog counts nothing changed
// (Esc closes without a question); digits typed then replace the pay.
TEST_F(PayrollWindowTest, LettersTypedOverTheSelectedPayKeepIt) {
  using kalder::testing::ScopedModalDriver;
  CPayrollMDI* w = OpenPayrollWindow(Args());
  ASSERT_NE(w, nullptr);
  w->OnCommand(paycmd::kCreate);
  ASSERT_EQ(w->Browser()->RowCount(), 2);
  std::string payment, afterSlip;
  CAmount pay;
  std::size_t asked = 0;
  bool closed = false;
  {
    ScopedModalDriver driver({[&](QDialog& d) {
      payment = Shown(d, 2675);
      auto* basic = FindCtrlAs<CNumEdit>(&d, 2625);
      kalder::testing::ClickWidget(basic);
      ASSERT_TRUE(basic->hasFocus());
      kalder::testing::TypeText(basic, QStringLiteral("Wynagrodzenie"));
      pay = basic->GetAmount();
      afterSlip = Shown(d, 2675);
      asked = answers.asked().size();
      kalder::testing::SendKey(&d, Qt::Key_Escape);
      closed = !d.isVisible();
    }});
    EditNowak(w);
  }
  EXPECT_EQ(pay, Amt("6000,00"));
  EXPECT_EQ(afterSlip, payment);
  EXPECT_TRUE(closed) << "nothing changed: no question";
  EXPECT_EQ(answers.asked().size(), asked);
  {
    ScopedModalDriver driver({[&](QDialog& d) {
      auto* basic = FindCtrlAs<CNumEdit>(&d, 2625);
      kalder::testing::ClickWidget(basic);
      kalder::testing::TypeText(basic, QStringLiteral("x4806"));
      pay = basic->GetAmount();
      Confirm();
    }});
    EditNowak(w);
  }
  EXPECT_EQ(pay, Amt("4806,00"));
  std::vector<PayrollEntry> rows;
  ASSERT_TRUE(LoadPayrollMonth(kFirm, 2024 * 12 + 4, rows));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].basic_salary, Amt("4806,00"));
}

// A ZUS benefit typed key by key takes its maternity part from the month's
// absences (a maternity benefit of 2 000,00 in May); the part no absence
// names is told under the fields, and a maternity part typed over stays.
// Another workstation stores an earlier list while a row is open in the
// entry dialog: OK stores nothing, says so and shows the row computed again
// from the sums read under the write lock; OK then stores that. December
// 2026, yearly limit of the pension and disability base 282 600,00 (30 x
// 9 420): Nowak's 270 000,00 of base January to October leave 12 600,00, her
// whole 6 000,00; November's 10 000,00 stored meanwhile leaves 2 600,00
// (pension 9,76 %: 253,76).
TEST_F(PayrollWindowTest,
       ARowConfirmedAfterAnotherWorkstationStoredAnEarlierListIsShownAgainFromItsSums) {
  using kalder::testing::ScopedModalDriver;
  StorePublicParms(true);
  const std::string pesel = "85030512345";
  dao::CdbRecordset ee = FirmDb().OpenRecordset("SELECT id FROM ee WHERE PESEL = ?",
                                                dao::dbOpenSnapshot, 0, {dao::Variant(pesel)});
  const std::int32_t nowak = LongFromVariant(ee.FieldValue("id"));
  for (int month = 1; month <= 10; ++month)
    StoreEarlierRow(FirmDb(), M(2026, month), pesel, nowak, "27000,00");
  PayrollWindowArgs args = Args();
  args.year = 2026;
  args.month = 12;
  CPayrollMDI* w = OpenPayrollWindow(args);
  ASSERT_NE(w, nullptr);
  w->OnCommand(paycmd::kCreate);
  ASSERT_EQ(w->Browser()->RowCount(), 2);
  auto text = [](const char* amount) { return Amt(amount).FormatEx(true, 2, true, false, true); };
  std::string earlierBefore, earlierAfter, told;
  CAmount baseBefore, baseAfter;
  bool keptOpen = false;
  {
    ScopedModalDriver driver({[&](QDialog& d) {
      earlierBefore = Shown(d, 2621);
      baseBefore = FindCtrlAs<CNumEdit>(&d, 2622)->GetAmount();
      StoreInAnotherProcess(kFirm, [&](dao::CdbDatabase& db) {
        StoreEarlierRow(db, M(2026, 11), pesel, nowak, "10000,00");
      });
      answers.Push(IDOK);
      Confirm();
      told = answers.lastText();
      keptOpen = d.isVisible();
      earlierAfter = Shown(d, 2621);
      baseAfter = FindCtrlAs<CNumEdit>(&d, 2622)->GetAmount();
      Confirm();
    }});
    w->Browser()->GoLast();
    w->Browser()->setFocus();
    w->OnCommand(paycmd::kEdit);
  }
  EXPECT_EQ(earlierBefore, text("270000,00"));
  EXPECT_EQ(baseBefore, Amt("6000,00"));
  EXPECT_EQ(told,
            "Wcześniejsze listy płac lub rachunki tej osoby w roku zmieniły się od otwarcia "
            "pozycji. Składki i podatek przeliczono na nowo; sprawdź je i zatwierdź pozycję "
            "ponownie.");
  EXPECT_TRUE(keptOpen);
  EXPECT_EQ(earlierAfter, text("280000,00"));
  EXPECT_EQ(baseAfter, Amt("2600,00"));
  std::vector<PayrollEntry> rows;
  ASSERT_TRUE(LoadPayrollMonth(kFirm, M(2026, 12), rows));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].nazwisko, "Nowak");
  EXPECT_EQ(rows[1].podst_emeryt, Amt("2600,00"));
  EXPECT_EQ(rows[1].ee_emeryt, Amt("253,76"));
}

TEST_F(PayrollWindowTest, ABenefitTypedTakesItsKindFromTheAbsences) {
  using kalder::testing::ScopedModalDriver;
  std::int32_t nowak = 0;
  {
    dao::CdbRecordset ee =
        FirmDb().OpenRecordset("SELECT id FROM ee WHERE nazwisko = 'Nowak'", dao::dbOpenSnapshot);
    nowak = LongFromVariant(ee.FieldValue("id"));
    LeaveRec leave;
    leave.from = MakePackedDate(2024, 5, 1);
    leave.thru = MakePackedDate(2024, 5, 31);
    leave.typ = "311";
    leave.amt = Amt("2000,00");
    dao::CdbRecordset rs = FirmDb().OpenRecordset("leave", dao::dbOpenTable);
    rs.AddNew();
    SetFieldLong(rs, "ee_id", nowak);
    leave.Write(rs);
    rs.Update();
  }
  PayrollWindowArgs args = Args();
  args.benefits = true;
  CPayrollMDI* w = OpenPayrollWindow(args);
  ASSERT_NE(w, nullptr);
  w->OnCommand(paycmd::kCreate);
  const std::string unnamed = Amt("500,00").FormatEx(true, 2, true, false, true) + " zł bez nieobecności";
  {
    ScopedModalDriver driver({[&](QDialog& d) {
      auto* notice = FindCtrlAs<QLabel>(&d, 2705);
      EXPECT_TRUE(notice->isHidden());
      Type(d, 2653, "2500");
      EXPECT_EQ(FindCtrlAs<CNumEdit>(&d, 2704)->GetAmount(), Amt("2000,00"));
      EXPECT_FALSE(notice->isHidden());
      EXPECT_NE(notice->text().toStdString().find(unnamed), std::string::npos) << notice->text().toStdString();
      Type(d, 2704, "2500");
      EXPECT_EQ(FindCtrlAs<CNumEdit>(&d, 2704)->GetAmount(), Amt("2500,00"));
      Confirm();
    }});
    w->Browser()->GoLast();
    w->Browser()->setFocus();
    w->OnCommand(paycmd::kEdit);
    EXPECT_EQ(driver.runs().size(), 1u);
  }
  std::vector<PayrollEntry> rows;
  ASSERT_TRUE(LoadPayrollMonth(kFirm, 2024 * 12 + 4, rows));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].ee_id, nowak);
  EXPECT_EQ(rows[1].zasilki_zus, Amt("2500,00"));
  EXPECT_EQ(rows[1].zasilki_macierz, Amt("2500,00"));
}

// A row of the list opens as a list window's rows do: by Enter or a double
// click, and the PESEL column shows its eleven digits whole.
TEST_F(PayrollWindowTest, EnterOrADoubleClickOpensARow) {
  using kalder::testing::ScopedModalDriver;
  CPayrollMDI* w = OpenPayrollWindow(Args());
  ASSERT_NE(w, nullptr);
  w->OnCommand(paycmd::kCreate);
  w->showMaximized();
  QApplication::processEvents();
  PayrollBro* list = w->Browser();
  list->ShowFirst();
  for (const bool doubleClick : {false, true}) {
    QString opened;
    ScopedModalDriver driver({[&](QDialog& d) {
      opened = d.windowTitle();
      d.done(IDCANCEL);
    }});
    if (doubleClick) {
      const QPoint at(list->viewport()->width() / 3, GetListHeaderHeight() + 3);
      QMouseEvent click(QEvent::MouseButtonDblClick, at, list->viewport()->mapToGlobal(at),
                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(list->viewport(), &click);
    } else {
      kalder::testing::FocusWidget(list);
      kalder::testing::SendKey(list, Qt::Key_Return);
    }
    EXPECT_FALSE(opened.isEmpty()) << (doubleClick ? "double click" : "Enter");
  }
  const int pesel = 2;  // Nazwisko, Imię, PESEL
  EXPECT_EQ(list->GetColumn(pesel)->title, "PESEL");
  EXPECT_GE(list->GetColumn(pesel)->width - 4,
            QFontMetrics(GetListFont()).horizontalAdvance(QStringLiteral("85030512345")));
}

TEST_F(PayrollWindowTest, PayoutReferenceChangedIsStoredShownAndOffersTheRecalculation) {
  using kalder::testing::ScopedModalDriver;
  CPayrollMDI* w = OpenPayrollWindow(Args());
  ASSERT_NE(w, nullptr);
  w->OnCommand(paycmd::kCreate);
  ASSERT_EQ(w->Browser()->RowCount(), 2);
  {
    ScopedModalDriver driver({[&](QDialog& d) {
      EXPECT_EQ(d.windowTitle().toStdString(), "Ustawienia listy płac");
      EXPECT_FALSE(FindCtrl(&d, 6181)->isEnabled());  // paid in the list month: no ZUS choice
      for (const QString& scheme : {QString(), QStringLiteral("-dark")}) {
        SetColorScheme(scheme.isEmpty() ? 0 : 1);
        QApplication::processEvents();
        EXPECT_TRUE(kalder::testing::RenderToPng(
            &d, QStringLiteral(KALDER_BINARY_DIR "/gallery/payroll-payref") + scheme + QStringLiteral(".png")));
      }
      Type(d, 6180, "10.05.2025");
      answers.Push(IDOK);
      Confirm();
      EXPECT_EQ(answers.lastText(),
                "Data wypłaty nie może być późniejsza niż " + FormatPackedDate(MakePackedDate(2025, 4, 30), true));
      ASSERT_TRUE(d.isVisible());
      Type(d, 6180, "10.06.2024");
      auto* zus = FindCtrlAs<QComboBox>(&d, 6181);
      EXPECT_TRUE(zus->isEnabled());
      EXPECT_EQ(zus->count(), 2);
      EXPECT_EQ(zus->currentIndex(), 1);  // the payout month
      answers.Push(IDYES);                // recalculate
      Confirm();
    }});
    w->OnCommand(paycmd::kPayoutReference);
    EXPECT_EQ(driver.runs().size(), 1u);
  }
  EXPECT_EQ(answers.asked().at(answers.asked().size() - 2).text,
            "Czy przeliczyć listę płac uwzględniając dokonaną zmianę?");
  EXPECT_EQ(answers.lastText(), "Lista płac została przeliczona");
  EXPECT_EQ(w->Caption(), Cat({"Lista płac za ", CMonth(2024, 5).Format(true), " (wypłata ",
                               FormatPackedDate(MakePackedDate(2024, 6, 10), true), ", ZUS ",
                               CMonth(2024, 6).Format(true), "), firma: Piekarnia Żytnia"}));
  PayRefTable refs(kFirm);
  bool found = false;
  ASSERT_TRUE(refs.PayoutDateOf(2024, 5, &found));
  EXPECT_EQ(refs.payoutDate, MakePackedDate(2024, 6, 10));
  EXPECT_EQ(refs.zusMonth, 2024 * 12 + 5);
  EXPECT_EQ(refs.ppkMonth, 2024 * 12 + 6);
}

TEST_F(PayrollWindowTest, FilterByGroupAndZusEditingOutOfItAndNotesOfAPerson) {
  using kalder::testing::ScopedModalDriver;
  CPayrollMDI* w = OpenPayrollWindow(Args());
  ASSERT_NE(w, nullptr);
  w->OnCommand(paycmd::kCreate);
  ASSERT_EQ(w->Browser()->RowCount(), 2);
  auto regroup = [&](int row, const char* group) {
    ScopedModalDriver driver({[&](QDialog& d) {
      Type(d, 2685, group);
      Confirm();
    }});
    w->Browser()->GoFirst();
    for (int i = 0; i < row; ++i) w->Browser()->GoNext();
    w->OnCommand(paycmd::kEdit);
  };
  regroup(0, "B");  // Adamska

  {
    ScopedModalDriver driver({[&](QDialog& d) {
      EXPECT_EQ(d.windowTitle().toStdString(), "Filtr listy płac i składek ZUS");
      Type(d, 2596, "A");
      kalder::testing::FocusWidget(FindCtrl(&d, 2593));
      kalder::testing::SendKey(FindCtrl(&d, 2593), Qt::Key_Space);
      for (const QString& scheme : {QString(), QStringLiteral("-dark")}) {
        SetColorScheme(scheme.isEmpty() ? 0 : 1);
        QApplication::processEvents();
        EXPECT_TRUE(kalder::testing::RenderToPng(
            &d, QStringLiteral(KALDER_BINARY_DIR "/gallery/payroll-filter") + scheme + QStringLiteral(".png")));
      }
      Confirm();
    }});
    w->OnCommand(paycmd::kFilter);
  }
  ASSERT_EQ(w->Browser()->RowCount(), 1);
  EXPECT_EQ(w->Browser()->Current()->nazwisko, "Nowak");
  EXPECT_EQ(w->GetCommandCheck(paycmd::kFilter), 1);
  // The list commands wait for the filter to be off.
  w->OnCommand(paycmd::kCreate);
  EXPECT_EQ(answers.lastText(), "Tę operację można wykonać tylko przy wyłączonym filtrze");

  // Nowak moved to group B leaves the filter: it goes off with a word.
  regroup(0, "B");
  EXPECT_EQ(answers.lastText(), "Rekord nie spełnia warunku filtrowania - filtr zostanie wyłączony");
  EXPECT_EQ(w->GetCommandCheck(paycmd::kFilter), 0);
  EXPECT_EQ(w->Browser()->RowCount(), 2);

  // Notes of the current person, and the mark of the command.
  w->Browser()->GoFirst();
  EXPECT_EQ(w->GetCommandCheck(paycmd::kNotes), 0);
  {
    ScopedModalDriver driver({[&](QDialog& d) {
      auto& note = dynamic_cast<CNoteDlg&>(d);
      kalder::testing::FocusWidget(note.Edit());
      kalder::testing::TypeText(note.Edit(), QStringLiteral("Zaliczka w gotówce"));
      note.OnCommand(IDOK);
    }});
    w->OnCommand(paycmd::kNotes);
  }
  EXPECT_EQ(w->GetCommandCheck(paycmd::kNotes), 1);
  std::string notes;
  bool found = false;
  ASSERT_TRUE(ReadEmployeeNotes(kFirm, w->Browser()->Current()->ee_id, notes, &found));
  EXPECT_EQ(notes, "Zaliczka w gotówce");
}

// The pay of a row the whole way to the pending transfers: from the window
// and from the entry dialog, each with its title.
TEST_F(PayrollWindowTest, TheTransferOfARowCarriesItsPaymentAndTheEmployeesAccount) {
  using kalder::testing::ScopedModalDriver;
  InstallPayrollUi();
  CPayrollMDI* w = OpenPayrollWindow(Args());
  ASSERT_NE(w, nullptr);
  w->OnCommand(paycmd::kCreate);
  w->Browser()->GoLast();  // Nowak
  const PayrollEntry row = *w->Browser()->Current();
  ASSERT_EQ(row.nazwisko, "Nowak");
  const std::string month = CMonth(2024, 5).Format(true);
  struct Case {
    bool fromDialog;
    std::string title;
  } const cases[] = {{false, "Wypłata za " + month}, {true, "Płaca za " + month}};
  for (const Case& c : cases) {
    ThePendingTransfers().Clear();
    ScopedModalDriver transfer([&] {
      std::deque<ScopedModalDriver::Driver> drivers;
      if (c.fromDialog)
        drivers.push_back([](QDialog& d) {
          kalder::testing::ClickButton(&d, QStringLiteral("Przelew..."));
          kalder::testing::SendKey(&d, Qt::Key_Escape);
        });
      drivers.push_back([](QDialog&) { Confirm(); });
      return drivers;
    }());
    w->OnCommand(c.fromDialog ? paycmd::kEdit : paycmd::kTransfer);
    ASSERT_EQ(ThePendingTransfers().size(), 1u) << c.title;
    const TransferData& t = ThePendingTransfers().at(0);
    EXPECT_EQ(t.payeeName, "Anna Nowak");
    EXPECT_EQ(t.payeeAccount, "61109010140000071219812874");
    EXPECT_EQ(t.amount, row.payment);
    EXPECT_EQ(t.title[0], c.title);
    EXPECT_EQ(t.firmId, kFirm);
  }
  ThePendingTransfers().Clear();
}

// While a payroll list is the active window, the notes of its person stand on
// the main toolbar where the month box is; a window of another kind, or none,
// has the box back.
TEST_F(PayrollWindowTest, TheNotesButtonStandsInTheMonthBoxPlaceWhileAListIsActive) {
  using kalder::testing::ScopedModalDriver;
  InstallPayrollUi();
  {
    CMainFrame frame;
    ASSERT_TRUE(frame.Create());
    frame.show();  // a hidden area activates no window
    QToolBar* bar = frame.ToolBar();
    // The visible buttons between print and the year box.
    auto middle = [&] {
      std::vector<int> ids;
      bool in = false;
      for (QAction* a : bar->actions()) {
        const int id = a->data().toInt();
        if (id == 42342) break;
        if (in && a->isVisible() && !a->isSeparator()) ids.push_back(id);
        if (id == 57607) in = true;
      }
      return ids;
    };
    const std::vector<int> box{42341}, notes{paycmd::kNotes};
    EXPECT_EQ(middle(), box);
    CPayrollMDI* w = OpenPayrollWindow(Args());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(middle(), notes);
    w->OnCommand(paycmd::kCreate);
    w->Browser()->GoFirst();

    // The button runs the window's notes of the current person.
    QAction* button = nullptr;
    for (QAction* a : bar->actions())
      if (a->isVisible() && a->data().toInt() == paycmd::kNotes) button = a;
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Adnotacje"));
    frame.UpdateCommandUi(button);
    EXPECT_TRUE(button->isEnabled());
    {
      ScopedModalDriver driver({[&](QDialog& d) {
        auto& note = dynamic_cast<CNoteDlg&>(d);
        kalder::testing::FocusWidget(note.Edit());
        kalder::testing::TypeText(note.Edit(), QStringLiteral("Urlop od 3 czerwca"));
        note.OnCommand(IDOK);
      }});
      button->trigger();
      EXPECT_EQ(driver.runs().size(), 1u);
    }
    std::string text;
    bool found = false;
    ASSERT_TRUE(ReadEmployeeNotes(kFirm, w->Browser()->Current()->ee_id, text, &found));
    EXPECT_EQ(text, "Urlop od 3 czerwca");

    CEmployeeMDI* employees = OpenEmployeeWindow(kFirm, "Piekarnia Żytnia", "PIEK");
    ASSERT_NE(employees, nullptr);
    std::vector<int> shown = middle();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), paycmd::kNotes), 0);
    EXPECT_EQ(shown.back(), 42341);
    frame.MdiArea()->setActiveSubWindow(w);
    EXPECT_EQ(middle(), notes);
    frame.MdiArea()->closeAllSubWindows();
    QApplication::processEvents();
    EXPECT_EQ(middle(), box);
  }
  // The frame took the MDI area of the fixture's windows: give it back.
  SetMdiArea(Area());
}
