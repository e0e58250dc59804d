#include <gtest/gtest.h>

#include "base/dates/calendar.h"
#include "base/dates/clock.h"
#include "base/dates/date.h"
#include "base/dates/dateformat.h"
#include "base/dates/dateformat_scope.h"
#include "base/dates/jetliteral.h"
#include "base/dates/month.h"
#include "base/dates/monthnames.h"
#include "base/dates/packeddate.h"
#include "platform/testing/tempdir.h"
#include "platform/win/registry.h"

namespace {

DateFormatSettings Polish(bool fourDigitYear = true) {
  DateFormatSettings s = ScopedDateFormat::Polish();
  s.fourDigitYear = fourDigitYear;
  return s;
}

std::string Iso(const CDate& d) { return d.IsNull() ? "null" : d.ToIsoString(); }

}  // namespace

TEST(DaySerial, KnownDayNumbersAndTheirInverse) {
  struct Case {
    int y, m, d, serial;
  } cases[] = {
      {1, 1, 1, 0},         {1899, 12, 30, 693593}, {2024, 2, 29, 738944}, {9999, 12, 31, 3652058},
      {1900, 3, 1, 693654}, {2000, 3, 1, 730179},
  };
  for (const Case& c : cases) {
    const CDate d(c.y, c.m, c.d);
    EXPECT_EQ(d.ToSerial(), c.serial) << Iso(d);
    EXPECT_EQ(MakeDateFromSerial(c.serial), d) << c.serial;
  }
  EXPECT_TRUE(MakeDateFromSerial(CDate::kNullSerial).IsNull());
  EXPECT_EQ(CDate().ToSerial(), CDate::kNullSerial);
}

TEST(DaySerial, FromSerialInvertsToSerialOverTheWholeRange) {
  // Every day from 0001-01-01 to 9999-12-31 comes back as itself and in order.
  CDate prev = MakeDateFromSerial(0);
  for (int n = 1; n <= 3652058; ++n) {
    const CDate d = MakeDateFromSerial(n);
    ASSERT_FALSE(d.IsNull()) << n;
    ASSERT_EQ(d.ToSerial(), n) << Iso(d);
    ASSERT_LT(prev, d) << n;
    prev = d;
  }
  EXPECT_EQ(Iso(prev), "9999-12-31");
  EXPECT_TRUE(MakeDateFromSerial(3652059).IsNull());
  EXPECT_TRUE(MakeDateFromSerial(-1).IsNull());
}

TEST(DateArithmetic, DaysAcrossLeapDaysAndWeekdays) {
  struct Case {
    CDate from;
    int n;
    const char* expected;
  } cases[] = {
      {CDate(2024, 2, 28), 1, "2024-02-29"},  {CDate(2023, 2, 28), 1, "2023-03-01"},
      {CDate(2000, 3, 1), -1, "2000-02-29"},  {CDate(1900, 3, 1), -1, "1900-02-28"},
      {CDate(2023, 12, 31), 1, "2024-01-01"}, {CDate(2024, 1, 31), 400, "2025-03-06"},
  };
  for (const Case& c : cases) {
    CDate d = c.from;
    EXPECT_TRUE(d.AddDays(c.n));
    EXPECT_EQ(Iso(d), c.expected);
    EXPECT_EQ(d.DaysSince(c.from), c.n);
  }
  EXPECT_EQ(CDate(2024, 1, 1).DayOfWeek(), 1);
  EXPECT_EQ(CDate(2023, 12, 31).DayOfWeek(), 0);
  EXPECT_EQ(CDate(1, 1, 1).DayOfWeek(), 1);

  CDate d(2024, 3, 1);
  EXPECT_EQ(Iso(d.PostDecrement()), "2024-03-01");
  EXPECT_EQ(Iso(d), "2024-02-29");
  EXPECT_EQ(Iso(d.MinusDays(29)), "2024-01-31");

  // Past the last representable day the date stays as it was.
  CDate last(9999, 12, 31);
  EXPECT_FALSE(last.AddDays(1));
  EXPECT_EQ(Iso(last), "9999-12-31");
  CDate null;
  EXPECT_FALSE(null.AddDays(1));
  EXPECT_TRUE(null.IsNull());
}

TEST(DateArithmetic, AddMonthsKeepsTheDayOrCutsItToTheMonth) {
  CDate d(2024, 1, 31);
  EXPECT_TRUE(d.AddMonths(1));
  EXPECT_EQ(Iso(d), "2024-02-29");
  d = CDate(2024, 3, 15);
  EXPECT_TRUE(d.AddMonths(-3));
  EXPECT_EQ(Iso(d), "2023-12-15");
}

