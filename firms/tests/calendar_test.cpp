#include "firms/calendar.h"

#include <bit>
#include <filesystem>

#include "firms/tests/firmstest.h"

namespace {

std::uint32_t Days(std::initializer_list<int> days) {
  std::uint32_t mask = 0;
  for (int d : days) mask |= 1u << (d - 1);
  return mask;
}

TEST(DefaultCalendar, WeekendsAndStatutoryHolidays) {
  const Calendar c2025 = DefaultCalendar(2025);
  struct Case {
    int year, month;
    std::uint32_t off;
  } cases[] = {
      // 2025: New Year, Epiphany, weekends.
      {2025, 1, Days({1, 4, 5, 6, 11, 12, 18, 19, 25, 26})},
      // Easter 20-21 April.
      {2025, 4, Days({5, 6, 12, 13, 19, 20, 21, 26, 27})},
      // Labour Day, Constitution Day (a Saturday).
      {2025, 5, Days({1, 3, 4, 10, 11, 17, 18, 24, 25, 31})},
      // Corpus Christi 19 June, Pentecost 8 June (a Sunday).
      {2025, 6, Days({1, 7, 8, 14, 15, 19, 21, 22, 28, 29})},
      // Christmas Eve is a holiday from 2025.
      {2025, 12, Days({6, 7, 13, 14, 20, 21, 24, 25, 26, 27, 28})},
      {2024, 12, Days({1, 7, 8, 14, 15, 21, 22, 25, 26, 28, 29})},
      // No Epiphany before 2011.
      {2010, 1, Days({1, 2, 3, 9, 10, 16, 17, 23, 24, 30, 31})},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DefaultCalendar(c.year).masks[c.month - 1], c.off) << c.year << "-" << c.month;
  EXPECT_EQ(c2025.WorkdayMask(2), 0x0FFFFFFFu & ~Days({1, 2, 8, 9, 15, 16, 22, 23}));
}

TEST(DefaultCalendar, AHolidayOnASaturdayLowersTheNormByADay) {
  struct Case {
    int year, month;
    int workdays, norm;
    std::uint32_t saturdays;
  } cases[] = {
      // 24 (Thursday), 25 and 26 December (a Saturday): 23 weekdays, 160 hours.
      {2026, 12, 21, 20, Days({26})},
      // 15 August 2026 is a Saturday: 21 weekdays, 160 hours.
      {2026, 8, 21, 20, Days({15})},
      // 1 November 2025 a Saturday, 11 November a Tuesday: 144 hours.
      {2025, 11, 19, 18, Days({1})},
      // 3 May 2025 a Saturday, 1 May a Thursday: 160 hours.
      {2025, 5, 21, 20, Days({3})},
      // 1 January 2022 a Saturday, Epiphany a Thursday: 152 hours.
      {2022, 1, 20, 19, Days({1})},
      // December 2025: the three holidays on weekdays, none on a Saturday.
      {2025, 12, 20, 20, 0},
      // 3 May 2026 is a Sunday: no day less.
      {2026, 5, 20, 20, 0},
  };
  for (const Case& c : cases) {
    const Calendar cal = DefaultCalendar(c.year);
    EXPECT_EQ(std::popcount(cal.WorkdayMask(c.month)), c.workdays) << c.year << "-" << c.month;
    EXPECT_EQ(cal.NormDays(c.month), c.norm) << c.year << "-" << c.month;
    EXPECT_EQ(cal.SaturdayHolidayMask(c.month), c.saturdays) << c.year << "-" << c.month;
  }
  // A firm that gives 28 December 2026 back for the Saturday keeps 160 hours.
  Calendar given = DefaultCalendar(2026);
  given.masks[11] |= Days({28});
  EXPECT_EQ(given.NormDays(12), 20);
  EXPECT_EQ(given.SaturdayHolidayMask(12), 0u);
}

class CalendarTest : public FirmsDatabaseTest {
 protected:
  static Calendar Marked(int year, std::uint32_t januaryMask) {
    Calendar c;
    c.year = year;
    c.masks.fill(0);
    c.masks[0] = januaryMask;
    return c;
  }
};

TEST_F(CalendarTest, FirmCommonAndDefaultCalendarsAndAShortFile) {
  Run("INSERT INTO Firma (ID, NAZWA_SKROC) VALUES (5, 'Alfa')");
  Calendar read;
  ASSERT_EQ(ReadCalendarFile(5, 2024, read), kCalendarDefault);
  EXPECT_EQ(read.masks, DefaultCalendar(2024).masks);

  ASSERT_TRUE(Marked(2024, 0x11).Save(0));
  ASSERT_EQ(ReadCalendarFile(5, 2024, read), kCalendarFromFile);
  EXPECT_EQ(read.masks[0], 0x11u);
  ASSERT_TRUE(Marked(2024, 0x22).Save(5));
  ASSERT_EQ(ReadCalendarFile(5, 2024, read), kCalendarFromFile);
  EXPECT_EQ(read.masks[0], 0x22u);
  ASSERT_EQ(ReadCalendarFile(0, 2024, read), kCalendarFromFile);
  EXPECT_EQ(read.masks[0], 0x11u);
  EXPECT_EQ(kalder::testing::ReadFile(CalendarFilePath(5, 2024)).size(), 48u);

  ASSERT_TRUE(kalder::testing::WriteFile(CalendarFilePath(5, 2024), std::string(47, '\0')));
  EXPECT_EQ(ReadCalendarFile(5, 2024, read), 0);
  ASSERT_EQ(answers.asked().size(), 1u);
  EXPECT_NE(answers.lastText().find("jest uszkodzony"), std::string::npos);
}

TEST_F(CalendarTest, ChangedCommonDaysAreMergedIntoEveryFirmsOwnCalendar) {
  std::array<std::uint32_t, 12> oldMasks{}, newMasks{};
  oldMasks[0] = Days({1, 6});
  newMasks[0] = Days({1, 2});  // 2 January off, 6 January worked
  oldMasks[4] = newMasks[4] = Days({1, 3});
  ASSERT_TRUE(Marked(2025, Days({1, 2})).Save(2));     // already as the new common
  platform::win::CreateDirectories(GetFirmFolder(3));  // keeps the common calendar
  platform::win::CreateDirectories(GetFirmFolder(4));
  ASSERT_TRUE(kalder::testing::WriteFile(CalendarFilePath(4, 2025), std::string(20, '\x01')));
  Calendar firm1 = Marked(2025, Days({1, 6, 10}));  // 10 January: a day of the firm's own
  firm1.masks[4] = Days({3, 4});                    // a month the common calendar did not change
  ASSERT_TRUE(firm1.Save(1));

  EXPECT_EQ(MergeCommonCalendarIntoFirms(2025, oldMasks, newMasks), 1);

  Calendar read;
  ASSERT_EQ(ReadCalendarFile(1, 2025, read), kCalendarFromFile);
  EXPECT_EQ(read.masks[0], Days({1, 2, 10}));
  EXPECT_EQ(read.masks[4], Days({3, 4}));
  ASSERT_EQ(ReadCalendarFile(2, 2025, read), kCalendarFromFile);
  EXPECT_EQ(read.masks[0], Days({1, 2}));
  std::error_code ec;
  EXPECT_FALSE(std::filesystem::exists(CalendarFilePath(3, 2025), ec));
  EXPECT_EQ(kalder::testing::ReadFile(CalendarFilePath(4, 2025)), std::string(20, '\x01'));
  ASSERT_EQ(answers.asked().size(), 1u);
  EXPECT_NE(answers.lastText().find("jest uszkodzony"), std::string::npos);
}

}  // namespace
