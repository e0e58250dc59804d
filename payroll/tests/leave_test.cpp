// Breaks and benefits: the yearly day counters of the limited codes, the
// limit check, the default rates and the dotted codes.
#include "payroll/records/leave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "base/dict/dict.h"
#include "firms/calendar.h"
#include "payroll/print/payrollprint.h"
#include "platform/testing/tempdir.h"

namespace leave_test {

PackedDate D(int y, int m, int d) { return MakePackedDate(y, m, d); }

// Leave on demand counts the working days it takes (Labour Code art. 167²
// with art. 154²), sick pay calendar days. 30.12.2023 to 2.01.2024 is a
// Saturday, a Sunday, New Year and a Tuesday: no day of leave in 2023, one in
// 2024.
TEST(LeaveStat, APeriodCountsItsDaysInEveryYearItTouches) {
  LeaveStat s;
  s.AddPeriod("AA6", D(2023, 12, 30), D(2024, 1, 2));
  EXPECT_EQ(s.GetDays("AA6", 2023), 0);
  EXPECT_EQ(s.GetDays("AA6", 2024), 1);
  // By the firm's calendar: a Saturday it keeps as a working day counts.
  LeaveStat firm([](int year, int month, std::uint32_t& mask) {
    mask = DefaultCalendar(year).WorkdayMask(month) | (month == 12 ? 1u << 29 : 0u);
    return true;
  });
  firm.AddPeriod("AA6", D(2023, 12, 30), D(2024, 1, 2));
  EXPECT_EQ(firm.GetDays("AA6", 2023), 1);
  EXPECT_EQ(firm.Blank().GetDays("AA6", 2023), 0);
  EXPECT_TRUE(firm.Whole());
  LeaveStat unread([](int, int, std::uint32_t&) { return false; });
  unread.AddPeriod("AA6", D(2024, 5, 6), D(2024, 5, 6));
  EXPECT_FALSE(unread.Whole());
  s.AddPeriod("331", D(2024, 2, 1), D(2024, 3, 1));
  EXPECT_EQ(s.GetDays("331", 2024), 30);
  s.AddPeriod("313", D(2024, 2, 1), D(2024, 3, 1));  // not a limited code
  EXPECT_EQ(s.GetDays("313", 2024), 0);
  EXPECT_EQ(MakeLeaveStatKey("AA6", 2024), "AA62024");
  EXPECT_EQ(MakeLeaveStatKey("31", 2024), "31 2024");
}

TEST(LeaveStat, SubtractingNeverGoesBelowZeroAndIgnoresForeignKeys) {
  LeaveStat a, b;
  a.SetDays("331", 2024, 10);
  a.SetDays("AA6", 2024, 2);
  b.SetDays("331", 2024, 4);
  b.SetDays("AA6", 2024, 3);
  b.SetDays("331", 2023, 7);
  LeaveStat copy(a);
  copy.Subtract(b);
  EXPECT_EQ(copy.GetDays("331", 2024), 6);
  EXPECT_EQ(copy.GetDays("AA6", 2024), 0);
  EXPECT_EQ(copy.GetDays("331", 2023), 0);
  EXPECT_EQ(a.GetDays("331", 2024), 10);
}

TEST(LeaveLimit, TheLastDayWithinTheYearlyLimit) {
  struct Case {
    const char* what;
    const char* code;
    int daysBefore;  // of the code in the period's first year, before it
    PackedDate start, end;
    int birthYear;
    PackedDate lastDay;
    const char* other;
  } cases[] = {
      {"AA6 within 4 days", "AA6", 1, D(2024, 5, 6), D(2024, 5, 8), 0, D(2024, 5, 8), "AA5"},
      {"AA6 three more after three", "AA6", 3, D(2024, 5, 6), D(2024, 5, 8), 0, D(2024, 5, 6),
       "AA5"},
      {"AA6 after four", "AA6", 4, D(2024, 5, 6), D(2024, 5, 6), 0, D(2024, 5, 5), "AA5"},
      // Friday 6 to Monday 9 March 2026 are two working days: after one used
      // they fit; after three the Monday is beyond the limit.
      {"AA6 over a weekend after one", "AA6", 1, D(2026, 3, 6), D(2026, 3, 9), 0, D(2026, 3, 9),
       "AA5"},
      {"AA6 over a weekend after three", "AA6", 3, D(2026, 3, 6), D(2026, 3, 9), 0, D(2026, 3, 8),
       "AA5"},
      {"AA6 over a weekend after four", "AA6", 4, D(2026, 3, 6), D(2026, 3, 9), 0, D(2026, 3, 5),
       "AA5"},
      {"331 of a person under 51", "331", 30, D(2024, 3, 1), D(2024, 3, 10), 1980, D(2024, 3, 3),
       "313"},
      {"331 born 1958 in 2009, January", "331", 0, D(2009, 1, 5), D(2009, 2, 20), 1958,
       D(2009, 1, 31), "313"},
      {"331 born 1958 in 2009, ends earlier", "331", 0, D(2009, 1, 1), D(2009, 1, 20), 1958,
       D(2009, 1, 20), "313"},
      {"331 born 1958 in 2008: not over 50", "331", 0, D(2008, 1, 1), D(2008, 2, 10), 1958,
       D(2008, 2, 2), "313"},
      {"331 of an unknown age", "331", 0, D(2024, 1, 1), D(2024, 2, 10), 0, D(2024, 2, 2), "313"},
      {"331 over the turn of the year", "331", 30, D(2023, 12, 25), D(2024, 1, 5), 1980,
       D(2023, 12, 27), "313"},
      {"another code", "111", 400, D(2024, 1, 1), D(2024, 1, 5), 0, D(2024, 1, 5), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LeaveStat s;
    s.SetDays(c.code, PackedYear(c.start), c.daysBefore);
    s.AddPeriod(c.code, c.start, c.end);
    const LeaveLimit r = CheckLeaveLimit(s, c.code, c.start, c.end, c.birthYear);
    EXPECT_EQ(r.lastDay, c.lastDay);
    EXPECT_EQ(r.otherCode, c.other);
  }
}

TEST(LeaveCodes, DefaultRatesAndDots) {
  struct Case {
    const char* code;
    std::optional<std::int16_t> rate;
  } cases[] = {{"111", 0},    {"215", 0},     {"311", 10000}, {"312", 8000}, {"313", 8000}, {"314", 8000}, {"321", 0},
               {"350", 0},    {"331", 8000},  {"334", 8000}, {"AA1", 10000}, {"AA3", 0},   {"AA5", 10000},
               {"AA6", 10000}, {"aa6", std::nullopt}, {"315", std::nullopt}, {"11", std::nullopt}};
  for (const Case& c : cases) {
    const std::optional<CRatio> rate = LeaveDefaultRate(c.code);
    ASSERT_EQ(rate.has_value(), c.rate.has_value()) << c.code;
    if (rate) {
      EXPECT_EQ(rate->GetValue(), *c.rate) << c.code;
    }
  }
  EXPECT_EQ(InsertDotInCode("121"), "1.2");
  EXPECT_EQ(InsertDotInCode("AB"), "A.B");
  EXPECT_EQ(InsertDotInCode("A"), "A");
  EXPECT_EQ(InsertDotInCode(""), "");
}

// The maternity benefit's rates by the sickness benefits act art. 31 as in
// force from 26 April 2023: 100 % for the maternity and paternity leave, 70 %
// for the parental leave, 81,5 % for both under the application for the
// whole made within 21 days of the birth; before it 80 % under the
// application (within 14 days) and no one rate of the parental leave without
// it (100 % for 6 weeks, then 60 %). The care benefit 80 % (art. 35).
TEST(LeaveCodes, TheBenefitsRatesFollowTheCodeTheApplicationAndTheLawOfTheStart) {
  struct Case {
    const char* code;
    PackedDate start;
    bool application;
    std::optional<std::int16_t> rate;
    bool marked;  // IsApplicationRate of that rate
  } const cases[] = {
      {"311", D(2026, 5, 1), false, 10000, false}, {"311", D(2026, 5, 1), true, 8150, true},
      {"319", D(2026, 5, 1), false, 7000, false},  {"319", D(2026, 5, 1), true, 8150, true},
      {"312", D(2026, 5, 11), false, 8000, false}, {"312", D(2026, 5, 11), true, 8000, false},
      {"327", D(2026, 5, 1), true, 10000, false},  {"338", D(2026, 5, 1), true, 7000, false},
      {"319", D(2023, 4, 26), false, 7000, false}, {"311", D(2023, 4, 25), true, 8000, true},
      {"311", D(2023, 4, 25), false, 10000, false}, {"319", D(2023, 4, 25), true, 8000, true},
      {"319", D(2023, 4, 25), false, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " " + FormatPackedDate(c.start) + (c.application ? " wniosek" : ""));
    const std::optional<CRatio> rate = LeaveDefaultRate(c.code, c.start, c.application);
    ASSERT_EQ(rate.has_value(), c.rate.has_value());
    if (!rate) continue;
    EXPECT_EQ(rate->GetValue(), *c.rate);
    EXPECT_EQ(IsApplicationRate(c.code, c.start, *rate), c.marked);
  }
  EXPECT_TRUE(TakesBenefitApplication("311", D(2026, 5, 1)));
  EXPECT_FALSE(TakesBenefitApplication("312", D(2026, 5, 1)));
}

// The list the leave dialog offers holds every code the program knows, each
// with its default rate (none for the corrections); 111 is unpaid leave, not
// sick pay.
TEST(LeaveCodes, TheListOffersEveryKnownCodeWithItsWording) {
  kalder::testing::ScopedEnv programDir("KALDER_PROGRAM_DIR", std::string(KALDER_BINARY_DIR) + "/bin");
  Dict dict;
  ASSERT_TRUE(dict.Load("leave2"));
  struct Case {
    const char* code;
    const char* text;  // the code list's wording; nullptr where none is known
    std::optional<std::int16_t> rate;
  } cases[] = {
      {"111", "Urlop bezpłatny", 0},
      {"121", "Urlop wychowawczy", 0},
      {"151", "Nieobecność nieusprawiedliwiona", 0},
      {"152", "Okres usprawiedliwionej nieobecności w pracy, za który pracownik nie zachowuje prawa do wynagrodzenia", 0},
      {"311", "Zasiłek macierzyński", 10000},
      {"312", "Zasiłek opiekuńczy", 8000},
      {"313", "Zasiłek chorobowy", 8000},
      {"314", nullptr, 8000},
      {"319", "Zasiłek macierzyński z ubezpieczenia chorobowego za okres urlopu rodzicielskiego", 7000},
      {"320", "Wyrównanie zasiłku macierzyńskiego z ubezpieczenia chorobowego za okres urlopu rodzicielskiego",
       std::nullopt},
      {"321", nullptr, 0},
      {"322", nullptr, 0},
      {"327", "Zasiłek macierzyński z ubezpieczenia chorobowego za okres urlopu ojcowskiego", 10000},
      {"328", "Wyrównanie zasiłku macierzyńskiego z ubezpieczenia chorobowego za okres urlopu ojcowskiego",
       std::nullopt},
      {"331", "Wynagrodzenie za czas niezdolności do pracy", 8000},
      {"332", nullptr, 8000},
      {"333", nullptr, 8000},
      {"334", nullptr, 8000},
      {"337",
       "Zasiłek macierzyński z ubezpieczenia chorobowego za okres ustalony jako okres urlopu rodzicielskiego w celu "
       "sprawowania opieki nad dzieckiem posiadającym zaświadczenie, o którym mowa w art. 4 ust. 3 ustawy z dnia 4 "
       "listopada 2016 r. o wsparciu kobiet w ciąży i rodzin „Za życiem”",
       7000},
      {"338",
       "Zasiłek macierzyński z ubezpieczenia chorobowego za okres ustalony jako okres urlopu rodzicielskiego "
       "przysługującego w wymiarze do 9 tygodni na podstawie art. 182^1a § 4 albo art. 183 § 5 ustawy z dnia 26 "
       "czerwca 1974 r. – Kodeks pracy",
       7000},
      {"350", nullptr, 0},
      {"AA1", nullptr, 10000},
      {"AA2", nullptr, 10000},
      {"AA3", nullptr, 0},
      {"AA4", nullptr, 10000},
      {"AA5", nullptr, 10000},
      {"AA6", nullptr, 10000},
  };
  const std::map<std::string, std::string> printed = ReadRmuaCodeTexts();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const auto entry = std::find_if(dict.Entries().begin(), dict.Entries().end(),
                                    [&](const DictEntry& e) { return e.code == c.code; });
    ASSERT_NE(entry, dict.Entries().end());
    const std::optional<CRatio> rate = LeaveDefaultRate(c.code);
    ASSERT_EQ(rate.has_value(), c.rate.has_value());
    if (rate) {
      EXPECT_EQ(rate->GetValue(), *c.rate);
    }
    const auto onForm = printed.find(c.code);
    if (c.text != nullptr) {
      EXPECT_EQ(entry->text, c.text);
      ASSERT_NE(onForm, printed.end());
      EXPECT_EQ(onForm->second, c.text);
    } else {
      // No wording made up: the line says so and the RMUA prints none.
      EXPECT_EQ(entry->text, "(bez opisu)");
      EXPECT_EQ(onForm, printed.end());
    }
  }
  EXPECT_EQ(dict.Entries().size(), std::size(cases));
}

}  // namespace leave_test