TEST(MonthArithmetic, SerialsIndexesAndComparisons) {
  CMonth m(2024, 1);
  m.AddMonths(-1);
  EXPECT_EQ(m.year(), 2023);
  EXPECT_EQ(m.month(), 12);
  EXPECT_EQ(CMonth(2024, 3).MonthsSince(CMonth(2023, 12)), 3);
  EXPECT_TRUE(CMonth(2023, 12) < CMonth(2024, 1));
  EXPECT_TRUE(CMonth(2024, 1) >= CMonth(2024, 1));
  EXPECT_TRUE(CMonth(2024, 2) > CMonth(2024, 1));
  CMonth p(2024, 12);
  EXPECT_EQ(p.PostIncrement(), CMonth(2024, 12));
  EXPECT_EQ(p, CMonth(2025, 1));
  EXPECT_EQ(p.MinusMonths(13), CMonth(2023, 12));

  MonthIndex index;
  EXPECT_EQ(index.Set(2024, 1), 24288);
  EXPECT_EQ(index.value, 24288);
  EXPECT_EQ(index.SetFromPackedDate(MakePackedDate(2004, 3, 17)), 24050);
  EXPECT_EQ(index.Set(0, 5), 0);
  EXPECT_EQ(index.Set(2024, 0), 0);
  EXPECT_TRUE(CMonth::FromMonthIndex(0).IsNull());
  EXPECT_EQ(CMonth::FromMonthIndex(24288), CMonth(2024, 1));
  EXPECT_EQ(MonthIndexFromMonth(CMonth()), 0);
  EXPECT_EQ(MonthIndexFromMonth(CMonth(2024, 12)), 24299);
  EXPECT_EQ(MonthOfPackedDate(MakePackedDate(2024, 5, 31)), CMonth(2024, 5));
  EXPECT_EQ(MonthIndexTo13(true, 24288), 26313);
  EXPECT_EQ(MonthIndexTo13(false, 24288), 26312);
  EXPECT_EQ(Iso(EndOfMonthDate(24289)), "2024-02-29");
  EXPECT_TRUE(EndOfMonthDate(0).IsNull());
  EXPECT_EQ(Iso(FirstDayOfMonth(CMonth(2023, 2))), "2023-02-01");
  EXPECT_EQ(Iso(LastDayOfMonth(CMonth(2023, 2))), "2023-02-28");
  EXPECT_EQ(PackedLastDayOfMonth(2100, 2), MakePackedDate(2100, 2, 28));
}

// Dates that cannot exist are refused where they would be stored, never moved
// to a neighbouring date or to 1899-12-30.
TEST(ImpossibleDates, AreRefusedInsteadOfShifted) {
  struct Parts {
    int y, m, d;
  } impossible[] = {{2024, 2, 30}, {2023, 2, 29}, {2024, 4, 31}, {2024, 13, 1},
                    {2024, 0, 1},  {2024, 1, 0},  {0, 1, 1},     {10000, 1, 1}};
  for (const Parts& p : impossible) {
    SCOPED_TRACE(testing::Message() << p.y << "-" << p.m << "-" << p.d);
    EXPECT_FALSE(IsValidDate(p.y, p.m, p.d));
    EXPECT_TRUE(CDate(p.y, p.m, p.d).IsNull());
    CDate d(2024, 3, 7);
    EXPECT_FALSE(d.Set(p.y, p.m, p.d));
    EXPECT_EQ(Iso(d), "2024-03-07");

    // A packed date read from a record.
    const PackedDate packed = MakePackedDate(p.y & 0xFFFF, p.m, p.d);
    EXPECT_FALSE(IsValidPackedDate(packed));
    EXPECT_FALSE(d.SetPacked(packed));
    EXPECT_TRUE(d.IsNull());
    double ole = -1;
    EXPECT_FALSE(CDate(packed).ToOleDate(&ole));
    EXPECT_EQ(ole, -1);
    PackedDate moved = packed;
    EXPECT_FALSE(PackedDateAddDays(moved, 1));
    EXPECT_EQ(moved, packed);
    EXPECT_EQ(PackedDateToJetLiteral(packed), "NULL");
  }
  // Months that cannot exist.
  EXPECT_TRUE(CMonth(2024, 13).IsNull());
  CMonth m(2024, 5);
  EXPECT_FALSE(m.Set(2024, 13));
  EXPECT_EQ(m, CMonth(2024, 5));
  MonthIndex index;
  EXPECT_EQ(index.Set(2024, 13), 0);  // not January 2025
  EXPECT_EQ(index.Set(5462, 1), 0);   // 65544 does not fit: not a month of year 0
  EXPECT_EQ(index.Set(5461, 1), 65532);
  EXPECT_EQ(PackedLastDayOfMonth(2024, 13), 0u);
}

