#include "payroll/breaks/leaveentry.h"

#include <gtest/gtest.h>

#include "documents/closing/monthclosing.h"
#include "firms/calendar.h"
#include "payroll/tests/payrolltest.h"

namespace dao = platform::dao;

namespace {

LeaveRec Period(const char* code, PackedDate from, PackedDate thru, const char* amount = "0,00") {
  LeaveRec r;
  r.typ = code;
  r.from = from;
  r.thru = thru;
  r.pay_rate = CRatio(8000);
  r.amt = Amt(amount);
  return r;
}

}  // namespace

TEST(LeaveEntryTest, TheYearlyLimitOffersASplitOrAnotherCode) {
  struct Case {
    const char* name;
    const char* code;
    int daysBefore;  // of the code in 2024, the edited row's own included
    int ownDays;     // the edited row's days before editing (0: a new row)
    LeaveRec entered;
    LeaveLimitAsk ask;
    PackedDate lastDay;
  };
  const Case cases[] = {
      {"3 + 3 days of AA6", "AA6", 3, 0, Period("AA6", D(2024, 5, 6), D(2024, 5, 8)), LeaveLimitAsk::kSplit,
       D(2024, 5, 6)},
      {"4 + 1 days of AA6", "AA6", 4, 0, Period("AA6", D(2024, 6, 3), D(2024, 6, 3)), LeaveLimitAsk::kChangeCode,
       D(2024, 6, 2)},
      {"a 331 edit is not counted twice", "331", 33, 10, Period("331", D(2024, 2, 1), D(2024, 2, 10)),
       LeaveLimitAsk::kNone, D(2024, 2, 10)},
      {"the same days as a new row go over", "331", 33, 0, Period("331", D(2024, 2, 1), D(2024, 2, 10)),
       LeaveLimitAsk::kChangeCode, D(2024, 1, 31)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LeaveStat window, own;
    window.SetDays(c.code, 2024, c.daysBefore);
    if (c.ownDays != 0) own.SetDays(c.code, 2024, c.ownDays);
    const LeaveLimitPlan plan = PlanLeaveLimit(window, own, c.entered, 1980);
    EXPECT_EQ(plan.ask, c.ask);
    if (c.ask != LeaveLimitAsk::kNone) {
      EXPECT_EQ(plan.lastDay, c.lastDay);
    }
  }
  LeaveStat window, none;
  window.SetDays("AA6", 2024, 3);
  const LeaveRec entered = Period("AA6", D(2024, 5, 6), D(2024, 5, 8));
  const LeaveLimitPlan plan = PlanLeaveLimit(window, none, entered, 1980);
  EXPECT_EQ(LeaveLimitQuestion(plan, "AA6"),
            "Łączna długość przerw o kodzie \"AA6\" przekroczy limit.\n"
            "Czy podzielić tę przerwę na dwie: o kodach \"AA6\" i \"AA5\"?");
  const std::vector<LeaveRec> rows = SplitLeave(entered, plan.lastDay, plan.otherCode);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].typ, "AA6");
  EXPECT_EQ(rows[0].thru, D(2024, 5, 6));
  EXPECT_EQ(rows[1].typ, "AA5");
  EXPECT_EQ(rows[1].from, D(2024, 5, 7));
  EXPECT_EQ(rows[1].thru, D(2024, 5, 8));
}

TEST(LeaveEntryTest, ASplitSharesTheAmountByDays) {
  const std::vector<LeaveRec> ten =
      SplitLeave(Period("331", D(2024, 3, 1), D(2024, 3, 10), "100,00"), D(2024, 3, 3), "313");
  EXPECT_EQ(ten[0].amt, Amt("30,00"));
  EXPECT_EQ(ten[1].amt, Amt("70,00"));
  const std::vector<LeaveRec> thirds =
      SplitLeave(Period("331", D(2024, 3, 1), D(2024, 3, 3), "100,00"), D(2024, 3, 1), "313");
  EXPECT_EQ(thirds[0].amt, Amt("33,33"));
  EXPECT_EQ(thirds[1].amt, Amt("66,67"));
}

class LeaveSaveTest : public PayrollDatabaseTest {
 protected:
  LeaveSaveTest() { ee = AddEmployee("Nowak", "Anna"); }
  std::vector<std::string> Rows() {
    std::vector<std::string> out;
    dao::CdbRecordset rs =
        FirmDb().OpenRecordset("SELECT * FROM leave ORDER BY from_date", dao::dbOpenSnapshot);
    for (; !rs.GetEOF(); rs.MoveNext()) {
      LeaveRec r;
      r.Read(rs);
      out.push_back(r.typ + " " + FormatPackedDate(r.from) + " " + r.amt.FormatPlain(true, 2));
    }
    return out;
  }
  std::int32_t ee = 0;
};

TEST_F(LeaveSaveTest, ASplitWritesBothRowsOrNeither) {
  const std::vector<LeaveRec> split =
      SplitLeave(Period("331", D(2024, 3, 1), D(2024, 3, 10), "100,00"), D(2024, 3, 3), "313");
  Run("CREATE TABLE fault_count (n INTEGER)");
  Run("INSERT INTO fault_count VALUES (0)");
  Run("CREATE TRIGGER fault BEFORE INSERT ON leave BEGIN UPDATE fault_count SET n = n + 1; "
      "SELECT RAISE(ABORT, 'disk fault') WHERE (SELECT n FROM fault_count) = 2; END");
  EXPECT_EQ(SaveLeaveRows(kFirm, ee, {}, split), LeaveSaveResult::kFailed);
  EXPECT_TRUE(Rows().empty());
  Run("DROP TRIGGER fault");
  std::vector<std::uint8_t> last;
  EXPECT_EQ(SaveLeaveRows(kFirm, ee, {}, split, &last), LeaveSaveResult::kSaved);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"331 01.03.2024 30,00", "313 04.03.2024 70,00"}));

  // The second row edited in place.
  LeaveRec edited = split[1];
  edited.amt = Amt("71,00");
  EXPECT_EQ(SaveLeaveRows(kFirm, ee, last, {edited}), LeaveSaveResult::kSaved);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"331 01.03.2024 30,00", "313 04.03.2024 71,00"}));
}

