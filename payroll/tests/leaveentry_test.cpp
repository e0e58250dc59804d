#include "payroll/breaks/leaveentry.h"
#include "payroll/records/employment.h"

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

LeaveRec Care(PackedDate from, PackedDate thru, CareKind kind = CareKind::kChild, const char* amount = "0,00") {
  LeaveRec r = Period("312", from, thru, amount);
  r.opieka = static_cast<std::uint8_t>(kind);
  return r;
}

// The care benefit's days of a year (sickness benefits act art. 33): 60 for
// a child, 30 for an ill child of 14 to 18, 14 for another member of the
// family, together 60, and 30 when the year's care is for none of the first
// kind; the days counted in the order of the calendar, so the entry's place
// among the stored ones decides, not the order they were typed in.
TEST(LeaveEntryTest, TheCareBenefitKeepsItsYearlyDaysInTheOrderOfTheCalendar) {
  const ScopedDateFormat dates{ScopedDateFormat::Polish()};
  const ScopedNumberFormat numbers{ScopedNumberFormat::Polish()};
  const CareKind child = CareKind::kChild, older = CareKind::kOlderChild, family = CareKind::kFamily;
  struct Case {
    const char* name;
    LeaveList stored;
    LeaveRec entered;
    PackedDate lastDay;
    int limit;
    std::size_t later;  // stored benefits pushed past the limit
    bool unpaidBetween;
  };
  // 5 January to 3 March 2026: 27 + 28 + 3 = 58 days.
  const LeaveRec winter = Care(D(2026, 1, 5), D(2026, 3, 3));
  const Case cases[] = {
      {"58 days and 11 to 15 May: the 60th day is 12 May", {winter}, Care(D(2026, 5, 11), D(2026, 5, 15)),
       D(2026, 5, 12), 60, 0, false},
      {"the same typed first, the winter after it", {Care(D(2026, 5, 11), D(2026, 5, 15))}, winter, D(2026, 3, 3),
       0, 1, false},
      {"60 days taken: none left", {Care(D(2026, 1, 5), D(2026, 3, 5))}, Care(D(2026, 6, 1), D(2026, 6, 3)),
       D(2026, 5, 31), 60, 0, false},
      {"another member of the family: 10 days and 7 more, 4 fit", {Care(D(2026, 2, 2), D(2026, 2, 11), family)},
       Care(D(2026, 3, 2), D(2026, 3, 8), family), D(2026, 3, 5), 14, 0, false},
      {"an older child's 25 days and another member's 10: 30 together without a child",
       {Care(D(2026, 1, 5), D(2026, 1, 29), older)}, Care(D(2026, 3, 1), D(2026, 3, 10), family), D(2026, 3, 5),
       30, 0, false},
      {"the same with a day of a child's care in the year: 60 together",
       {Care(D(2026, 1, 5), D(2026, 1, 29), older), Care(D(2026, 12, 1), D(2026, 12, 1), child)},
       Care(D(2026, 3, 1), D(2026, 3, 10), family), D(2026, 3, 10), 0, 0, false},
      {"55 days of 2026 and 20 December to 10 January: paid again in 2027", {Care(D(2026, 1, 5), D(2026, 2, 28))},
       Care(D(2026, 12, 20), D(2027, 1, 10)), D(2026, 12, 24), 60, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CareLimitPlan plan = PlanCareLimit(c.stored, c.entered);
    EXPECT_EQ(plan.lastDay, c.lastDay);
    if (c.limit != 0) {
      EXPECT_EQ(plan.limit, c.limit);
    }
    EXPECT_EQ(plan.later.size(), c.later);
    EXPECT_EQ(plan.unpaidBetween, c.unpaidBetween);
  }
  const LeaveRec may = Care(D(2026, 5, 11), D(2026, 5, 15), child, "690,30");
  const CareLimitPlan plan = PlanCareLimit({winter, Period("331", D(2026, 4, 1), D(2026, 4, 30))}, may);
  EXPECT_EQ(CareLimitText(plan, may),
            "Zasiłek opiekuńczy przysługuje w roku 2026 najwyżej przez 60 dni (ustawa o świadczeniach pieniężnych "
            "z ubezpieczenia społecznego w razie choroby i macierzyństwa, art. 33): przysługuje do 12.05.2026, a za "
            "dni od 13.05.2026 do 15.05.2026 nie przysługuje.");
  // 690,30 for 5 days of 138,06: 2 of them paid, the rest unpaid absence.
  const std::vector<LeaveRec> rows = SplitUnpaidCare(may, plan.lastDay);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].typ + " " + FormatPackedDate(rows[0].from, true) + "-" + FormatPackedDate(rows[0].thru, true) + " " +
                rows[0].amt.FormatPlain(true, 2),
            "312 11.05.2026-12.05.2026 276,12");
  EXPECT_EQ(rows[1].typ + " " + FormatPackedDate(rows[1].from, true) + "-" + FormatPackedDate(rows[1].thru, true) + " " +
                rows[1].amt.FormatPlain(true, 2) + " " + std::to_string(rows[1].pay_rate.GetValue()),
            "152 13.05.2026-15.05.2026 0,00 0");
  EXPECT_EQ(SplitUnpaidCare(may, D(2026, 5, 10)).size(), 1u);
  // The stored May typed before the winter is named.
  const CareLimitPlan before = PlanCareLimit({Care(D(2026, 5, 11), D(2026, 5, 15))}, winter);
  EXPECT_EQ(LaterCareText(before),
            "Przez tę nieobecność zasiłek opiekuńczy późniejszych nieobecności przekroczy roczny limit (art. 33 "
            "ustawy o świadczeniach pieniężnych z ubezpieczenia społecznego w razie choroby i macierzyństwa). Popraw "
            "je:\n312 od 11.05.2026 do 15.05.2026");
}