TEST(OleDate, RangeAndTruncation) {
  double v = 0;
  EXPECT_TRUE(CDate(1899, 12, 30).ToOleDate(&v));
  EXPECT_EQ(v, 0.0);
  EXPECT_TRUE(CDate(2024, 3, 7).ToOleDate(&v));
  EXPECT_EQ(v, 45358.0);
  EXPECT_FALSE(CDate(99, 12, 31).ToOleDate(&v));
  EXPECT_EQ(CDate().ToOleDateValue(), 0.0);
  EXPECT_EQ(PackedDateToOleDate(MakePackedDate(2024, 3, 7)), 45358.0);

  CDate d;
  EXPECT_TRUE(d.FromOleDate(45358.75));
  EXPECT_EQ(Iso(d), "2024-03-07");
  EXPECT_TRUE(d.FromOleDate(-1.5));  // truncated toward zero: -1
  EXPECT_EQ(Iso(d), "1899-12-29");
  EXPECT_FALSE(d.FromOleDate(1e9));
  EXPECT_TRUE(d.IsNull());
}

TEST(PackedDates, FormAndArithmetic) {
  const CDate d(2024, 3, 7);
  EXPECT_EQ(d.ToPacked(), 0x07E80307u);
  EXPECT_EQ(CDate(0x07E80307u), d);
  EXPECT_EQ(CDate().ToPacked(), 0u);
  EXPECT_TRUE(CDate(PackedDate{0}).IsNull());
  EXPECT_EQ(PackedDateDiffDays(MakePackedDate(2024, 3, 1), MakePackedDate(2024, 2, 1)), 29);
  PackedDate p = MakePackedDate(2024, 2, 29);
  EXPECT_EQ(PackedDatePostIncrement(p), MakePackedDate(2024, 2, 29));
  EXPECT_EQ(p, MakePackedDate(2024, 3, 1));
  EXPECT_TRUE(PackedDateAddDays(p, -366));
  EXPECT_EQ(p, MakePackedDate(2023, 3, 1));
  EXPECT_TRUE(d.IsBetween(MakePackedDate(2024, 3, 7), MakePackedDate(2024, 3, 7)));
  EXPECT_TRUE(d.IsBetween(MakePackedDate(2024, 1, 1), MakePackedDate(2024, 3, 7)));
  EXPECT_FALSE(d.IsBetween(MakePackedDate(2024, 3, 8), MakePackedDate(2024, 12, 31)));
  EXPECT_EQ(d.ToIsoString(), "2024-03-07");
  EXPECT_EQ(CDate(5, 1, 2).ToIsoString(), "0005-01-02");
}

TEST(DateText, ParseByTheRegionalOrder) {
  ScopedDateFormat fmt(Polish());
  struct Case {
    const char* text;
    const char* expected;  // nullptr: refused
  } cases[] = {
      {"07.03.2024", "2024-03-07"}, {"7.3.2024", "2024-03-07"}, {"07.03.24", nullptr},
      {"31.04.2024", nullptr},      {"29.02.2023", nullptr},    {"29.02.2024", "2024-02-29"},
      {" 07.03.2024", nullptr},     {"07.03.2024 ", nullptr},   {"07-03-2024", nullptr},
      {"07.03.", nullptr},          {"07..2024", nullptr},      {"+7.03.2024", nullptr},
      {"07.13.2024", nullptr},      {"00.03.2024", nullptr},    {"07.03.0000", nullptr},
      {"07.03.10000", nullptr},     {"07.03.2024.1", nullptr},  {"7.3.99999999999", nullptr},
  };
  for (const Case& c : cases) {
    CDate d(2000, 1, 1);
    EXPECT_EQ(d.Parse(c.text), c.expected != nullptr) << c.text;
    EXPECT_EQ(Iso(d), c.expected ? c.expected : "2000-01-01") << c.text;
  }
  CDate d(2000, 1, 1);
  EXPECT_TRUE(d.Parse(""));
  EXPECT_TRUE(d.IsNull());
}