// One day is one absence: sickness of 2 to 6 March 2026 stored, unpaid leave
// typed over any of its days is refused, the day after it is not; a row
// changed over its own days stays allowed. A sick-pay amount of -500,00 is
// refused. Told as the dialog tells it, nothing written.
TEST_F(LeaveSaveTest, OverlappingAbsencesAndANegativeAmountAreRefused) {
  std::vector<std::uint8_t> sick;
  ASSERT_EQ(
      SaveLeaveRows(kFirm, ee, {}, {Period("331", D(2026, 3, 2), D(2026, 3, 6), "700,00")}, &sick),
      LeaveSaveResult::kSaved);
  struct Case {
    const char* name;
    LeaveRec row;
    bool edit;         // the stored sickness changed
    const char* told;  // nullptr: saved
  } const cases[] = {
      {"the same days", Period("111", D(2026, 3, 2), D(2026, 3, 6), "0,00"), false,
       "Przerwa od 02.03.2026 do 06.03.2026 obejmuje dni zapisanej już przerwy 331 od 02.03.2026 "
       "do 06.03.2026: "
       "dzień nieobecności może należeć tylko do jednej przerwy."},
      {"its last day", Period("111", D(2026, 3, 6), D(2026, 3, 9), "0,00"), false,
       "Przerwa od 06.03.2026 do 09.03.2026 obejmuje dni zapisanej już przerwy 331 od 02.03.2026 "
       "do 06.03.2026: "
       "dzień nieobecności może należeć tylko do jednej przerwy."},
      {"a negative amount", Period("331", D(2026, 4, 1), D(2026, 4, 3), "-500,00"), false,
       "Kwota przerwy lub świadczenia nie może być ujemna."},
      // Every reader counts from the start to the end: the store refuses what
      // the dialog refuses.
      {"an end before its start", Period("331", D(2026, 3, 13), D(2026, 3, 9), "0,00"), false,
       "Data końcowa nie może poprzedzać początkowej"},
      {"the stored row changed to end before its start",
       Period("331", D(2026, 3, 6), D(2026, 3, 2), "0,00"), true,
       "Data końcowa nie może poprzedzać początkowej"},
      {"the stored row over its own days", Period("331", D(2026, 3, 2), D(2026, 3, 5), "560,00"),
       true, nullptr},
      {"the day after it", Period("111", D(2026, 3, 6), D(2026, 3, 6), "0,00"), false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> before = Rows();
    const std::size_t asked = answers.asked().size();
    const LeaveSaveResult r =
        SaveLeaveRows(kFirm, ee, c.edit ? sick : std::vector<std::uint8_t>{}, {c.row});
    if (c.told == nullptr) {
      EXPECT_EQ(r, LeaveSaveResult::kSaved);
      EXPECT_EQ(answers.asked().size(), asked);
      continue;
    }
    EXPECT_EQ(r, LeaveSaveResult::kRefused);
    EXPECT_EQ(answers.lastText(), c.told);
    EXPECT_EQ(Rows(), before);
  }
  EXPECT_EQ(Rows(), (std::vector<std::string>{"331 02.03.2026 560,00", "111 06.03.2026 0,00"}));
}

TEST_F(LeaveSaveTest, AClosedPayrollMonthRefusesNewRowsAndChanges) {
  ASSERT_TRUE(SetMonthClosedForPayroll(kFirm, 2024, 4, true));
  EXPECT_EQ(SaveLeaveRows(kFirm, ee, {}, {Period("151", D(2024, 3, 28), D(2024, 4, 2))}), LeaveSaveResult::kClosed);
  EXPECT_EQ(answers.lastText(), "Nie można dopisać tej przerwy, bo KWI.2024 jest zamknięty");
  EXPECT_TRUE(Rows().empty());
  std::string message;
  EXPECT_FALSE(LeavePeriodOpen(kFirm, D(2024, 4, 30), D(2024, 5, 2), "usunąć", &message));
  EXPECT_EQ(message, "Nie można usunąć tej przerwy, bo KWI.2024 jest zamknięty");
  EXPECT_TRUE(LeavePeriodOpen(kFirm, D(2024, 5, 1), D(2024, 5, 2), "zmienić", &message));
  EXPECT_EQ(SaveLeaveRows(kFirm, ee, {}, {Period("151", D(2024, 3, 1), D(2024, 3, 2))}), LeaveSaveResult::kSaved);
}

// A firm calendar of 2024 cut short: the leave on demand of 6 to 8 May cannot
// be counted, the plan is not whole, and the damaged file is told once, not
// for every day the count and the limit check ask about.
TEST_F(LeaveSaveTest, AnUnreadableCalendarIsToldOnceAndStopsThePlan) {
  ASSERT_TRUE(kalder::testing::WriteFile(CalendarFilePath(kFirm, 2024), std::string(47, '\0')));
  LeaveStat window(FirmWorkdays(kFirm));
  window.SetDays("AA6", 2024, 3);
  const LeaveLimitPlan plan =
      PlanLeaveLimit(window, window.Blank(), Period("AA6", D(2024, 5, 6), D(2024, 5, 8)), 1980);
  EXPECT_FALSE(plan.whole);
  ASSERT_EQ(answers.asked().size(), 1u);
  EXPECT_NE(answers.lastText().find("jest uszkodzony"), std::string::npos);
}
