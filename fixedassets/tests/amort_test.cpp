// The amortisation schedule of one asset, computed from inputs alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/amount/numberformat_scope.h"
#include "firms/suspensions.h"
#include "fixedassets/assets/amort.h"
#include "fixedassets/tests/fatest.h"

namespace amort_test {

using fa_test::D;

CRokItem Rate(int year, int rate, int coefficient = 100, std::uint16_t months = 4095) {
  CRokItem c;
  c.year = static_cast<std::int16_t>(year);
  c.rate = rate;
  c.coefficient = coefficient;
  c.months = months;
  return c;
}

CRokItem Fixed(int year, CAmount writeOff) {
  CRokItem c;
  c.year = static_cast<std::int16_t>(year);
  c.computed = false;
  c.fixedWriteOff = writeOff;
  return c;
}

// An asset accepted for use on a date with its value and conditions.
struct Plan {
  AmortInputs in;
  std::vector<CRokItem> conditions;
  std::vector<AmortImprovement> improvements;
  SuspensionList suspensions;
  bool degressive = false;
  PackedDate last = 0;

  Plan(PackedDate accepted, CAmount value) {
    in.accepted = accepted;
    in.initialValue = value;
  }
  CAmort& Run(CAmort& a) const {
    a.Reset();
    a.SetInputs(in);
    a.LoadYearConditions(conditions);
    a.SetImprovements(improvements);
    a.Compute(degressive, suspensions, last);
    return a;
  }
};

std::vector<CAmount> Months(const CAmort& a, int year, bool costs = false) {
  std::vector<CAmount> out;
  for (int m = 1; m <= 12; ++m) out.push_back(a.MonthWriteOff(year, m, costs));
  return out;
}

TEST(Amort, LinearScheduleEndsWhenTheValueIsWrittenOff) {
  Plan p(D(2023, 3, 15), Zloty(10000));
  p.conditions = {Rate(2023, 2000)};
  CAmort a;
  p.Run(a);
  EXPECT_EQ(a.FirstYear(), 2023);
  const std::vector<CAmount> y2023 = Months(a, 2023);
  for (int m = 0; m < 3; ++m) EXPECT_EQ(y2023[m], CAmount()) << m;
  for (int m = 3; m < 12; ++m) EXPECT_EQ(y2023[m], Zloty(166, 67)) << m;
  EXPECT_EQ(a.YearTotal(2023, false), Zloty(1500, 3));
  EXPECT_EQ(a.MonthWriteOff(2024, 11, false), Zloty(166, 67));
  EXPECT_EQ(a.MonthWriteOff(2024, 12, false), Zloty(166, 63));
  EXPECT_EQ(a.YearTotal(2024, false), Zloty(2000));
  // 2028 takes back what passes the value: the end falls in March.
  EXPECT_EQ(a.EndDate(), D(2028, 3, 31));
  EXPECT_EQ(a.MonthWriteOff(2028, 3, false), Zloty(166, 63));
  EXPECT_EQ(a.MonthWriteOff(2028, 4, false), CAmount());
  CAmount all;
  for (int y = 2023; y <= 2028; ++y) all += a.YearTotal(y, false);
  EXPECT_EQ(all, Zloty(10000));
  EXPECT_FALSE(a.ZeroRate());
  EXPECT_FALSE(a.Liquidated());
}

TEST(Amort, DegressiveTurnsLinearAndEndsOnTheLastDayOfFebruary) {
  Plan p(D(2020, 3, 15), Zloty(10000));
  p.conditions = {Rate(2020, 2000, 200)};
  p.degressive = true;
  CAmort a;
  p.Run(a);
  EXPECT_EQ(a.YearTotal(2020, false), Zloty(2999, 97));
  EXPECT_EQ(a.MonthWriteOff(2020, 4, false), Zloty(333, 33));
  EXPECT_EQ(a.YearTotal(2021, false), Zloty(2800, 1));
  EXPECT_EQ(a.MonthWriteOff(2021, 11, false), Zloty(233, 33));
  EXPECT_EQ(a.MonthWriteOff(2021, 12, false), Zloty(233, 38));
  EXPECT_EQ(a.YearTotal(2022, false), Zloty(2000));  // linear, without the coefficient
  EXPECT_EQ(a.MonthWriteOff(2024, 1, false), Zloty(166, 67));
  EXPECT_EQ(a.MonthWriteOff(2024, 2, false), Zloty(33, 35));
  EXPECT_EQ(a.MonthWriteOff(2024, 3, false), CAmount());
  EXPECT_EQ(a.EndDate(), D(2024, 2, 29));
}

TEST(Amort, ProductsAreExactWhereADoubleWouldLoseAGrosz) {
  // 1 001,25 zł at 14 % with 1,4: 140,175 x 1,4 = 196,245, rounded 196,25.
  Plan p(D(2022, 12, 1), Zloty(1001, 25));
  p.conditions = {Rate(2023, 1400, 140)};
  CAmort a;
  p.Run(a);
  EXPECT_EQ(a.YearTotal(2023, false), Zloty(196, 25));
  EXPECT_EQ(RateFromStored(0.14), 1400);
  EXPECT_EQ(CoefficientFromStored(1.4), 140);
}

struct SwitchCase {
  const char* name;
  int coefficient;
  CAmount y1997, y1998, y1999, y2000;
};

TEST(Amort, DegressiveSwitchIsDecidedAtTheEndOf1997And1998AndFrom2000AtTheStart) {
  const SwitchCase cases[] = {
      // 1997: 2 000 degressive equals the linear 2 000: linear from 1998.
      {"end of 1997", 100, Zloty(2000), Zloty(2000), Zloty(2000), Zloty(2000)},
      // 1998: 1 824 not above 2 000: linear (no coefficient) from 1999.
      {"end of 1998", 120, Zloty(2400), Zloty(1824), Zloty(2000), Zloty(2000)},
      // 1999 compares nothing: 1 470 stays; 2000 starts linear.
      {"none in 1999", 150, Zloty(3000), Zloty(2100), Zloty(1470), Zloty(2000)},
  };
  for (const SwitchCase& c : cases) {
    Plan p(D(1995, 6, 1), Zloty(8000));
    p.in.updatedValue1997 = Zloty(10000);
    p.conditions = {Rate(1997, 2000, c.coefficient)};
    p.degressive = true;
    CAmort a;
    p.Run(a);
    EXPECT_EQ(a.FirstYear(), 1997) << c.name;
    EXPECT_EQ(a.YearTotal(1997, false), c.y1997) << c.name;
    EXPECT_EQ(a.YearTotal(1998, false), c.y1998) << c.name;
    EXPECT_EQ(a.YearTotal(1999, false), c.y1999) << c.name;
    EXPECT_EQ(a.YearTotal(2000, false), c.y2000) << c.name;
  }
}

struct EndCase {
  const char* name;
  PackedDate accepted;
  CAmount value;
  CAmount prior;
  CAmount value1997, before1997;
  std::vector<CRokItem> conditions;
  PackedDate end;
  bool zeroRate, before1997Flag;
};

TEST(Amort, EndStatesOfTheSchedule) {
  const EndCase cases[] = {
      {"zero rate in 2030", D(2023, 3, 1), Zloty(100000), {}, {}, {},
       {Rate(2023, 500), Rate(2030, 0)}, D(2029, 12, 31), true, false},
      {"no conditions for the first year", D(2023, 3, 1), Zloty(1000), {}, {}, {},
       {Rate(2025, 2000)}, D(2022, 12, 31), true, false},
      {"prior write-offs equal the value", D(2023, 3, 1), Zloty(1000), Zloty(1000), {}, {},
       {Rate(2023, 2000)}, D(2023, 3, 1), false, false},
      {"written off before 1997", D(1995, 5, 1), Zloty(5000), {}, Zloty(6000), Zloty(6000),
       {Rate(1997, 2000)}, D(1996, 12, 31), false, true},
      {"past 2046", D(2020, 5, 1), Zloty(1000000), {}, {}, {}, {Rate(2020, 100)}, D(2047, 12, 31),
       false, false},
  };
  for (const EndCase& c : cases) {
    Plan p(c.accepted, c.value);
    p.in.priorWriteOffs = c.prior;
    p.in.updatedValue1997 = c.value1997;
    p.in.writeOffsBefore1997 = c.before1997;
    p.conditions = c.conditions;
    CAmort a;
    p.Run(a);
    EXPECT_EQ(a.EndDate(), c.end) << c.name;
    EXPECT_EQ(a.ZeroRate(), c.zeroRate) << c.name;
    EXPECT_EQ(a.WrittenOffBefore1997(), c.before1997Flag) << c.name;
  }
  // Past 2046 what is left is kept: 1 000 000 less 7 months of 2020 and 26
  // years of 10 000; of the cost part 7 months of 625,00 and years of
  // 11 x 625,00 + 625,03.
  Plan p(D(2020, 5, 1), Zloty(1000000));
  p.conditions = {Rate(2020, 100)};
  p.in.grant = Zloty(25);
  p.in.grantIsPercent = true;
  CAmort a;
  p.Run(a);
  EXPECT_EQ(a.Remaining(), Zloty(1000000 - 26 * 10000) - Zloty(5833, 31));
  EXPECT_EQ(a.RemainingCost(), Zloty(750000 - 4375) - Grosze(26 * 750003));
  // Stopping at a given last date leaves the end open.
  p.last = D(2030, 6, 30);
  p.Run(a);
  EXPECT_EQ(a.EndDate(), PackedDate{0});
  EXPECT_EQ(a.YearTotal(2031, false), CAmount());
}

TEST(Amort, AcceptanceInDecemberStartsInJanuary) {
  Plan p(D(2023, 12, 10), Zloty(12000));
  p.conditions = {Rate(2023, 1000)};
  CAmort a;
  p.Run(a);
  EXPECT_EQ(a.FirstYear(), 2024);
  EXPECT_EQ(a.MonthWriteOff(2024, 1, false), Zloty(100));
  EXPECT_EQ(a.YearTotal(2024, false), Zloty(1200));
  // The value table starts with the acceptance year.
  EXPECT_EQ(a.MonthValue(2023, 12), Zloty(12000));
  EXPECT_EQ(a.MonthValue(2023, 11), CAmount());
  EXPECT_EQ(a.MonthValue(2024, 1), Zloty(11900));
}

TEST(Amort, SeasonalUseSplitsTheYearOverItsMonths) {
  Plan p(D(2022, 12, 15), Zloty(12000));
  p.conditions = {Rate(2023, 1000, 100, 0x1F0)};  // May to September
  CAmort a;
  p.Run(a);
  const std::vector<CAmount> m = Months(a, 2023);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(m[i], i >= 4 && i <= 8 ? Zloty(240) : CAmount()) << i;
  EXPECT_EQ(a.MonthWriteOffText(2023, 1, false), "");
}

TEST(Amort, NonCostPartAsPercentageOrAmount) {
  ScopedNumberFormat numbers{ScopedNumberFormat::Polish()};
  struct Case {
    const char* name;
    bool percent;
    CAmount monthCost;
  };
  const Case cases[] = {
      {"25 %", true, Zloty(125)},            // 166.67 x 7 500 / 10 000 = 125.0025
      {"25 zł", false, Zloty(166, 25)},       // 166.67 x 9 975 / 10 000 = 166.2533
  };
  for (const Case& c : cases) {
    Plan p(D(2023, 3, 15), Zloty(10000));
    p.conditions = {Rate(2023, 2000)};
    p.in.grant = Zloty(25);
    p.in.grantIsPercent = c.percent;
    CAmort a;
    p.Run(a);
    EXPECT_FALSE(a.IsAllCost());
    EXPECT_EQ(a.MonthWriteOff(2023, 4, false), Zloty(166, 67)) << c.name;
    EXPECT_EQ(a.MonthWriteOff(2023, 4, true), c.monthCost) << c.name;
  }
}

// Art. 22g ust. 17 of the PIT act: a tax year's improvements raise the
// initial value only once their sum passes 10 000 zł (3 500 zł for an asset
// accepted before 2018), from the month after the one that passes it; the
// smaller ones are current costs. 60 000 zł at 20 % is 1 000 a month.
TEST(Amort, ImprovementsOfATaxYearRaiseTheValueOnlyPastTheLimit) {
  const struct {
    const char* name;
    PackedDate accepted;
    std::int32_t rate;
    std::vector<AmortImprovement> improvements;
    CAmount year2024;
    PackedDate raisedFrom;  // 0: a current cost
  } cases[] = {
      {"8 000 in July: a cost", D(2023, 12, 15), 2000, {{D(2024, 7, 10), Zloty(8000)}}, Zloty(12000), 0},
      {"10 000 in July: a cost", D(2023, 12, 15), 2000, {{D(2024, 7, 10), Zloty(10000)}}, Zloty(12000), 0},
      // 7 x 1 000 and from August 72 000 x 20 % / 12 = 1 200.
      {"12 000 in July", D(2023, 12, 15), 2000, {{D(2024, 7, 10), Zloty(12000)}}, Zloty(13000), D(2024, 7, 10)},
      // The sum passes in September: 9 x 1 000 and 3 x 1 200 from October.
      {"6 000 in March and in September",
       D(2023, 12, 15),
       2000,
       {{D(2024, 9, 5), Zloty(6000)}, {D(2024, 3, 5), Zloty(6000)}},
       Zloty(12600),
       D(2024, 9, 5)},
      // 8 000 in 2023 and 8 000 in 2024: neither year passes.
      {"8 000 in two years", D(2022, 12, 15), 2000,
       {{D(2023, 7, 10), Zloty(8000)}, {D(2024, 7, 10), Zloty(8000)}}, Zloty(12000), 0},
      // Accepted in 2017 at 10 %: 500 a month, and 64 000 x 10 % / 12 =
      // 533,33 from August (the last month takes no remainder: 6 166,65).
      {"4 000 on an asset of 2017", D(2017, 12, 15), 1000, {{D(2024, 7, 10), Zloty(4000)}},
       Zloty(3500) + Zloty(2666, 65), D(2024, 7, 10)},
      {"3 000 on an asset of 2017: a cost", D(2017, 12, 15), 1000, {{D(2024, 7, 10), Zloty(3000)}}, Zloty(6000), 0},
  };
  for (const auto& c : cases) {
    Plan p(c.accepted, Zloty(60000));
    p.conditions = {Rate(PackedYear(c.accepted), c.rate)};
    p.improvements = c.improvements;
    CAmort a;
    p.Run(a);
    EXPECT_EQ(a.YearTotal(2024, false), c.year2024) << c.name;
    const std::vector<ImprovementYear> years = ImprovementYears(c.improvements, c.accepted);
    ASSERT_FALSE(years.empty()) << c.name;
    EXPECT_EQ(years.back().year, 2024) << c.name;
    EXPECT_EQ(years.back().raisedFrom, c.raisedFrom) << c.name;
  }
}

TEST(Amort, ImprovementRaisesTheWriteOffsFromTheNextMonthUnlessTheYearIsFixed) {
  Plan p(D(2022, 12, 10), Zloty(12000));
  p.conditions = {Rate(2023, 2000)};
  p.improvements = {{D(2023, 6, 15), Zloty(12000)}};
  CAmort a;
  p.Run(a);
  EXPECT_EQ(a.MonthWriteOff(2023, 6, false), Zloty(200));
  EXPECT_EQ(a.MonthWriteOff(2023, 7, false), Zloty(400));
  EXPECT_EQ(a.MonthImprovements(2023, 6), Zloty(12000));
  EXPECT_EQ(a.YearTotal(2024, false), Zloty(4800));

  p.conditions = {Fixed(2023, Zloty(1200)), Rate(2024, 2000)};
  p.Run(a);
  EXPECT_EQ(a.MonthWriteOff(2023, 7, false), Zloty(100));
  EXPECT_EQ(a.YearTotal(2024, false), Zloty(2400));  // the base stays 12 000

  // A negative improvement lowers the base, never below zero.
  p.conditions = {Rate(2023, 2000)};
  p.improvements = {{D(2023, 6, 15), Zloty(-20000)}};
  p.Run(a);
  EXPECT_EQ(a.MonthWriteOff(2023, 7, false), CAmount());
}

TEST(Amort, SuspendedMonthsCarryNoWriteOff) {
  struct Case {
    PackedDate thru;
    std::vector<int> empty;
  };
  const Case cases[] = {{D(2023, 5, 31), {4, 5}}, {D(2023, 5, 15), {4}}};
  for (const Case& c : cases) {
    Plan p(D(2022, 12, 10), Zloty(12000));
    p.conditions = {Rate(2023, 1000)};
    p.suspensions.Add(D(2023, 3, 10), c.thru);
    CAmort a;
    p.Run(a);
    for (int m = 1; m <= 12; ++m) {
      const bool suspended = std::find(c.empty.begin(), c.empty.end(), m) != c.empty.end();
      EXPECT_EQ(a.MonthWriteOff(2023, m, false), suspended ? CAmount() : Zloty(100)) << m;
    }
  }
}

TEST(Amort, LiquidationEndsTheWriteOffsWithItsMonth) {
  Plan p(D(2022, 12, 10), Zloty(12000));
  p.conditions = {Rate(2023, 1000)};
  p.in.liquidated = D(2023, 8, 20);
  CAmort a;
  p.Run(a);
  EXPECT_EQ(a.MonthWriteOff(2023, 8, false), Zloty(100));
  EXPECT_EQ(a.MonthWriteOff(2023, 9, false), CAmount());
  EXPECT_EQ(a.EndDate(), D(2023, 8, 31));
  EXPECT_TRUE(a.Liquidated());
}

TEST(Amort, LiquidationBeforeTheFirstYearLeavesNoWriteOffs) {
  Plan p(D(2023, 12, 5), Zloty(12000));
  p.conditions = {Rate(2023, 1000)};
  p.in.liquidated = D(2023, 12, 20);
  CAmort a;
  p.Run(a);
  EXPECT_EQ(a.YearTotal(2024, false), CAmount());
  EXPECT_TRUE(a.Liquidated());
  EXPECT_EQ(a.EndDate(), D(2023, 12, 31));
}

TEST(Amort, MonthTextsAndValues) {
  ScopedNumberFormat numbers{ScopedNumberFormat::Polish()};
  Plan p(D(2023, 3, 15), Zloty(12000));
  p.conditions = {Rate(2023, 2000)};
  CAmort a;
  p.Run(a);
  EXPECT_EQ(a.MonthWriteOffText(2023, 3, false), "");  // the acceptance month
  EXPECT_EQ(a.MonthWriteOffText(2023, 4, false), "200,00");
  EXPECT_EQ(a.MonthValue(2023, 6), Zloty(11400));
  EXPECT_EQ(a.MonthValueText(2023, 6), "11\u00a0400,00");
  EXPECT_EQ(a.MonthValueText(2023, 2), "");
  EXPECT_EQ(a.MonthValueText(2023, 3), "12\u00a0000,00");
  EXPECT_EQ(a.MonthWriteOffText(2028, 4, false), "");  // after the end
}

TEST(Amort, RecomputesOnlyWhenSomethingChanged) {
  Plan p(D(2023, 3, 15), Zloty(12000));
  p.conditions = {Rate(2023, 2000)};
  CAmort a;
  p.Run(a);
  EXPECT_EQ(a.YearTotal(2024, false), Zloty(2400));
  p.in.initialValue = Zloty(6000);
  a.SetInputs(p.in);
  a.Compute(false, p.suspensions);
  EXPECT_EQ(a.YearTotal(2024, false), Zloty(1200));
  a.Compute(true, p.suspensions);  // the method changed
  EXPECT_EQ(a.YearTotal(2024, false), Zloty(1200));
  EXPECT_EQ(a.YearTotal(2023, false), Zloty(900));
}

}  // namespace amort_test