TEST(DateText, TwoDigitYearsAndOtherOrders) {
  {
    ScopedDateFormat fmt(Polish(false));
    CDate d;
    EXPECT_TRUE(d.Parse("07.03.24"));
    EXPECT_EQ(Iso(d), "2024-03-07");
    EXPECT_TRUE(d.Parse("07.03.31"));
    EXPECT_EQ(Iso(d), "1931-03-07");
    EXPECT_TRUE(d.Parse("07.03.30"));
    EXPECT_EQ(Iso(d), "2030-03-07");
  }
  {
    DateFormatSettings s;  // the settings before loading: 2024-03-07
    ScopedDateFormat fmt(s);
    CDate d;
    EXPECT_TRUE(d.Parse("2024-03-07"));
    EXPECT_EQ(Iso(d), "2024-03-07");
    EXPECT_EQ(d.Format(), "2024-03-07");
    s.order = 0;
    s.separator = "/";
    SetDateFormatSettings(s);
    EXPECT_TRUE(d.Parse("3/7/2024"));
    EXPECT_EQ(Iso(d), "2024-03-07");
    EXPECT_EQ(d.Format(), "03/07/2024");
  }
}

// What a bookkeeper types into a date field besides the regional form.
TEST(DateText, TypedDatesInTheirEveryDayForms) {
  struct Case {
    DateFormatSettings settings;
    const char* text;
    int year;              // of a day and month alone
    const char* expected;  // nullptr: refused
    bool whole;            // complete while typed key by key
  } cases[] = {
      {Polish(), "05.12.2026", 2026, "2026-12-05", true},
      {Polish(), "5.12", 2026, "2026-12-05", false},
      {Polish(), "5.12", 2025, "2025-12-05", false},
      {Polish(), "05122026", 2025, "2026-12-05", true},
      {Polish(), "2026-12-05", 2025, "2026-12-05", true},
      {Polish(), "31.02", 2026, nullptr, false},
      {Polish(), "5.12", 0, nullptr, false},
      {Polish(), "5.12.", 2026, nullptr, false},
      {Polish(), "05.12.202", 2026, "0202-12-05", false},  // a three-digit year is a year
      {Polish(), "0512202", 2026, nullptr, false},
      {Polish(), "051220260", 2026, nullptr, false},
      {Polish(), "32122026", 2026, nullptr, false},
      {Polish(), "2026-13-05", 2026, nullptr, false},
      {Polish(), "2026-12-0", 2026, nullptr, false},
      {Polish(), "2026/12/05", 2026, nullptr, false},
      {Polish(), "005.12", 2026, nullptr, false},
      {ScopedDateFormat::Plain(), "20261205", 2025, "2026-12-05", true},
      {ScopedDateFormat::Plain(), "12-05", 2026, "2026-12-05", false},
      {ScopedDateFormat::Plain(), "2026-12-05", 2025, "2026-12-05", true},
      {{"/", 0, true, true, true}, "12052026", 2025, "2026-12-05", true},
      {{"/", 0, true, true, true}, "12/5", 2026, "2026-12-05", false},
  };
  for (const Case& c : cases) {
    ScopedDateFormat fmt(c.settings);
    CDate d(2000, 1, 1);
    EXPECT_EQ(ParseTypedDate(c.text, c.year, d), c.expected != nullptr) << c.text;
    EXPECT_EQ(Iso(d), c.expected ? c.expected : "2000-01-01") << c.text;
    EXPECT_EQ(IsWholeTypedDate(c.text), c.whole) << c.text;
  }
}

TEST(DateText, FormatFollowsThePattern) {
  ScopedDateFormat fmt(Polish());
  const CDate d(2024, 3, 7);
  EXPECT_EQ(d.FormatWithYear(false), "07.03.24");
  EXPECT_EQ(d.Format(false), "07.03.2024");
  EXPECT_EQ(FormatPackedDate(d.ToPacked()), "07.03.2024");
  EXPECT_EQ(PackedDateFormatWithYear(d.ToPacked(), false), "07.03.24");
  EXPECT_EQ(CDate().Format(), "");
  // Through a CMonth reference a date shows its month.
  const CMonth& asMonth = d;
  EXPECT_EQ(asMonth.Format(), "03.2024");

  DateFormatSettings s = Polish(false);
  s.dayLeadingZero = s.monthLeadingZero = false;
  SetDateFormatSettings(s);
  EXPECT_EQ(d.Format(false), "7.3.24");
  EXPECT_EQ(d.Format(true), "7.3.2024");
  EXPECT_EQ(CMonth(2024, 3).Format(), "3.24");
  EXPECT_EQ(CMonth(2024, 3).Format(true), "3.2024");
}

