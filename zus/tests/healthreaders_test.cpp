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

CAmount Zl(double v) { return ownertaxdata::Zl(v); }

class HealthReadersTest : public OwnerTaxTest {
 protected:
  void Owner(const std::string& sql) {
    DbRef ref;
    OpenOwnerDatabase(ref, owner);
    ref.GetDatabase()->Execute(sql, platform::dao::dbFailOnError);
  }
  // A row of a health table: whole-number and flag columns, then amounts.
  void Row(const char* table, std::initializer_list<std::pair<const char*, int>> numbers,
           std::initializer_list<std::pair<const char*, double>> amounts) {
    WriteHealthRow(owner, table, numbers, amounts);
  }

  std::int32_t owner = MakeOwner("Zielińska", "Maria");
};

TEST(LumpSumHealthBasis, TakesThePercentageOfTheRevenueBand) {
  const CAmount pay = Zl(8549.18);
  struct Case {
    double revenue;
    int percent;
    double basis;
    double contrib;
  } cases[] = {
      {0.00, 6000, 5129.51, 461.66},        {60000.00, 6000, 5129.51, 461.66},
      {60000.01, 10000, 8549.18, 769.43},   {300000.00, 10000, 8549.18, 769.43},
      {300000.01, 18000, 15388.52, 1384.97}, {-1500.00, 6000, 5129.51, 461.66},
  };
  for (const Case& c : cases) {
    const LumpSumHealth h = LumpSumHealthBasis(2025, Zl(c.revenue), pay);
    EXPECT_EQ(h.percent.GetValue(), c.percent) << c.revenue;
    EXPECT_EQ(h.basis, Zl(c.basis)) << c.revenue;
    EXPECT_EQ(h.contrib, Zl(c.contrib)) << c.revenue;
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
    double revenue, basis, contrib;
  } const cases[] = {{50000, 5537.18, 498.35}, {100000, 9228.64, 830.58}, {400000, 16611.55, 1495.04}};
  for (const Case& c : cases) {
    const LumpSumHealth h = LumpSumHealthBasis(2026, Zl(c.revenue), pay);
    EXPECT_EQ(h.basis, Zl(c.basis)) << c.revenue;
    EXPECT_EQ(h.contrib, Zl(c.contrib)) << c.revenue;
  }
  EXPECT_TRUE(answers.asked().empty());
}

