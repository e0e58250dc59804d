// The tables of PIT-36 (27) and (28): the variant of a year and the
// numbering of both variants; section H and the bad-debt block of (28); the
// scales of 2019 and 2020.
#include <gtest/gtest.h>

#include "ownertax/tests/attachtest.h"
#include "ownertax/taxscale.h"
#include "pit36/edition27/section27.h"
#include "pit36/edition27/variants27.h"

namespace ed27_test {

using attachtest::A;
using PIT36_27::Positions;

TEST(Pit36Edition27, VariantByYear) {
  const std::pair<int, int> cases[] = {{2018, 0}, {2019, 0}, {2020, 1}, {2021, 2}};
  for (const auto& [year, variant] : cases) EXPECT_EQ(PIT36_27::VariantOfYear(year), variant) << year;
  EXPECT_EQ(PIT36_27::kVariants[0].firstPosition, 58);
  EXPECT_EQ(PIT36_27::kVariants[1].firstPosition, 62);
}

TEST(Pit36Edition27, NumberingOfBothVariants) {
  // (main page, person, control) -> (27), (28)
  struct Case {
    bool main;
    int person, control, v27, v28;
  } cases[] = {
      {false, 0, 7206, 59, 63},  {false, 1, 7206, 60, 64},  {false, 0, 7030, 63, 67},  {false, 1, 7030, 120, 124},
      {false, 0, 7090, 119, 123}, {false, 1, 7090, 176, 180}, {false, 0, 7105, 190, 194}, {false, 1, 7202, 201, 205},
      {false, 0, 6991, 242, 274}, {false, 0, 7003, 272, 304}, {false, 1, 7016, 345, 377}, {false, 1, 7028, 438, 470},
      {true, 0, 7109, 202, 206},  {true, 0, 7132, 220, 224},  {true, 0, 7137, 221, 253},  {true, 0, 7257, 364, 396},
      {true, 0, 2535, 441, 473},  {true, 0, 7210, 0, 225},    {true, 0, 7237, 0, 252},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Positions(0).PositionOf(c.main, c.person, c.control), c.v27) << c.control;
    EXPECT_EQ(Positions(1).PositionOf(c.main, c.person, c.control), c.v28) << c.control;
  }
  // Every number is carried by one control only.
  for (int v = 0; v < 2; ++v) EXPECT_EQ(Positions(v).ControlCount(), Positions(v).All().size()) << v;
}

TEST(Pit36Edition27, BusinessLossAgainstLostDeductions) {
  struct Case {
    const char *loss, *lost;
    int variant;
    const char *decrease, *left, *increase;
  } cases[] = {
      {"1000", "1500", 0, "1000", "0", "500"},  // more lost than the loss: the base grows
      {"1000", "400", 1, "400", "600", "0"},
      {"1000", "0", 0, "0", "0", "0"},  // nothing lost: (27) shows no loss left
      {"1000", "0", 1, "0", "1000", "0"},  // (28) the whole loss
  };
  for (const Case& c : cases) {
    const auto r = PIT36_27::SplitBusinessLoss(A(c.loss), A(c.lost), c.variant);
    EXPECT_EQ(r.decrease, A(c.decrease)) << c.loss << " " << c.lost << " " << c.variant;
    EXPECT_EQ(r.left, A(c.left)) << c.loss << " " << c.lost << " " << c.variant;
    EXPECT_EQ(r.baseIncrease, A(c.increase)) << c.loss << " " << c.lost << " " << c.variant;
  }
}

// A person's PIT/WZ totals in the page's order.
PIT36_27::WzSums W(const char* a, const char* b, const char* c, const char* d) { return {A(a), A(b), A(c), A(d)}; }

TEST(Pit36Edition27, BadDebtBlockOf28) {
  struct Case {
    const char* name;
    const char *income, *loss0, *loss1;
    PIT36_27::WzSums taxpayer, spouse;
    int persons;
    // control -> amount
    std::vector<std::pair<int, const char*>> expected;
  } cases[] = {
      {"receivables capped at the income", "1000", "0", "0", W("1500", "0", "0", "300"), {}, 1,
       {{7211, "1000"}, {7213, "500"}, {7225, "0"}, {7227, "300"}, {7231, "1000"}, {7233, "0"},
        {7235, "0"}, {7236, "0"}, {7137, "0"}}},
      {"a person with a loss", "5000", "2000", "0", W("100", "500", "50", "20"), {}, 1,
       {{7211, "0"}, {7215, "100"}, {7219, "500"}, {7223, "50"}, {7229, "20"}, {7231, "120"}, {7233, "550"},
        {7235, "5000"}, {7236, "1570"}, {7137, "5000"}}},
      {"increases above the loss, no income", "-50", "100", "0", W("0", "300", "0", "0"), {}, 1,
       {{7219, "300"}, {7235, "200"}, {7236, "0"}}},
      // The decreases lower the base; they are no loss of a person without one.
      {"decreases above increases", "10000", "0", "0", W("3000", "0", "1000", "0"), {}, 1,
       {{7211, "3000"}, {7221, "1000"}, {7231, "3000"}, {7233, "1000"}, {7235, "8000"}, {7236, "0"},
        {7137, "8000"}}},
      {"joint: the spouse capped at what is left", "1000", "0", "0",
       W("600", "0", "0", "0"), W("600", "0", "0", "0"), 2,
       {{7211, "600"}, {7212, "400"}, {7214, "200"}, {7235, "0"}, {7237, "0"}}},
      {"single: the spouse's lists not counted", "1000", "0", "0",
       {}, W("600", "600", "0", "0"), 1,
       {{7212, "0"}, {7218, "0"}, {7235, "1000"}}},
  };
  for (const Case& c : cases) {
    pit36::Values m;
    m[7210] = A(c.income);
    m[7129] = A(c.loss0);
    m[7130] = A(c.loss1);
    const PIT36_27::WzSums sums[2] = {c.taxpayer, c.spouse};
    PIT36_27::RecalcBadDebtBlock(m, sums, c.persons);
    for (const auto& [control, amount] : c.expected) EXPECT_EQ(m.Get(control), A(amount)) << c.name << " " << control;
  }
}

TEST(Pit36Edition27, ScalesOf2019And2020) {
  struct Case {
    int year;
    const char *income, *tax;
  } cases[] = {
      {2019, "8000", "0"},         {2019, "10000", "703.68"},   {2019, "85528", "14632.92"},
      {2019, "127000", "28452.26"}, {2020, "10000", "673.95"},  {2020, "85528", "14014.64"},
      {2020, "127000", "27810.80"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TaxByScale(c.year, 12, A(c.income), true, true), A(c.tax)) << c.year << " " << c.income;
}

}  // namespace ed27_test
