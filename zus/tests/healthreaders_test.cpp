#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "base/msgbox/msgbox_answers.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbpool.h"
#include "ownertax/tests/ownertaxtest.h"
#include "zus/health/averagewage.h"
#include "zus/health/healthreaders.h"
#include "zus/tests/dratest.h"

namespace {

using ownertaxdata::MakeOwner;

class HealthReadersTest : public OwnerTaxTest {
 protected:
  void Owner(const std::string& sql) {
    DbRef ref;
    OpenOwnerDatabase(ref, owner);
    ref.GetDatabase()->Execute(sql, platform::dao::dbFailOnError);
  }
  // A row of a health table: whole-number and flag columns, then amounts.
  void Row(const char* table, std::initializer_list<std::pair<const char*, int>> numbers,
           std::initializer_list<std::pair<const char*, CAmount>> amounts) {
    WriteHealthRow(owner, table, numbers, amounts);
  }

  std::int32_t owner = MakeOwner("Zielińska", "Maria");
};

TEST(LumpSumHealthBasis, TakesThePercentageOfTheRevenueBand) {
  const CAmount pay = Zloty(8549, 18);
  struct Case {
    CAmount revenue;
    int percent;
    CAmount basis;
    CAmount contrib;
  } cases[] = {
      {Zloty(0), 6000, Zloty(5129, 51), Zloty(461, 66)},        {Zloty(60000), 6000, Zloty(5129, 51), Zloty(461, 66)},
      {Zloty(60000, 1), 10000, Zloty(8549, 18), Zloty(769, 43)},   {Zloty(300000), 10000, Zloty(8549, 18), Zloty(769, 43)},
      {Zloty(300000, 1), 18000, Zloty(15388, 52), Zloty(1384, 97)}, {Zloty(-1500), 6000, Zloty(5129, 51), Zloty(461, 66)},
  };
  for (const Case& c : cases) {
    const LumpSumHealth h = LumpSumHealthBasis(2025, c.revenue, pay);
    EXPECT_EQ(h.percent.GetValue(), c.percent) << c.revenue;
    EXPECT_EQ(h.basis, c.basis) << c.revenue;
    EXPECT_EQ(h.contrib, c.contrib) << c.revenue;
  }
}

// The bands of 2026 from the fourth quarter of 2025, 9 228,64 zł (the
// President of GUS's announcement of 22 January 2026), with no server asked:
// 60 % 5 537,18 and 9 % 498,35; 100 % 830,58; 180 % 16 611,55 and 1 495,04.
TEST(LumpSumHealthBasis, TheBandsOf2026ComeFromTheLastQuarterOf2025) {
  ScopedMsgBoxAnswers answers;
  bool known = false;
  const CAmount pay = GetAverageWageQ4(2025, known);
  ASSERT_TRUE(known);
  struct Case {
    CAmount revenue, basis, contrib;
  } const cases[] = {{Zloty(50000), Zloty(5537, 18), Zloty(498, 35)}, {Zloty(100000), Zloty(9228, 64), Zloty(830, 58)}, {Zloty(400000), Zloty(16611, 55), Zloty(1495, 4)}};
  for (const Case& c : cases) {
    const LumpSumHealth h = LumpSumHealthBasis(2026, c.revenue, pay);
    EXPECT_EQ(h.basis, c.basis) << c.revenue;
    EXPECT_EQ(h.contrib, c.contrib) << c.revenue;
  }
  EXPECT_TRUE(answers.asked().empty());
}

TEST_F(HealthReadersTest, LumpSumYearAndMonthsComeFromTheYearsRow) {
  CAmount due, annual;
  ASSERT_TRUE(GetLumpSumHealthContrib(owner, 2024, due, annual));
  EXPECT_EQ(due, CAmount());
  EXPECT_EQ(annual, CAmount());

  Row("zdr_ppe", {{"yr", 2023}, {"prev", 0}, {"active3", 1}, {"active4", 1}, {"sw2022", 0}},
      {{"income4", Zloty(70000)}, {"basis4", Zloty(7767, 85)}, {"contrib4", Zloty(699, 11)}, {"income0", Zloty(50000)}, {"basis0", Zloty(4660, 71)},
       {"contrib0", Zloty(419, 46)}, {"a_net", Zloty(95000)}, {"a_basis", Zloty(93214, 20)}, {"a_contrib", Zloty(8389, 28)}, {"due", Zloty(8000)}});
  Row("zdr_ppe", {{"yr", 2024}, {"prev", 1}, {"active4", 1}, {"active5", 1}},
      {{"income0", Zloty(95000)}, {"basis0", Zloty(7767, 85)}, {"contrib0", Zloty(699, 11)}, {"income5", Zloty(1)}, {"basis5", Zloty(2)},
       {"contrib5", Zloty(3)}, {"a_contrib", Zloty(9000)}, {"due", Zloty(8500)}});
  ASSERT_TRUE(GetLumpSumHealthContrib(owner, 2023, due, annual));
  EXPECT_EQ(due, Zloty(8000));
  EXPECT_EQ(annual, Zloty(8389, 28));

  struct Case {
    int year, month;
    bool found, prev;
    CAmount income, basis, contrib;
    int annualOf;  // the year whose settlement April reads, 0 none
  } cases[] = {
      {2023, 4, true, false, Zloty(70000), Zloty(7767, 85), Zloty(699, 11), 0},  // no 2022 row
      {2023, 5, false, false, Zloty(0), Zloty(0), Zloty(0), 0},
      {2024, 5, true, true, Zloty(95000), Zloty(7767, 85), Zloty(699, 11), 0},  // the previous-year choice
      {2024, 4, true, true, Zloty(95000), Zloty(7767, 85), Zloty(699, 11), 2023},
      {2025, 4, false, false, Zloty(0), Zloty(0), Zloty(0), 2024},
  };
  for (const Case& c : cases) {
    bool found = true;
    MonthHealth m;
    ZusAnnualHealth a;
    a.linear = true;  // preset by the caller, kept
    ASSERT_TRUE(GetLumpHealthContribForMonth(owner, c.year, c.month, found, m, a));
    EXPECT_EQ(found, c.found) << c.year << "/" << c.month;
    EXPECT_EQ(m.flag, c.prev) << c.year << "/" << c.month;
    EXPECT_EQ(m.income, c.income) << c.year << "/" << c.month;
    EXPECT_EQ(m.basis, c.basis) << c.year << "/" << c.month;
    EXPECT_EQ(m.contrib, c.contrib) << c.year << "/" << c.month;
    ZusAnnualHealth expected;
    expected.linear = true;
    if (c.annualOf == 2023) {
      expected.income = Zloty(95000);
      expected.base = Zloty(93214, 20);
      expected.due = Zloty(8389, 28);
      expected.paid = Zloty(8000);
    } else if (c.annualOf == 2024) {
      expected.due = Zloty(9000);
      expected.paid = Zloty(8500);
    }
    EXPECT_EQ(a, expected) << c.year << "/" << c.month;
  }
}

TEST_F(HealthReadersTest, ScaleAndLinearMonthsRunFromFebruaryToJanuary) {
  Row("zdr_pit", {{"yr", 2023}, {"linear", 1}, {"linear13", 0}, {"active2", 1}, {"active13", 1}},
      {{"net2", Zloty(5000)}, {"basis2", Zloty(5000)}, {"contrib2", Zloty(245)}, {"net13", Zloty(8000)}, {"basis13", Zloty(8000)}, {"contrib13", Zloty(720)},
       {"a_net", Zloty(90000)}, {"a_basis", Zloty(90000)}, {"a_contrib", Zloty(4410)}});
  Row("zdr_pit", {{"yr", 2024}, {"linear", 0}, {"active4", 1}},
      {{"net4", Zloty(3000)}, {"basis4", Zloty(3490, 50)}, {"contrib4", Zloty(314, 15)}});
  CAmount monthly, annual;
  ASSERT_TRUE(GetLinearHealthContrib(owner, 2023, monthly, annual));
  EXPECT_EQ(monthly, Zloty(965));
  EXPECT_EQ(annual, Zloty(4410));
  // A year under the scale is not a linear year.
  ASSERT_TRUE(GetLinearHealthContrib(owner, 2024, monthly, annual));
  EXPECT_EQ(monthly, CAmount());
  EXPECT_EQ(annual, CAmount());

  struct Case {
    int year, month;
    bool found, linear;
    CAmount contrib;
  } cases[] = {
      {2023, 2, true, true, Zloty(245)},
      {2024, 1, true, false, Zloty(720)},  // January: month 13 of 2023, linear13
      {2023, 3, false, false, Zloty(0)},
      {2024, 4, true, false, Zloty(314, 15)},
  };
  for (const Case& c : cases) {
    bool found = false;
    MonthHealth m;
    ZusAnnualHealth a;
    ASSERT_TRUE(GetHealthContribForMonth(owner, c.year, c.month, found, m, a));
    EXPECT_EQ(found, c.found) << c.year << "/" << c.month;
    EXPECT_EQ(m.flag, c.linear) << c.year << "/" << c.month;
    EXPECT_EQ(m.contrib, c.contrib) << c.year << "/" << c.month;
    if (c.month == 4 && c.year == 2024) {
      EXPECT_TRUE(a.linear);
      EXPECT_EQ(a.due, Zloty(4410));
      EXPECT_EQ(a.paid, Zloty(965));
      EXPECT_EQ(a.income, Zloty(90000));
    } else {
      EXPECT_EQ(a, ZusAnnualHealth()) << c.year << "/" << c.month;
    }
  }
}

TEST_F(HealthReadersTest, ADatabaseErrorIsShownAndAnswersFalse) {
  Owner("DROP TABLE zdr_ppe");
  Owner("DROP TABLE zdr_pit");
  CAmount a, b;
  bool found = true;
  MonthHealth m;
  ZusAnnualHealth h;
  const struct {
    const char* what;
    bool (*call)(std::int32_t, CAmount&, CAmount&, bool&, MonthHealth&, ZusAnnualHealth&);
  } readers[] = {
      {"lump year", [](std::int32_t o, CAmount& x, CAmount& y, bool&, MonthHealth&, ZusAnnualHealth&) {
         return GetLumpSumHealthContrib(o, 2024, x, y);
       }},
      {"linear year", [](std::int32_t o, CAmount& x, CAmount& y, bool&, MonthHealth&, ZusAnnualHealth&) {
         return GetLinearHealthContrib(o, 2024, x, y);
       }},
      {"lump month", [](std::int32_t o, CAmount&, CAmount&, bool& f, MonthHealth& mm, ZusAnnualHealth& hh) {
         return GetLumpHealthContribForMonth(o, 2024, 4, f, mm, hh);
       }},
      {"scale month", [](std::int32_t o, CAmount&, CAmount&, bool& f, MonthHealth& mm, ZusAnnualHealth& hh) {
         return GetHealthContribForMonth(o, 2024, 4, f, mm, hh);
       }},
  };
  for (const auto& r : readers) {
    const std::size_t shown = answers.asked().size();
    EXPECT_FALSE(r.call(owner, a, b, found, m, h)) << r.what;
    EXPECT_EQ(answers.asked().size(), shown + 1) << r.what;
  }
}

}  // namespace