TEST_F(HealthReadersTest, LumpSumYearAndMonthsComeFromTheYearsRow) {
  CAmount due, annual;
  ASSERT_TRUE(GetLumpSumHealthContrib(owner, 2024, due, annual));
  EXPECT_EQ(due, CAmount());
  EXPECT_EQ(annual, CAmount());

  Row("zdr_ppe", {{"yr", 2023}, {"prev", 0}, {"active3", 1}, {"active4", 1}, {"sw2022", 0}},
      {{"income4", 70000}, {"basis4", 7767.85}, {"contrib4", 699.11}, {"income0", 50000}, {"basis0", 4660.71},
       {"contrib0", 419.46}, {"a_net", 95000}, {"a_basis", 93214.20}, {"a_contrib", 8389.28}, {"due", 8000}});
  Row("zdr_ppe", {{"yr", 2024}, {"prev", 1}, {"active4", 1}, {"active5", 1}},
      {{"income0", 95000}, {"basis0", 7767.85}, {"contrib0", 699.11}, {"income5", 1}, {"basis5", 2},
       {"contrib5", 3}, {"a_contrib", 9000}, {"due", 8500}});
  ASSERT_TRUE(GetLumpSumHealthContrib(owner, 2023, due, annual));
  EXPECT_EQ(due, Zl(8000.00));
  EXPECT_EQ(annual, Zl(8389.28));

  struct Case {
    int year, month;
    bool found, prev;
    double income, basis, contrib;
    int annualOf;  // the year whose settlement April reads, 0 none
  } cases[] = {
      {2023, 4, true, false, 70000, 7767.85, 699.11, 0},  // no 2022 row
      {2023, 5, false, false, 0, 0, 0, 0},
      {2024, 5, true, true, 95000, 7767.85, 699.11, 0},  // the previous-year choice
      {2024, 4, true, true, 95000, 7767.85, 699.11, 2023},
      {2025, 4, false, false, 0, 0, 0, 2024},
  };
  for (const Case& c : cases) {
    bool found = true;
    MonthHealth m;
    ZusAnnualHealth a;
    a.linear = true;  // preset by the caller, kept
    ASSERT_TRUE(GetLumpHealthContribForMonth(owner, c.year, c.month, found, m, a));
    EXPECT_EQ(found, c.found) << c.year << "/" << c.month;
    EXPECT_EQ(m.flag, c.prev) << c.year << "/" << c.month;
    EXPECT_EQ(m.income, Zl(c.income)) << c.year << "/" << c.month;
    EXPECT_EQ(m.basis, Zl(c.basis)) << c.year << "/" << c.month;
    EXPECT_EQ(m.contrib, Zl(c.contrib)) << c.year << "/" << c.month;
    ZusAnnualHealth expected;
    expected.linear = true;
    if (c.annualOf == 2023) {
      expected.income = Zl(95000);
      expected.base = Zl(93214.20);
      expected.due = Zl(8389.28);
      expected.paid = Zl(8000.00);
    } else if (c.annualOf == 2024) {
      expected.due = Zl(9000);
      expected.paid = Zl(8500);
    }
    EXPECT_EQ(a, expected) << c.year << "/" << c.month;
  }
}

TEST_F(HealthReadersTest, ScaleAndLinearMonthsRunFromFebruaryToJanuary) {
  Row("zdr_pit", {{"yr", 2023}, {"linear", 1}, {"linear13", 0}, {"active2", 1}, {"active13", 1}},
      {{"net2", 5000}, {"basis2", 5000}, {"contrib2", 245}, {"net13", 8000}, {"basis13", 8000}, {"contrib13", 720},
       {"a_net", 90000}, {"a_basis", 90000}, {"a_contrib", 4410}});
  Row("zdr_pit", {{"yr", 2024}, {"linear", 0}, {"active4", 1}},
      {{"net4", 3000}, {"basis4", 3490.50}, {"contrib4", 314.15}});
  CAmount monthly, annual;
  ASSERT_TRUE(GetLinearHealthContrib(owner, 2023, monthly, annual));
  EXPECT_EQ(monthly, Zl(965));
  EXPECT_EQ(annual, Zl(4410));
  // A year under the scale is not a linear year.
  ASSERT_TRUE(GetLinearHealthContrib(owner, 2024, monthly, annual));
  EXPECT_EQ(monthly, CAmount());
  EXPECT_EQ(annual, CAmount());

  struct Case {
    int year, month;
    bool found, linear;
    double contrib;
  } cases[] = {
      {2023, 2, true, true, 245},
      {2024, 1, true, false, 720},  // January: month 13 of 2023, linear13
      {2023, 3, false, false, 0},
      {2024, 4, true, false, 314.15},
  };
  for (const Case& c : cases) {
    bool found = false;
    MonthHealth m;
    ZusAnnualHealth a;
    ASSERT_TRUE(GetHealthContribForMonth(owner, c.year, c.month, found, m, a));
    EXPECT_EQ(found, c.found) << c.year << "/" << c.month;
    EXPECT_EQ(m.flag, c.linear) << c.year << "/" << c.month;
    EXPECT_EQ(m.contrib, Zl(c.contrib)) << c.year << "/" << c.month;
    if (c.month == 4 && c.year == 2024) {
      EXPECT_TRUE(a.linear);
      EXPECT_EQ(a.due, Zl(4410));
      EXPECT_EQ(a.paid, Zl(965));
      EXPECT_EQ(a.income, Zl(90000));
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