// A care kind the program does not know (7: a row of a restore, an older
// writer or a damaged file) has no limit of the law: a plan over a year it
// touches is not whole and names that row, the entry's own kind too; a year
// it does not touch is counted, and so is another absence's column.
TEST(LeaveEntryTest, ACareKindPastTheKnownOnesStopsThePlanOfItsYears) {
  const ScopedDateFormat dates{ScopedDateFormat::Polish()};
  const auto unknown = [](LeaveRec r) {
    r.opieka = 7;
    return r;
  };
  const LeaveRec february = unknown(Care(D(2026, 2, 2), D(2026, 2, 11)));
  LeaveRec sick = unknown(Period("313", D(2026, 4, 1), D(2026, 4, 3)));
  struct Case {
    const char* name;
    LeaveList stored;
    LeaveRec entered;
    PackedDate unread;  // the row named; 0: the plan is whole
  } const cases[] = {
      {"a stored row of the entry's year", {Care(D(2026, 1, 5), D(2026, 1, 9)), february},
       Care(D(2026, 5, 11), D(2026, 5, 15)), D(2026, 2, 2)},
      {"the entry's own kind", {Care(D(2026, 1, 5), D(2026, 1, 9))}, unknown(Care(D(2026, 5, 11), D(2026, 5, 15))),
       D(2026, 5, 11)},
      {"a stored row of the next year the entry reaches", {february}, Care(D(2025, 12, 22), D(2026, 1, 2)),
       D(2026, 2, 2)},
      {"a stored row of another year", {february}, Care(D(2027, 2, 1), D(2027, 2, 5)), 0},
      {"another absence's column", {sick}, Care(D(2026, 5, 11), D(2026, 5, 15)), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CareLimitPlan plan = PlanCareLimit(c.stored, c.entered);
    EXPECT_EQ(plan.whole, c.unread == 0);
    if (c.unread != 0) {
      EXPECT_EQ(plan.unread.from, c.unread);
      EXPECT_TRUE(plan.later.empty());
    } else {
      EXPECT_EQ(plan.lastDay, c.entered.thru);
    }
  }
  EXPECT_EQ(UnknownCareKindText(february, "Nowak Anna"),
            "Zasiłek opiekuńczy (312) pracownika Nowak Anna od 02.02.2026 do 11.02.2026 ma nieznany rodzaj opieki "
            "(pole opieka: 7), więc rocznego limitu zasiłku opiekuńczego nie można policzyć. Popraw tę nieobecność: "
            "wybierz, nad kim sprawowano opiekę.");
}

// The longest leave of the Labour Code: maternity 37 weeks (art. 180 § 1),
// parental 41 or 43 weeks (art. 182¹a § 1), over the absences of the code
// that join the entry day to day.
TEST(LeaveEntryTest, AMaternityOrParentalPeriodLongerThanTheLeaveIsAsked) {
  const ScopedDateFormat dates{ScopedDateFormat::Polish()};
  struct Case {
    const char* name;
    LeaveList stored;
    LeaveRec entered;
    bool asked;
  } const cases[] = {
      // 1 January to 27 October 2026: 300 days.
      {"one 311 row of 300 days", {}, Period("311", D(2026, 1, 1), D(2026, 10, 27)), true},
      {"37 weeks of 311", {}, Period("311", D(2026, 1, 1), D(2026, 9, 16)), false},
      {"a 311 month joining 37 weeks", {Period("311", D(2026, 1, 1), D(2026, 9, 16))},
       Period("311", D(2026, 9, 17), D(2026, 10, 16)), true},
      {"a 311 month after a day's break", {Period("311", D(2026, 1, 1), D(2026, 9, 16))},
       Period("311", D(2026, 9, 18), D(2026, 10, 17)), false},
      {"41 weeks of 319", {}, Period("319", D(2026, 1, 1), D(2026, 10, 14)), false},
      {"42 weeks of 319", {}, Period("319", D(2026, 1, 1), D(2026, 10, 21)), true},
      {"a long sickness benefit", {}, Period("313", D(2026, 1, 1), D(2026, 12, 31)), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(!LeaveLengthQuestion(c.stored, c.entered).empty(), c.asked);
  }
  EXPECT_EQ(LeaveLengthQuestion({}, Period("311", D(2026, 1, 1), D(2026, 10, 27))),
            "Zasiłek macierzyński za okres urlopu macierzyńskiego od 01.01.2026 do 27.10.2026 obejmuje 300 dni, a "
            "urlop macierzyński trwa najwyżej 37 tygodni (259 dni, przy urodzeniu pięciorga i więcej dzieci przy "
            "jednym porodzie; art. 180 § 1 Kodeksu pracy).\nCzy zapisać mimo to?");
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

// A benefit or sick pay wholly after the employment is none of the payer's
// (Labour Code art. 92; the sickness benefits act art. 61 ust. 1 pkt 2 lit.
// d): the store refuses it naming the contract's end, whatever writes to it.
// One partly within the employment, a break that is no benefit and one
// within a later contract are stored. So is a benefit on days a contract of
// mandate with the firm insures the person for sickness (1 to 31 July
// 2026; art. 4 of that act), not sick pay then (art. 92 is the employment's
// pay), nor a benefit under a contract without sickness insurance (August).
TEST_F(LeaveSaveTest, ABenefitWhollyAfterTheEmploymentIsRefused) {
  EmploymentRec first, later;
  first.SetDefaults();
  first.from_date = D(2025, 1, 1);
  first.thru_date = D(2026, 4, 30);
  later = first;
  later.from_date = D(2026, 9, 1);
  later.thru_date = 0;
  ASSERT_TRUE(SaveEmployments(kFirm, ee, {first, later}));
  {
    DbRef db;
    OpenFirmDatabase(db, kFirm);
    StoreMandate(*db.GetDatabase(), ee, D(2026, 7, 1), D(2026, 7, 31), 245);
    StoreMandate(*db.GetDatabase(), ee, D(2026, 8, 1), D(2026, 8, 31), 0);
  }
  // The refusal of a benefit (313) and of sick pay (331) from..thru.
  const auto refused = [](const char* code, const char* from, const char* thru) {
    const bool sickPay = std::string(code) == "331";
    return std::string("Świadczenie ") + code + " od " + from + " do " + thru +
           " przypada w całości po ustaniu zatrudnienia (umowa o pracę do 30.04.2026)" +
           (sickPay ? "" : " i poza okresami umów zleceń firmy z ubezpieczeniem chorobowym") +
           ": płatnik go nie wypłaca, a zasiłek za okres po ustaniu ubezpieczenia wypłaca ZUS (art. 61 ust. 1 pkt 2 "
           "lit. d ustawy o świadczeniach pieniężnych z ubezpieczenia społecznego w razie choroby i "
           "macierzyństwa).\n" +
           (sickPay ? "Jeśli pracownik jest znów zatrudniony, najpierw zapisz jego nową umowę o pracę."
                    : "Jeśli osoba jest znów zatrudniona albo ubezpieczona chorobowo z umowy zlecenia w firmie, "
                      "najpierw zapisz tę umowę.");
  };
  // Stored under the mandate: nothing pays the typed amount, told.
  const auto unpaid = [](const char* from, const char* thru) {
    return std::string("Świadczenie 313 od ") + from + " do " + thru +
           " przypada po ustaniu zatrudnienia (umowa o pracę do 30.04.2026), w okresie umowy zlecenia z "
           "ubezpieczeniem chorobowym: listy płac i rachunki go nie wypłacają (kwota 690,30 zł pozostaje tylko w "
           "zapisie nieobecności), a raport RSA podaje tylko jego kod i okres.";
  };
  struct Case {
    const char* name;
    LeaveRec row;
    std::string told;  // empty: saved
    std::string notice = {};  // of a row saved
  } const cases[] = {
      {"a sickness benefit after the end", Period("313", D(2026, 5, 1), D(2026, 5, 15), "2070,90"),
       refused("313", "01.05.2026", "15.05.2026")},
      {"sick pay without an amount", Period("331", D(2026, 6, 1), D(2026, 6, 3), "0,00"),
       refused("331", "01.06.2026", "03.06.2026")},
      {"partly within the employment", Period("313", D(2026, 4, 20), D(2026, 4, 30), "1518,66"), ""},
      {"a break after the end", Period("111", D(2026, 5, 4), D(2026, 5, 8), "0,00"), ""},
      {"within the later contract", Period("313", D(2026, 9, 7), D(2026, 9, 11), "690,30"), ""},
      {"a sickness benefit within the mandate", Period("313", D(2026, 7, 6), D(2026, 7, 10), "690,30"), "",
       unpaid("06.07.2026", "10.07.2026")},
      {"a benefit from the mandate's last day", Period("313", D(2026, 7, 31), D(2026, 8, 4), "690,30"), "",
       unpaid("31.07.2026", "04.08.2026")},
      {"sick pay within the mandate", Period("331", D(2026, 7, 13), D(2026, 7, 15), "0,00"),
       refused("331", "13.07.2026", "15.07.2026")},
      {"a mandate without sickness insurance", Period("313", D(2026, 8, 10), D(2026, 8, 14), "690,30"),
       refused("313", "10.08.2026", "14.08.2026")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> before = Rows();
    std::string notice = "unset";
    const LeaveSaveResult r = SaveLeaveRows(kFirm, ee, {}, {c.row}, nullptr, &notice);
    if (c.told.empty()) {
      EXPECT_EQ(r, LeaveSaveResult::kSaved) << answers.lastText();
      EXPECT_EQ(notice, c.notice);
      continue;
    }
    EXPECT_EQ(r, LeaveSaveResult::kRefused);
    EXPECT_EQ(answers.lastText(), c.told);
    EXPECT_EQ(Rows(), before);
    LeaveEntryCheck check;
    ASSERT_TRUE(CheckLeaveEntry(kFirm, ee, {}, c.row, check));
    EXPECT_EQ(check.fault, LeaveFault::kAfterEmployment);
  }
}

// The store keeps the care benefit's limit whatever writes to it: 58 days
// stored, 11 to 15 May is refused, its split saved; a kind it does not know
// is refused.
TEST_F(LeaveSaveTest, TheStoreRefusesCareDaysPastTheYearlyLimit) {
  ASSERT_EQ(SaveLeaveRows(kFirm, ee, {}, {Care(D(2026, 1, 5), D(2026, 3, 3))}), LeaveSaveResult::kSaved);
  const LeaveRec may = Care(D(2026, 5, 11), D(2026, 5, 15), CareKind::kChild, "690,30");
  EXPECT_EQ(SaveLeaveRows(kFirm, ee, {}, {may}), LeaveSaveResult::kRefused);
  EXPECT_EQ(answers.lastText(),
            "Zasiłek opiekuńczy przysługuje w roku 2026 najwyżej przez 60 dni (ustawa o świadczeniach pieniężnych "
            "z ubezpieczenia społecznego w razie choroby i macierzyństwa, art. 33): przysługuje do 12.05.2026, a za "
            "dni od 13.05.2026 do 15.05.2026 nie przysługuje. Dni ponad limit zapisuje się jako usprawiedliwioną "
            "nieobecność bez wynagrodzenia (kod 152).");
  LeaveRec unknown = Care(D(2026, 6, 1), D(2026, 6, 1));
  unknown.opieka = 3;
  EXPECT_EQ(SaveLeaveRows(kFirm, ee, {}, {unknown}), LeaveSaveResult::kRefused);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"312 05.01.2026 0,00"}));
  EXPECT_EQ(SaveLeaveRows(kFirm, ee, {}, SplitUnpaidCare(may, D(2026, 5, 12))), LeaveSaveResult::kSaved);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"312 05.01.2026 0,00", "312 11.05.2026 276,12", "152 13.05.2026 0,00"}));
}

