// The payroll's year rules at the months where the law changed them.
#include <gtest/gtest.h>

#include <iterator>

#include "payroll/compute/payrollyears.h"

namespace {

// Rows start in order, each with its source: a row put out of order would
// end the one before it early.
TEST(PayrollYears, RowsStartInOrderAndNameTheirSource) {
  for (std::size_t i = 1; i < std::size(kPayrollYears); ++i) {
    const PayrollYearRules& a = kPayrollYears[i - 1];
    const PayrollYearRules& b = kPayrollYears[i];
    EXPECT_LT(a.year * 12 + a.month, b.year * 12 + b.month) << b.year << "-" << b.month;
  }
  for (const PayrollYearRules& r : kPayrollYears) EXPECT_NE(r.source[0], '\0') << r.year << "-" << r.month;
}

// The figures of the PIT act: the author's costs' cap 85 528 zł from 2018 and
// 120 000 zł from 2022; the health contribution deducted until December 2021;
// the middle-class relief and the deferral (up to 12 800 zł) from January to
// June 2022; the reducing amount in the contracts from 2023.
TEST(PayrollYears, EachRuleHoldsFromTheMonthTheLawGaveIt) {
  struct Case {
    int year, month;
    std::int32_t cap;
    bool health, middleClass;
    std::int32_t deferral;
    bool maternity, contracts;
  } const cases[] = {
      {2010, 6, 42764, true, false, 0, false, false},   {2017, 12, 42764, true, false, 0, false, false},
      {2018, 1, 85528, true, false, 0, false, false},   {2021, 12, 85528, true, false, 0, false, false},
      {2022, 1, 120000, false, true, 12800, true, false}, {2022, 6, 120000, false, true, 12800, true, false},
      {2022, 7, 120000, false, false, 0, true, false},  {2022, 12, 120000, false, false, 0, true, false},
      {2023, 1, 120000, false, false, 0, true, true},   {2026, 3, 120000, false, false, 0, true, true},
      // No payout date yet: month 0 reads as January.
      {2022, 0, 120000, false, true, 12800, true, false},
  };
  for (const Case& c : cases) {
    const PayrollYearRules& r = PayrollRulesOf(c.year, c.month);
    EXPECT_EQ(r.authorCostsCap, c.cap) << c.year << "-" << c.month;
    EXPECT_EQ(r.healthDeducted, c.health) << c.year << "-" << c.month;
    EXPECT_EQ(r.middleClassRelief, c.middleClass) << c.year << "-" << c.month;
    EXPECT_EQ(r.deferralLimit, c.deferral) << c.year << "-" << c.month;
    EXPECT_EQ(r.maternityInReliefs, c.maternity) << c.year << "-" << c.month;
    EXPECT_EQ(r.reducingInContracts, c.contracts) << c.year << "-" << c.month;
  }
}

}  // namespace
