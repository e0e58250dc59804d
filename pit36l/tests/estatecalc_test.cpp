#include <gtest/gtest.h>

#include "base/msgbox/msgbox_answers.h"
#include "pit36l/estate/estatereturn.h"
#include "pit36l/tests/estatetest.h"

namespace estatecalc_test {

using estate::EstateReturn;
using estate::Family;
using namespace estate::ctl;
using estatetest::A;

TEST(EstateCalc, FlatRateTaxOfTheBase) {
  EstateReturn r(Family::Y2021, estate::kFlat, 1, 2022);
  estatetest::SetDeceased(r, "10001", "0");
  r.TakePitBTotals();
  EXPECT_EQ(r.V(kTaxBase), A("10001"));
  EXPECT_EQ(r.V(kComputedTax), A("1900.19"));
  EXPECT_EQ(r.V(kTaxDue), A("1900"));
}

// The bad debts of PIT/WZ move the base without a loss and the loss with one.
TEST(EstateCalc, BadDebtsMoveTheBaseOrTheLoss) {
  struct Case {
    const char* revenue;
    const char* costs;
    const char* c8351;
    const char* c8352;
    const char* c8353;
    const char* c8354;
    const char* c8355;
    const char* c8371;
    const char* c8372;
    const char* c8373;
  } cases[] = {
      {"5000", "0", "0", "0", "0", "0", "0", "40", "100", "4940"},
      {"30", "0", "0", "0", "0", "0", "0", "40", "100", "0"},
      {"0", "1000", "100", "1100", "40", "1060", "0", "0", "0", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.revenue);
    EstateReturn r(Family::Y2021, estate::kScale, 1, 2023);
    estatetest::SetDeceased(r, c.revenue, c.costs);
    r.Wz2.sums = {A("100"), A("40"), CAmount(), CAmount()};
    r.TakePitBTotals();
    EXPECT_EQ(r.V(kWzLossIncrease), A(c.c8351));
    EXPECT_EQ(r.V(kWzLossAfter), A(c.c8352));
    EXPECT_EQ(r.V(kWzLossDecrease), A(c.c8353));
    EXPECT_EQ(r.V(kWzLossLater), A(c.c8354));
    EXPECT_EQ(r.V(kWzAddition), A(c.c8355));
    EXPECT_EQ(r.V(kWzBaseIncrease), A(c.c8371));
    EXPECT_EQ(r.V(kWzBaseDecrease), A(c.c8372));
    EXPECT_EQ(r.V(kWzBase), A(c.c8373));
  }
}

// 1 % up to 2021, 1,5 % later, always cut down to 10 groszy from the exact
// product (1,5 % of 1233 is 18,495: 18,40, never 18,50).
TEST(EstateCalc, OrganisationAmountByYear) {
  struct Case {
    int year;
    const char* due;
    const char* amount;
  } cases[] = {
      {2020, "1234", "12.3"}, {2021, "1234", "12.3"}, {2022, "1234", "18.5"},
      {2022, "1233", "18.4"}, {2024, "1233", "18.4"}, {2024, "0", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    EstateReturn r(estatetest::FamilyOf(c.year), estate::kScale, 1, c.year);
    r.V(kTaxDue) = A(c.due);
    EXPECT_EQ(r.OppMaximum(), A(c.amount));
  }
}

TEST(EstateCalc, KrsTypedOrClearedSetsTheOrganisationAmount) {
  EstateReturn r(Family::Y2021, estate::kFlat, 1, 2022);
  estatetest::SetDeceased(r, "10001", "0");
  r.TakePitBTotals();
  EXPECT_TRUE(r.V(kOppAmount).IsZero());
  r.EnterKrs("0000012345");
  EXPECT_EQ(r.V(kOppAmount), A("28.5"));
  r.EnterKrs("");
  EXPECT_TRUE(r.V(kOppAmount).IsZero());
}

// A deduction typed above the income left is accepted up to it; the edit
// keeps the typed value while typed, shows the accepted one after another
// item changes, and the check tells the excess.
TEST(EstateCalc, DeductionAboveTheIncomeIsCappedAndTold) {
  EstateReturn r(Family::Y2021, estate::kScale, 1, 2021);
  estatetest::SetDeceased(r, "1000", "0");
  r.TakePitBTotals();
  r.EnterDeduction(kPastLosses, A("1500"));
  EXPECT_EQ(r.V(kPastLosses), A("1000"));
  EXPECT_EQ(r.Typed(kPastLosses), A("1500"));
  EXPECT_TRUE(r.V(kAfterDeductions).IsZero());
  {
    ScopedMsgBoxAnswers answers;
    EXPECT_EQ(r.ValidateMainPage(0), kPastLosses);
    EXPECT_EQ(answers.lastText(), "Suma odliczeń od dochodu nie może być większa niż dochód");
  }
  // An item typed after it leaves it as it is; a full recompute shows it
  // reduced.
  r.EnterDeduction(kDeceasedLoss, A("10"));
  EXPECT_EQ(r.Typed(kPastLosses), A("1500"));
  EXPECT_TRUE(r.V(kDeceasedLoss).IsZero());
  r.IncomeFromPitB(true);
  EXPECT_EQ(r.Typed(kPastLosses), A("1000"));
}

TEST(EstateCalc, AdvancesPaidAgainstTheTaxDue) {
  struct Case {
    const char* paid;
    const char* toPay;
    const char* overpaid;
  } cases[] = {{"0", "1900", "0"}, {"1900", "0", "0"}, {"2000", "0", "100"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paid);
    EstateReturn r(Family::Y2021, estate::kFlat, 1, 2023);
    estatetest::SetDeceased(r, "10001", "0");
    r.V(kAdvancesPaid) = A(c.paid);
    r.TakePitBTotals();
    EXPECT_EQ(r.V(kToPay), A(c.toPay));
    EXPECT_EQ(r.V(kOverpaid), A(c.overpaid));
  }
}

// 2020: the bad debts of the first-generation PIT/WZ adjust the base.
TEST(EstateCalc, BadDebtsOf2020) {
  EstateReturn r(Family::Y2019, estate::kScale, 1, 2020);
  estatetest::SetDeceased(r, "5000", "0");
  r.Wz1.sums = {A("100"), A("40"), A("7"), A("3")};
  r.TakePitBTotals();
  EXPECT_EQ(r.V(kIncomeToTax), A("5000"));
  EXPECT_EQ(r.V(6919), A("100"));
  EXPECT_EQ(r.V(6926), A("3"));
  EXPECT_EQ(r.V(6922), A("40"));
  EXPECT_EQ(r.V(6924), A("7"));
  EXPECT_EQ(r.V(6929), A("103"));
  EXPECT_EQ(r.V(6930), A("47"));
  EXPECT_EQ(r.V(kBase), A("4944"));
  EXPECT_EQ(r.V(kIncomeG), A("4944"));
  EXPECT_EQ(r.V(kTaxBase), A("4944"));
}

// The child relief belongs to a person with parental authority (PIT act art.
// 27f with art. 1a): an estate's PIT-36S computes none. 100 000 zł of income,
// one child for 12 months (92,67 × 12 = 1 112,04 zł for a person): 12 % of
// 100 000 less 3 600 is 8 400 zł due, in 2022 (PIT-36S (30)) and 2024 alike.
TEST(EstateCalc, TheEstateHasNoChildRelief) {
  for (int year : {2022, 2024}) {
    SCOPED_TRACE(year);
    EstateReturn r(Family::Y2021, estate::kScale, 1, year);
    estatetest::SetDeceased(r, "150000", "50000");
    r.PitO.EnterChildMonths(0, 0, 12);
    r.TakePitBTotals();
    EXPECT_EQ(r.V(kTaxBase), A("100000"));
    EXPECT_TRUE(r.PitO.AppliedReliefOf(0).IsZero());
    EXPECT_TRUE(r.V(kPitOTax).IsZero());
    EXPECT_EQ(r.V(kTaxDue), A("8400"));
  }
}

}  // namespace estatecalc_test
