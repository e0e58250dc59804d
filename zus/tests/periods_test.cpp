/*
 * Covers the checks and the storage of contribution-free periods and of contribution holidays.
 * Plain tests feed tables of values to the checking functions, while fixture tests store through
 * the Save functions and read back through Load or Get. Person 0 stands for the owner, another
 * number for the aso row with that id. Saving replaces what was stored for the person or the year,
 * and errors are provoked by a broken key or a dropped table, after which the messages shown are
 * counted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/pool/dbpool.h"
#include "ownertax/tests/ownertaxtest.h"
#include "zus/holidays/holidays.h"
#include "zus/periods/freeperiods.h"

namespace {

using ownertaxdata::MakeOwner;

class ZusPeriodsTest : public OwnerTaxTest {
 protected:
  // Works on the owner's own database, where aso lives; obs and holidays are reached through Run
  // instead. dbFailOnError turns a failing statement into an error instead of letting it pass
  // unnoticed.
  void OwnerDb(const std::string& sql) {
    DbRef ref;
    OpenOwnerDatabase(ref, owner);
    ref.GetDatabase()->Execute(sql, platform::dao::dbFailOnError);
  }

  std::int32_t owner = MakeOwner("Lewandowski", "Tomasz");
};

ZusFreePeriod Period(int m1, int d1, int m2, int d2, const char* typ = "313", const char* comment = "") {
  return {MakePackedDate(2024, m1, d1), MakePackedDate(2024, m2, d2), typ, comment};
}

// The result is the index of the later period of the clashing pair, or -1. Both end days belong to
// a period: 1-10 and 11-20 March do not clash, while 1-10 and 10-20 March share the 10th and give
// 1. The lists are in order of start day.
TEST(FreePeriods, OverlapsAreFoundBetweenNeighbours) {
  struct Case {
    const char* what;
    std::vector<ZusFreePeriod> periods;
    int overlap;
  } cases[] = {
      {"none", {}, -1},
      {"1-10 and 11-20 March", {Period(3, 1, 3, 10), Period(3, 11, 3, 20)}, -1},
      {"1-10 and 10-20 March", {Period(3, 1, 3, 10), Period(3, 10, 3, 20)}, 1},
      {"one inside another", {Period(1, 1, 5, 31), Period(2, 1, 2, 28), Period(7, 1, 7, 2)}, 1},
      {"the third", {Period(1, 1, 1, 1), Period(1, 2, 1, 9), Period(1, 9, 1, 20)}, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(FindOverlappingFreePeriod(c.periods), c.overlap) << c.what;
}

// field names the faulty input: 0 the start, 1 the end, 2 the type, -1 none. Dates come before the
// type, so the case with end 0 and type "31" breaks two rules but gets the date message. A
// reversed pair points at the start.
TEST(FreePeriods, TheDialogChecksInItsOrder) {
  struct Case {
    ZusFreePeriod period;
    const char* message;
    int field;
  } cases[] = {
      {Period(3, 1, 3, 1), "", -1},  // one day
      {{0, MakePackedDate(2024, 3, 1), "313", ""}, "Niepoprawna data", 0},
      {{MakePackedDate(2024, 2, 30), MakePackedDate(2024, 3, 1), "313", ""}, "Niepoprawna data", 0},
      {{MakePackedDate(2024, 3, 1), 0, "31", ""}, "Niepoprawna data", 1},
      {Period(3, 2, 3, 1), "Data końcowa nie może poprzedzać początkowej", 0},
      {Period(3, 1, 3, 9, "31"), "Trzeba podać 3-cyfrowy kod rodzaju", 2},
      {Period(3, 1, 3, 9, "3133"), "Trzeba podać 3-cyfrowy kod rodzaju", 2},
  };
  for (const Case& c : cases) {
    const FreePeriodCheck check = CheckFreePeriod(c.period);
    EXPECT_EQ(check.message, c.message) << c.message;
    EXPECT_EQ(check.field, c.field) << c.message;
  }
}

TEST_F(ZusPeriodsTest, PeriodsRoundTripUncappedForOwnersAndCooperatingPersons) {
  OwnerDb("INSERT INTO aso (id, nazwisko, imie1) VALUES (4, 'Lewandowska', 'Ewa')");
  for (const std::int32_t person : {0, 4}) {
    // More than a new list may hold: every row is read back, so storing the
    // list deletes none unseen.
    std::vector<ZusFreePeriod> many;
    for (int i = 0; i < 300; ++i) {
      // Gives rising, distinct days: i = 0 is 1 January 2000, i = 13 is 1 February 2001, i = 299
      // is 1 December 2024. They must differ, because a person's periods may not share a start
      // day.
      const PackedDate day = MakePackedDate(2000 + i / 12, i % 12 + 1, 1);
      many.push_back({day, day + 4, "313", "Okres " + std::to_string(i)});
    }
    many[0].comment = std::string(60, 'x');
    many[1].comment = "Urlop wychowawczy – żłobek";
    ASSERT_TRUE(SaveZusFreePeriods(owner, person, many));
    std::vector<ZusFreePeriod> read;
    ASSERT_TRUE(LoadZusFreePeriods(owner, person, read));
    // Comparing whole lists covers the order too, so the rows have to come back by rising start
    // day.
    EXPECT_EQ(read, many) << person;
    // Deleting every period deletes every row.
    ASSERT_TRUE(SaveZusFreePeriods(owner, person, {}));
    ASSERT_TRUE(LoadZusFreePeriods(owner, person, read));
    EXPECT_TRUE(read.empty()) << person;
  }
  // The owner's periods stay apart from his cooperating person's.
  ASSERT_TRUE(SaveZusFreePeriods(owner, 4, {Period(3, 1, 3, 10)}));
  std::vector<ZusFreePeriod> read;
  ASSERT_TRUE(LoadZusFreePeriods(owner, 0, read));
  EXPECT_TRUE(read.empty());
  // Deleting the person deletes his periods.
  OwnerDb("DELETE FROM aso WHERE id = 4");
  // A person who is gone is no error: the load succeeds with an empty list.
  ASSERT_TRUE(LoadZusFreePeriods(owner, 4, read));
  EXPECT_TRUE(read.empty());
}

TEST_F(ZusPeriodsTest, AFailedStoreChangesNothing) {
  ASSERT_TRUE(SaveZusFreePeriods(owner, 0, {Period(3, 1, 3, 10), Period(4, 1, 4, 10)}));
  // Two periods from the same day break the key half-way through the store.
  EXPECT_FALSE(SaveZusFreePeriods(owner, 0, {Period(5, 1, 5, 10), Period(5, 1, 5, 12)}));
  EXPECT_EQ(answers.asked().size(), 1u);
  std::vector<ZusFreePeriod> read;
  ASSERT_TRUE(LoadZusFreePeriods(owner, 0, read));
  // The old pair is there in full, so neither the removal of the old rows nor the first new row
  // has survived the failure.
  EXPECT_EQ(read, (std::vector<ZusFreePeriod>{Period(3, 1, 3, 10), Period(4, 1, 4, 10)}));
  // Without the table the load has to return false, which tells a failure apart from having no
  // periods.
  Run("DROP TABLE obs");
  EXPECT_FALSE(LoadZusFreePeriods(owner, 0, read));
  EXPECT_EQ(answers.asked().size(), 2u);
}

TEST(ContributionHolidays, CodeProposalsAndChecks) {
  // The first three characters are kept and a 4 is added: 059000 gives 0594. An empty title falls
  // back to 0514.
  const std::pair<const char*, const char*> proposals[] = {
      {"0570", "0574"}, {"059000", "0594"}, {"0510", "0514"}, {"", "0514"}};
  for (const auto& [title, code] : proposals) EXPECT_EQ(ProposeHolidayCode(title), code) << title;

  // Month 0 with an empty code means no holiday and passes, while -1 means that no month was
  // picked. The limit falls between November and December 2024.
  struct Case {
    int year;
    HolidayRow row;
    const char* message;
  } cases[] = {
      {2024, {12, "0514", false}, ""},
      {2024, {11, "0514", false}, "Z wakacji składkowych nie można było korzystać przed grudniem 2024 r."},
      {2025, {1, "0574", true}, ""},
      {2025, {0, "", false}, ""},
      {2025, {-1, "0514", false}, "Trzeba wybrać miesiąc"},
      {2025, {6, "051", false}, "Nieprawidłowy kod"},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckHolidayRow(c.year, c.row), c.message) << c.year << "/" << c.row.month;
}

TEST_F(ZusPeriodsTest, OneHolidayMonthAYear) {
  // The start values differ from the expected ones, to show that the lookup clears both outputs
  // when it finds nothing. It returns 1 for a holiday, -1 for none and 0 for a database error.
  std::string code = "x";
  bool noChorob = true;
  EXPECT_EQ(GetContributionHoliday(owner, 2025, 3, code, noChorob), -1);
  EXPECT_EQ(code, "");
  EXPECT_FALSE(noChorob);
  ASSERT_TRUE(SaveHolidayRow(owner, 2025, {3, "0514", false}));
  ASSERT_TRUE(SaveHolidayRow(owner, 2025, {5, "0574", true}));  // the second overwrites the first
  EXPECT_EQ(GetContributionHoliday(owner, 2025, 3, code, noChorob), -1);
  EXPECT_EQ(code, "");
  EXPECT_EQ(GetContributionHoliday(owner, 2025, 5, code, noChorob), 1);
  EXPECT_EQ(code, "0574");
  EXPECT_TRUE(noChorob);
  EXPECT_EQ(GetContributionHoliday(owner, 2026, 5, code, noChorob), -1);
  // Month 0 removes the year's row. Loading afterwards still succeeds and gives a default row.
  ASSERT_TRUE(SaveHolidayRow(owner, 2025, {0, "", false}));
  HolidayRow row;
  ASSERT_TRUE(LoadHolidayRow(owner, 2025, row));
  EXPECT_EQ(row, HolidayRow());
  ASSERT_TRUE(SaveHolidayRow(owner, 2025, {0, "", false}));  // nothing to delete

  // A row from elsewhere with month 13 is no holiday.
  Run("INSERT INTO holidays (wsl_id, yr, mth, code) VALUES (" + std::to_string(owner) + ", 2027, 13, '0514')");
  // The lookup asks for month 13 itself, so a bare comparison with the stored month would match;
  // the answer still has to be -1.
  EXPECT_EQ(GetContributionHoliday(owner, 2027, 13, code, noChorob), -1);
  ASSERT_TRUE(LoadHolidayRow(owner, 2027, row));
  EXPECT_EQ(row.month, 0);

  Run("DROP TABLE holidays");
  EXPECT_EQ(GetContributionHoliday(owner, 2025, 5, code, noChorob), 0);
  EXPECT_FALSE(SaveHolidayRow(owner, 2025, {5, "0574", true}));
  // One message for the lookup and one for the save, so the -1 answers above showed none.
  EXPECT_EQ(answers.asked().size(), 2u);
}

}  // namespace