// A care benefit of kind 7 written straight into the table (past the store):
// the store and the dialog's check refuse a care benefit whose limit counts
// its year, naming it, and write nothing; one of another year and another
// absence of its year are saved.
TEST_F(LeaveSaveTest, AStoredCareKindPastTheKnownOnesRefusesTheCareOfItsYear) {
  Run("INSERT INTO leave (ee_id, from_date, thru_date, typ, pay_rate, amt, opieka) "
      "VALUES (?, '2026-02-02', '2026-02-11', '312', 8000, 0, 7)",
      {dao::Variant(ee)});
  const char* const told =
      "Zasiłek opiekuńczy (312) pracownika Nowak Anna od 02.02.2026 do 11.02.2026 ma nieznany rodzaj opieki "
      "(pole opieka: 7), więc rocznego limitu zasiłku opiekuńczego nie można policzyć. Popraw tę nieobecność: "
      "wybierz, nad kim sprawowano opiekę.";
  struct Case {
    const char* name;
    LeaveRec row;
    const char* told;  // nullptr: saved
  } const cases[] = {
      {"a care benefit of 2026", Care(D(2026, 5, 11), D(2026, 5, 15)), told},
      {"one from 2025 into 2026", Care(D(2025, 12, 29), D(2026, 1, 2)), told},
      {"a care benefit of 2027", Care(D(2027, 3, 1), D(2027, 3, 5)), nullptr},
      {"a sickness benefit of 2026", Period("313", D(2026, 6, 1), D(2026, 6, 5)), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> before = Rows();
    LeaveEntryCheck check;
    ASSERT_TRUE(CheckLeaveEntry(kFirm, ee, {}, c.row, check));
    if (c.told == nullptr) {
      EXPECT_EQ(check.fault, LeaveFault::kNone);
      EXPECT_EQ(SaveLeaveRows(kFirm, ee, {}, {c.row}), LeaveSaveResult::kSaved);
      continue;
    }
    EXPECT_EQ(check.fault, LeaveFault::kUnreadRow);
    EXPECT_EQ(check.message, c.told);
    EXPECT_EQ(SaveLeaveRows(kFirm, ee, {}, {c.row}), LeaveSaveResult::kRefused);
    EXPECT_EQ(answers.lastText(), c.told);
    EXPECT_EQ(Rows(), before);
  }
  EXPECT_EQ(Rows(), (std::vector<std::string>{"312 02.02.2026 0,00", "313 01.06.2026 0,00", "312 01.03.2027 0,00"}));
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
