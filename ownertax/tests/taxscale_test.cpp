#include "ownertax/taxscale.h"

#include <gtest/gtest.h>

#include "base/msgbox/msgbox_answers.h"
#include "ownertax/tests/ownertaxdata.h"

namespace {

using ownertaxdata::Zl;

TEST(TaxByScale, TheScaleOfEachPeriod) {
  ScopedMsgBoxAnswers answers;
  struct Case {
    int year, month;
    double income;
    bool apply, falling;
    double tax;
  } cases[] = {
      // 2020 at the threshold and one grosz above it.
      {2020, 12, 85528.00, true, false, 85528.00 * 0.17 - 525.12},
      {2020, 12, 85528.01, true, false, 14539.76},
      // The falling reducing amount of 2020.
      {2020, 12, 8000.00, true, true, 0.00},
      {2020, 12, 10000.00, true, true, 673.95},
      {2020, 12, 13000.00, true, true, 1684.88},
      {2020, 12, 90000.00, true, true, 15502.30},
      {2020, 12, 127000.00, true, true, 27810.80},
      // The fixed one: 525.12 below the threshold, nothing above it.
      {2020, 1, 10000.00, true, false, 1174.88},
      {2020, 1, 90000.00, true, false, 15970.80},
      // 2022 before and from July; the annual computation takes July's.
      {2022, 6, 50000.00, true, false, 3400.00},
      {2022, 7, 50000.00, true, false, 2400.00},
      {2022, 12, 50000.00, true, false, 2400.00},
      {2022, 12, 130000.00, true, false, 10800.00 + 3200.00},
      // 2019: December late 2019 (17.75 %), January the 2018 period (18 %).
      {2019, 12, 10000.00, true, false, 1775.00 - 548.30},
      {2019, 1, 10000.00, true, false, 1800.00 - 556.02},
      // 2010 by the table, with and without the reducing amount.
      {2010, 12, 50000.00, true, true, 9000.00 - 556.02},
      {2010, 12, 50000.00, false, true, 9000.00},
      {2010, 12, 90000.00, true, true, 14839.02 + 1431.04},
      {2010, 12, 90000.00, false, true, 14839.02 + 1431.04 + 556.02},
      // A tax below zero is none.
      {2010, 12, 1000.00, true, true, 0.00},
      {2023, 12, 30000.00, true, true, 0.00},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TaxByScale(c.year, c.month, Zl(c.income), c.apply, c.falling), Zl(c.tax))
        << c.year << "/" << c.month << " " << c.income;
  EXPECT_TRUE(answers.asked().empty());
}

TEST(TaxByScale, YearsAfterTheLastKnownOneAreWarnedAboutOnceAndTakeItsScale) {
  ScopedMsgBoxAnswers answers;
  ResetTaxScaleWarning();
  // 2026 keeps the scale of July 2022: 12 % of 50 000 less 3 600.
  EXPECT_EQ(TaxByScale(2026, 12, Zl(50000), true, true), Zl(2400));
  EXPECT_TRUE(answers.asked().empty());
  EXPECT_EQ(TaxByScale(2027, 3, Zl(130000), true, true), Zl(14000));
  EXPECT_EQ(TaxByScale(2028, 3, Zl(50000), true, true), Zl(2400));
  ASSERT_EQ(answers.asked().size(), 1u);
  EXPECT_EQ(answers.lastText(),
            "Uwaga: ta wersja programu zna skalę PIT tylko do roku 2026, więc obliczenia podatku za "
            "późniejsze lata są przeprowadzane z użyciem skali z roku 2026");
  EXPECT_EQ(answers.asked()[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
}

TEST(TaxScale, AccessorsOfTheScaleInForce) {
  EXPECT_EQ(FindTaxScale(2000, 12).year, 2001);
  EXPECT_EQ(FindTaxScale(2022, 0).year, 2001);
  EXPECT_EQ(FindTaxScale(2019, 9).month, 1);
  EXPECT_EQ(FindTaxScale(2019, 10).month, 10);
  EXPECT_EQ(GetScaleThreshold(2021, 12), Zl(85528));
  EXPECT_EQ(GetScaleThreshold(2022, 1), Zl(120000));
  EXPECT_EQ(GetScaleHigherRate(2010, 5), CRatio(3200));
  EXPECT_EQ(GetYouthReliefLimit(2019), Zl(35636.67));
  EXPECT_EQ(GetYouthReliefLimit(2024), Zl(85528));
  EXPECT_EQ(GetYouthReliefLimit(2018), CAmount());
}

TEST(ComputeMonthlyTaxAdvance, LowAndHighPartsAndTheReducingAmount) {
  struct Case {
    const char* what;
    int year, month;
    double before, income;
    int bracketMode;
    bool noReducing;
    int count, payers;
    bool taxFree;
    bool rate1775;
    double reducing;
    double advance;
  } cases[] = {
      // 2000.00 earned before: all 5000.00 lies in the low part.
      {"2023 low", 2023, 3, 2000, 5000, 0, false, 0, 0, false, false, 0, 600.00},
      {"2023 low, one reducing", 2023, 3, 2000, 5000, 0, false, 1, 0, false, false, 300, 300.00},
      {"2023 low, a third", 2023, 3, 2000, 5000, 0, false, 1, 2, false, false, 300, 500.00},
      // 118000.00 before: 2000.00 low and 3000.00 high.
      {"2023 split", 2023, 3, 118000, 5000, 0, false, 0, 0, false, false, 0, 1200.00},
      {"2023 split, one reducing", 2023, 3, 118000, 5000, 0, false, 1, 0, false, false, 300, 900.00},
      {"2023 split, a third", 2023, 3, 118000, 5000, 0, false, 1, 2, false, false, 300, 1100.00},
      {"2023 higher bracket asked", 2023, 3, 2000, 5000, 2, false, 0, 0, false, false, 0, 1600.00},
      {"2021 high only, no reducing", 2021, 5, 90000, 5000, 0, false, 1, 0, false, false, 43.76, 1600.00},
      {"2023 high only, reducing", 2023, 5, 130000, 5000, 0, false, 1, 0, false, false, 300, 1300.00},
      {"2023 tax-free income", 2023, 4, 28000, 5000, 0, false, 1, 0, true, false, 300, 360.00},
      {"2018 first bracket", 2018, 4, 1000, 3000.40, 0, false, 1, 0, false, false, 46.33, 493.67},
      {"2018 second bracket keeps it", 2018, 11, 90000, 3000, 0, false, 1, 0, false, false, 46.33, 960.00},
      {"2019 late, 17.75 %", 2019, 11, 1000, 3000, 0, false, 1, 0, false, true, 43.76, 488.74},
      {"2019 late, 17 %", 2019, 11, 1000, 3000, 0, false, 2, 0, false, false, 43.76, 422.48},
      {"below zero", 2023, 1, 0, 100, 0, false, 2, 0, false, false, 300, 0.00},
  };
  for (const Case& c : cases) {
    const CAmount before = Zl(c.before);
    EXPECT_EQ(ComputeMonthlyTaxAdvance(c.year, c.month, before, Zl(c.income), c.bracketMode, c.noReducing,
                                       c.count, c.payers, c.taxFree, c.rate1775,
                                       Zl(c.reducing)),
              Zl(c.advance))
        << c.what;
  }
}

TEST(CalculatorTax, WholeZlotyIncomeAndTenGroszTax) {
  ScopedMsgBoxAnswers answers;
  EXPECT_EQ(CalculatorTax(2023, 2, Zl(1000.49)), Zl(190.00));
  EXPECT_EQ(CalculatorTax(2023, 0, Zl(30000)), CAmount());
  EXPECT_EQ(CalculatorTax(2023, 0, Zl(50000)), Zl(2400));
  EXPECT_EQ(CalculatorTax(2023, 1, Zl(50000)), Zl(6000));
  // 2020, 10000.00: 673.952 -> 673.95 -> 674.00 at 0.10 zł.
  EXPECT_EQ(CalculatorTax(2020, 0, Zl(10000)), Zl(674.00));
}

}  // namespace