TEST(MonthText, ParseAndFormat) {
  ScopedDateFormat fmt(Polish());
  CMonth m;
  EXPECT_TRUE(m.Parse("03.24"));  // two-digit years are taken even with four-digit years on
  EXPECT_EQ(m, CMonth(2024, 3));
  EXPECT_TRUE(m.Parse("12.1999"));
  EXPECT_EQ(m, CMonth(1999, 12));
  EXPECT_FALSE(m.Parse("13.2024"));
  EXPECT_FALSE(m.Parse("03.2024."));
  EXPECT_EQ(m, CMonth(1999, 12));
  EXPECT_TRUE(m.Parse(""));
  EXPECT_TRUE(m.IsNull());
  EXPECT_EQ(CMonth(2024, 3).Format(), "03.2024");
  EXPECT_EQ(CMonth().Format(), "");
  EXPECT_EQ(GetDateInputMask(), "mm.rrrr");

  SetDateFormatSettings(DateFormatSettings());
  EXPECT_TRUE(m.Parse("2024-03"));
  EXPECT_EQ(m, CMonth(2024, 3));
  EXPECT_EQ(m.Format(), "2024-03");
  EXPECT_EQ(GetDateInputMask(), "rrrr-mm");
}

TEST(DateFormatSettingsLoad, ReadsTheRegionalShortDate) {
  kalder::testing::ScopedSandbox sandbox;
  ScopedDateFormat keep(DateFormatSettings{});
  // Nothing stored: the Polish defaults.
  LoadDateFormatSettings();
  const DateFormatSettings& s = GetDateFormatSettings();
  EXPECT_EQ(s.separator, ".");
  EXPECT_EQ(s.order, 1);
  EXPECT_TRUE(s.fourDigitYear);
  EXPECT_TRUE(s.dayLeadingZero);
  EXPECT_TRUE(s.monthLeadingZero);

  using platform::win::RegRoot;
  using platform::win::RegValue;
  const auto set = [](const char* name, const char* value) {
    platform::win::RegSetValue(RegRoot::CurrentUser, "Control Panel\\International", name,
                               RegValue::String(value));
  };
  set("sDate", "/x");
  set("iDate", "0");
  set("sShortDate", "M/d/yy");
  LoadDateFormatSettings();
  EXPECT_EQ(s.separator, "/");
  EXPECT_EQ(s.order, 0);
  EXPECT_FALSE(s.fourDigitYear);
  EXPECT_FALSE(s.dayLeadingZero);
  EXPECT_FALSE(s.monthLeadingZero);
  EXPECT_EQ(CDate(2024, 3, 7).Format(), "3/7/24");

  // A pattern without a day counts as a run of 0: leading zeros on.
  set("sShortDate", "yyyy-MMM");
  set("sDate", "");
  LoadDateFormatSettings();
  EXPECT_EQ(s.separator, "/");
  EXPECT_TRUE(s.fourDigitYear);
  EXPECT_TRUE(s.dayLeadingZero);
  EXPECT_TRUE(s.monthLeadingZero);
  EXPECT_EQ(CountRunOfChar("DD.MM.YYYY", 'Y'), 4);
  EXPECT_EQ(CountRunOfChar("D.M.YY", 'Q'), 0);
}

TEST(MonthNames, AbbreviationsAndMonthYearTexts) {
  EXPECT_EQ(GetMonthAbbr(1), "STY");
  EXPECT_EQ(GetMonthAbbr(10), "PAŹ");
  EXPECT_EQ(GetMonthAbbrDot(12), "GRU.");
  EXPECT_EQ(GetMonthAbbrev(6), "CZE.");
  EXPECT_EQ(GetMonthAbbr(13), "");
  EXPECT_EQ(FormatMonthYear(2024, 1), "STY.2024");
  EXPECT_EQ(FormatMonthIndex(24288), "STY.2024");
  EXPECT_EQ(FormatMonthIndex(24297), "PAŹ.2024");
}

TEST(JetLiteral, IsTheQuotedIsoDateWhateverTheSettings) {
  ScopedDateFormat fmt(Polish());
  EXPECT_EQ(CDateToJetLiteral(CDate(2024, 12, 1)), "'2024-12-01'");
  EXPECT_EQ(PackedDateToJetLiteral(MakePackedDate(2024, 3, 7)), "'2024-03-07'");
  EXPECT_EQ(PackedDateToJetLiteral(0), "NULL");
  EXPECT_EQ(CDateToJetLiteral(CDate()), "NULL");
}

TEST(Clock, TodayIsARealDateOfTheCurrentMonth) {
  const CDate today = GetToday();
  ASSERT_FALSE(today.IsNull());
  EXPECT_GE(today.year(), 2024);
  EXPECT_EQ(DayOfTodayInMonth(today.month()), today.day());
  EXPECT_EQ(DayOfTodayInMonth(today.month() % 12 + 1), 0);
  // Universal and local time differ by at most a day.
  EXPECT_LE(std::abs(GetCurrentMonth().MonthsSince(today)), 1);
}
