// The advances computed from the month's figures and entries: the chains of
// PIT-5 (scale) and PIT-5L (flat rate), the default amount paid, the
// transfer.
#include <gtest/gtest.h>

#include "base/msgbox/msgbox_answers.h"
#include "ownertax/advances/pit5calc.h"
#include "ownertax/advances/pit5lcalc.h"
#include "ownertax/tests/ownertaxdata.h"

namespace {

// A PIT-5 of the month with business and rental income as given.
Pit5Computation Pit5(int year, int month, CAmount business, CAmount rental = {},
                     int advanceKind = 0) {
  Pit5Computation s(1, year, month, "J. Nowak");
  s.advanceKind = static_cast<std::uint8_t>(advanceKind);
  s.businessIncome = business > CAmount() ? business : CAmount();
  s.businessLoss = business < CAmount() ? -business : CAmount();
  s.rentalIncome = rental;
  s.totalIncome = s.businessIncome + s.rentalIncome;
  return s;
}

Pit5LComputation Pit5L(int year, int month, CAmount business) {
  Pit5LComputation s(1, year, month, "J. Nowak");
  s.businessIncome = business > CAmount() ? business : CAmount();
  s.businessLoss = business < CAmount() ? -business : CAmount();
  return s;
}

TEST(Pit5Chain, MiddleClassReliefOfTheBusinessIncome) {
  EXPECT_EQ(ComputeAnnualMiddleClassRelief(Zloty(120000)), Zloty(5935, 29));
  EXPECT_EQ(ComputeAnnualMiddleClassRelief(Zloty(68411, 99)), CAmount());
  EXPECT_EQ(ComputeAnnualMiddleClassRelief(Zloty(133692, 1)), CAmount());
  EXPECT_EQ(ComputeAnnualMiddleClassRelief(Zloty(102588)), Zloty(13452, 23));
  auto s = Pit5(2022, 2, Zloty(120000));
  s.middleClass = true;
  s.Recalc();
  EXPECT_TRUE(s.MiddleClassOffered());
  EXPECT_EQ(s.middleClassRelief, Zloty(5935, 29));
  EXPECT_EQ(s.incomeAfterDeductions, Zloty(120000) - Zloty(5935, 29));
  EXPECT_EQ(s.taxBase, Zloty(114065));
  EXPECT_FALSE(Pit5(2022, 6, Zloty(1)).MiddleClassOffered());
}

TEST(Pit5Chain, DeductionsInTheirOrderAndLimits) {
  struct Case {
    const char* what;
    // Whole złoty.
    std::int64_t business, rental;
    std::array<std::int64_t, 9> income;
    std::int64_t afterDeductions;
    std::int64_t lossesTotal;
  } cases[] = {
      {"the zone exempt income gives way to art. 21", 50000, 0, {1000, 0, 0, 0, 0, 0, 0, 0, 700}, 49000, 0},
      {"business losses up to business income", 3000, 2000, {0, 5000, 500, 0, 0, 0, 0, 0, 0}, 1500, 3500},
      {"later deductions cut to nothing", 4000, 0, {0, 0, 0, 3000, 2000, 500, 0, 0, 0}, 0, 0},
  };
  for (const Case& c : cases) {
    auto s = Pit5(2021, 4, Zloty(c.business), Zloty(c.rental));
    for (int d = 0; d < 9; ++d)
      s.entries.income[static_cast<std::size_t>(d)] = Zloty(c.income[static_cast<std::size_t>(d)]);
    s.Recalc();
    EXPECT_EQ(s.incomeAfterDeductions, Zloty(c.afterDeductions)) << c.what;
    EXPECT_EQ(s.lossesTotal, Zloty(c.lossesTotal)) << c.what;
  }
  auto cut = Pit5(2021, 4, Zloty(4000));
  cut.entries.income = {};
  cut.entries.income[Pit5Computation::kSocial] = Zloty(3000);
  cut.entries.income[Pit5Computation::kArt26] = Zloty(2000);
  cut.Recalc();
  EXPECT_EQ(cut.art26Deductions, Zloty(1000));
  EXPECT_EQ(cut.DeductedIncome(Pit5Computation::kHousing), CAmount());
}

TEST(Pit5Chain, TaxBaseIncreasesAndTheReliefsOf2022) {
  // No business income, a business loss of 1000.00, amounts increasing the
  // base of 1500.00: the base grows by 500.00.
  auto loss = Pit5(2021, 3, Zloty(-1000), Zloty(2000));
  loss.entries.baseIncreases = Zloty(1500);
  loss.Recalc();
  EXPECT_EQ(loss.taxBase, Zloty(2500));
  // Any relief of 2022 exempts 85528.00 of a base of 100000.00.
  for (int relief = 0; relief < 3; ++relief) {
    auto s = Pit5(2023, 5, Zloty(100000));
    s.SetReliefs2022(static_cast<std::uint8_t>(2 << relief));
    s.Recalc();
    EXPECT_EQ(s.reliefExemptIncome, Zloty(85528)) << relief;
    EXPECT_EQ(s.taxBase, Zloty(14472)) << relief;
  }
}

TEST(Pit5Chain, TheScaleOfTheAdvanceAndWholeZloty) {
  // June 2022 takes the scale that starts in July: 12 % and 3600.00.
  auto june = Pit5(2022, 6, Zloty(50000));
  june.Recalc();
  EXPECT_EQ(june.ScaleMonth(), 7);
  EXPECT_EQ(june.taxOnBase, Zloty(2400));
  EXPECT_EQ(june.advanceDue, Zloty(2400));
  // Before 2006 to 0.10 zł, from 2006 to whole złoty.
  auto old = Pit5(2005, 3, Zloty(10000, 30));
  old.Recalc();
  EXPECT_EQ(old.advanceDue, Zloty(1369, 90));  // 19 % of 10000 less 530.08 = 1369.92
  auto later = Pit5(2006, 3, Zloty(10000, 30));
  later.Recalc();
  EXPECT_EQ(later.advanceDue, Zloty(1370));  // 1369.92 in whole złoty
  // Earlier advances above the tax leave nothing due.
  auto paid = Pit5(2024, 5, Zloty(40000));
  paid.previousAdvancesDue = Zloty(9000);
  paid.Recalc();
  EXPECT_EQ(paid.advanceDue, CAmount());
}

TEST(Pit5Chain, HealthContributionLowersTheAdvanceOnlyBefore2022) {
  for (int year : {2021, 2022, 2024}) {
    auto s = Pit5(year, 4, Zloty(60000));
    s.entries.tax[Pit5Computation::kHealth] = Zloty(1000);
    s.Recalc();
    const bool deducted = year < 2022;
    EXPECT_EQ(s.HealthDeductible(), deducted) << year;
    EXPECT_EQ(s.healthContribFromTax, deducted ? Zloty(1000) : CAmount()) << year;
    EXPECT_EQ(s.taxAfterDeductions, s.taxOnBase - s.healthContribFromTax) << year;
  }
}

TEST(Pit5Chain, QuarterlyPayerAndTheTaxInsteadOfTheDecemberAdvance) {
  auto may = Pit5(2024, 5, Zloty(60000), Zloty(0), 2);
  may.Recalc();
  EXPECT_EQ(may.advanceDue, CAmount());
  EXPECT_FALSE(may.HasComputationCommand());
  auto june = Pit5(2024, 6, Zloty(60000), Zloty(0), 2);
  june.Recalc();
  EXPECT_EQ(june.advanceDue, Zloty(3600));
  EXPECT_TRUE(june.HasComputationCommand());
  auto december = Pit5(2015, 12, Zloty(60000));
  EXPECT_TRUE(december.PaysTaxInsteadOffered());
  december.paysTaxInstead = true;
  december.Recalc();
  EXPECT_EQ(december.advanceDue, CAmount());
  EXPECT_FALSE(Pit5(2019, 12, Zloty(1)).PaysTaxInsteadOffered());
}

TEST(Pit5Chain, LimitationOfTheDecisionAndTheAmountPaid) {
  // A decision allowing 300.00 of which 250.00 was used earlier.
  auto s = Pit5(2024, 6, Zloty(40000));
  s.previousAdvancesDue = Zloty(600);
  s.decisionAmount = Zloty(300);
  s.limitationUsedBefore = Zloty(250);
  s.limitationEntry = Zloty(200);
  s.Recalc();
  EXPECT_EQ(s.advanceDue, Zloty(600));
  EXPECT_EQ(s.limitationUsedNow, Zloty(50));
  EXPECT_EQ(s.advanceAfterLimitation, Zloty(550));
  // Never more than the advance due.
  auto small = Pit5(2024, 6, Zloty(40000));
  small.previousAdvancesDue = Zloty(1170);
  small.decisionAmount = Zloty(300);
  small.limitationEntry = Zloty(200);
  small.Recalc();
  EXPECT_EQ(small.advanceDue, Zloty(30));
  EXPECT_EQ(small.limitationUsedNow, Zloty(30));
  // An earlier underpayment of 120.00 is paid with the advance; an
  // overpayment lowers it, not below zero.
  s.underpaymentCarried = Zloty(120);
  EXPECT_EQ(s.DefaultAdvancePaid(), Zloty(670));
  s.underpaymentCarried = Zloty(-1000);
  EXPECT_EQ(s.DefaultAdvancePaid(), CAmount());
}

TEST(Pit5Chain, NovemberAndDecemberBefore2012) {
  auto november = Pit5(2011, 11, Zloty(40000));
  november.previousAdvancesDue = Zloty(5000);
  november.decisionAmount = Zloty(100);
  november.limitationEntry = Zloty(100);
  november.Recalc();
  ASSERT_EQ(november.advanceDue, Zloty(1644));  // 18 % of 40000 less 556.02 = 6643.98, less 5000
  EXPECT_EQ(november.DefaultAdvancePaid(), Zloty(2 * 1644 - 100));
  auto december = Pit5(2011, 12, Zloty(40000));
  december.Recalc();
  EXPECT_EQ(december.advanceDue, CAmount());
  EXPECT_EQ(december.DefaultAdvancePaid(), CAmount());
}

TEST(Pit5Chain, TransferOfTheAmountToPay) {
  auto s = Pit5(2024, 12, Zloty(0));
  s.taxpayer.surname = "Nowak";
  s.taxpayer.firstName = "Jan";
  s.taxpayer.address[4] = "Piotrkowska";
  s.taxpayer.address[5] = "12";
  s.taxpayer.address[6] = "3";
  s.taxpayer.address[7] = "Łódź";
  s.underpaymentCarried = Zloty(50);
  s.Recalc();
  ASSERT_EQ(s.advanceDue, CAmount());
  const AdvanceTransfer t = s.MakeTransfer();
  EXPECT_EQ(t.amount, Zloty(50));
  EXPECT_EQ(t.date, MakePackedDate(2025, 1, 20));
  EXPECT_EQ(t.period, "24M12");
  EXPECT_EQ(t.formSymbol, "PIT-5");
  EXPECT_EQ(t.payerName, "Jan Nowak");
  EXPECT_EQ(t.payerAddress, "Łódź, Piotrkowska 12 m.3");
  EXPECT_EQ(t.accountIndex, 2);
  auto quarter = Pit5(2024, 6, Zloty(40000), Zloty(0), 2);
  quarter.Recalc();
  EXPECT_EQ(quarter.MakeTransfer().period, "24K02");
  EXPECT_EQ(quarter.MakeTransfer().date, MakePackedDate(2024, 7, 20));
  auto flat = Pit5L(2024, 6, Zloty(40000));
  EXPECT_EQ(flat.MakeTransfer().formSymbol, "PIT-5L");
}

TEST(Pit5LChain, FlatRateWithTheHealthContributionsOfItsYears) {
  struct Case {
    int year, month;
    std::int64_t health, deducted;  // whole złoty
  } cases[] = {
      {2022, 7, 9000, 8700},    // the limit of 2022
      {2023, 7, 11000, 10200},  // of 2023
      {2024, 7, 9000, 9000},    // within the limit of 2024
      {2024, 7, 12000, 11600},
      {2025, 7, 13000, 12900},
      {2026, 7, 15000, 14100},  // announced in December 2025
      {2022, 5, 9000, 0},       // no such row before June 2022
  };
  for (const Case& c : cases) {
    auto s = Pit5L(c.year, c.month, Zloty(100000));
    s.entries[Pit5LComputation::kHealthFromIncome] = Zloty(c.health);
    s.Recalc();
    EXPECT_EQ(s.HealthFromIncomeOffered(), c.deducted != 0) << c.year << "/" << c.month;
    EXPECT_EQ(s.healthContribFromIncome, Zloty(c.deducted)) << c.year << "/" << c.month;
    EXPECT_EQ(s.incomeAfterDeductions, Zloty(100000 - c.deducted)) << c.year;
  }
}

// The advance of December with the limit of its year (Minister of Finance's
// announcements of December 2024 and December 2025): revenue 300 000, costs
// 100 000, social 18 000, health 15 000, earlier advances 30 000. 2026:
// 182 000 - 14 100 = 167 900, 19 % 31 901, advance 1 901; 2025: 169 100,
// 32 129, 2 129.
TEST(Pit5LChain, TheDecemberAdvanceTakesTheLimitOfItsYear) {
  struct Case {
    int year;
    std::int64_t deducted, base, advance;  // whole złoty
  } const cases[] = {{2025, 12900, 169100, 2129}, {2026, 14100, 167900, 1901}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    auto s = Pit5L(c.year, 12, Zloty(200000));
    s.entries[Pit5LComputation::kSocial] = Zloty(18000);
    s.entries[Pit5LComputation::kHealthFromIncome] = Zloty(15000);
    s.previousAdvancesDue = Zloty(30000);
    s.Recalc();
    EXPECT_EQ(s.healthContribFromIncome, Zloty(c.deducted));
    EXPECT_EQ(s.taxBase, Zloty(c.base));
    EXPECT_EQ(s.advanceDue, Zloty(c.advance));
  }
}

// A year whose limit is not announced to this version deducts no health
// contributions and says why, once.
TEST(Pit5LChain, AYearWithoutItsLimitIsToldAndDeductsNothing) {
  ScopedMsgBoxAnswers answers;
  auto s = Pit5L(2027, 3, Zloty(100000));
  s.entries[Pit5LComputation::kHealthFromIncome] = Zloty(5000);
  s.Recalc();
  s.Recalc();
  EXPECT_EQ(s.healthContribFromIncome, CAmount());
  EXPECT_EQ(s.incomeAfterDeductions, Zloty(100000));
  ASSERT_EQ(answers.asked().size(), 1u);
  EXPECT_EQ(answers.lastText(),
            "Brak limitu odliczenia składek zdrowotnych na rok 2027 (ogłasza go Minister Finansów w grudniu roku "
            "poprzedniego). Ta wersja programu go nie zna, więc składek zdrowotnych nie odlicza - sprawdź, czy jest "
            "nowsza wersja programu.");
}

TEST(Pit5LChain, HealthContributionLowersTheTaxOnlyBefore2022) {
  for (int year : {2021, 2022, 2024}) {
    auto s = Pit5L(year, 4, Zloty(60000));
    s.entries[Pit5LComputation::kHealthFromTax] = Zloty(1000);
    s.Recalc();
    const bool deducted = year < 2022;
    EXPECT_EQ(s.HealthFromTaxDeductible(), deducted) << year;
    EXPECT_EQ(s.healthContribFromTax, deducted ? Zloty(1000) : CAmount()) << year;
    EXPECT_EQ(s.taxAfterDeductions, s.taxOnBase - s.healthContribFromTax) << year;
  }
}

TEST(Pit5LChain, LossesSocialContributionsAndTheTax) {
  auto losses = Pit5L(2021, 3, Zloty(5000));
  losses.entries[Pit5LComputation::kLosses] = Zloty(8000);
  losses.entries[Pit5LComputation::kSocial] = Zloty(1000);
  losses.Recalc();
  EXPECT_EQ(losses.lossesTotal, Zloty(5000));
  EXPECT_EQ(losses.socialContrib, CAmount());
  auto base = Pit5L(2021, 3, Zloty(10000));
  base.Recalc();
  EXPECT_EQ(base.taxOnBase, Zloty(1900));
  base.entries[Pit5LComputation::kHealthFromTax] = Zloty(2500);
  base.Recalc();
  EXPECT_EQ(base.healthContribFromTax, Zloty(1900));
  EXPECT_EQ(base.taxAfterDeductions, CAmount());
  auto relief = Pit5L(2022, 8, Zloty(100000));
  relief.familyRelief = true;
  relief.Recalc();
  EXPECT_EQ(relief.taxBase, Zloty(14472));
  auto quarter = Pit5L(2024, 5, Zloty(100000));
  quarter.advanceKind = 2;
  quarter.Recalc();
  EXPECT_EQ(quarter.advanceDue, CAmount());
  auto old = Pit5L(2005, 2, Zloty(10000, 50));
  old.Recalc();
  EXPECT_EQ(old.advanceDue, Zloty(1900, 20));  // 19 % of 10001.00 = 1900.19
}

TEST(AdvanceYear, TheYearsAdvancesDuePaidAndInterest) {
  std::array<AdvanceMonth, 12> months{};
  auto month = [&](int m) -> AdvanceMonth& { return months[static_cast<std::size_t>(m - 1)]; };
  month(1) = {true, Zloty(1000), CAmount(), CAmount(), Zloty(12, 40), 0};
  month(2) = {true, Zloty(800), Zloty(100), Zloty(500), CAmount(), advanceflag::kPaidEntered};
  month(3) = {true, Zloty(600, 40), CAmount(), CAmount(), CAmount(), 0};
  YearAdvanceTable table{};
  ComputeYearAdvances(2024, 0, months, true, table);
  EXPECT_EQ(table[0].due, Zloty(1000));
  EXPECT_EQ(table[0].paid, Zloty(1000));
  EXPECT_EQ(table[0].interest, Zloty(12));
  EXPECT_EQ(table[1].paid, Zloty(500));  // 200.00 remains unpaid
  EXPECT_EQ(table[2].due, Zloty(600));
  EXPECT_EQ(table[2].paid, Zloty(800, 40));
  // Simplified advances: interest only.
  YearAdvanceTable simplified{};
  ComputeYearAdvances(2024, 1, months, false, simplified);
  EXPECT_EQ(simplified[0].due, CAmount());
  EXPECT_EQ(simplified[0].interest, Zloty(12));
  // Before 2012 November's paid amount carries December's advance.
  std::array<AdvanceMonth, 12> old{};
  old[10] = {true, Zloty(300), CAmount(), CAmount(), CAmount(), 0};
  old[11] = {true, Zloty(200), CAmount(), CAmount(), CAmount(), 0};
  YearAdvanceTable t2011{};
  ComputeYearAdvances(2011, 0, old, true, t2011);
  EXPECT_EQ(t2011[10].paid, Zloty(600));
  EXPECT_EQ(t2011[11].due, CAmount());
  EXPECT_EQ(t2011[11].paid, CAmount());
}

}  // namespace
