#include "ownertax/taxscale.h"
#include "pit36/edition30/variants.h"
#include "pit36/tests/pit36test.h"

using namespace PIT36_30;

TEST(Pit36Variants, RenumberingToEdition31) {
  const struct {
    int p30, p31;
  } cases[] = {{1, 1},     {35, 35},   {36, 0},    {37, 0},    {38, 36},   {59, 57},
               {60, 0},    {69, 0},    {70, 58},   {89, 77},   {116, 104}, {117, 0},
               {120, 0},   {121, 105}, {178, 162}, {179, 0},   {182, 0},   {183, 163},
               {316, 296}, {535, 515}, {538, 0},   {539, 518}, {545, 524}, {550, 529}};
  for (const auto& c : cases) {
    EXPECT_EQ(Renumber31(c.p30), c.p31) << c.p30;
    if (c.p31) {
      EXPECT_EQ(Position30(1, c.p31), c.p30) << c.p31;
    }
  }
  EXPECT_EQ(FormVariantByYear(2022), 0);
  EXPECT_EQ(FormVariantByYear(2023), 1);
  EXPECT_EQ(FormVariantByYear(2031), 2);
  EXPECT_EQ(FindVariant("31", "2-0E"), -1);
}

TEST(Pit36Chain, JointWayHalvesTheBaseAndDoublesTheTax) {
  Return r(0, 2022);
  SetPersons(r, true);
  r.P(89) = A("100001.00");
  ASSERT_TRUE(r.RecalcAll());
  EXPECT_EQ(r.P(302), A("100001.00"));
  EXPECT_EQ(r.P(305), A("50001"));
  const CAmount half = TaxByScale(2022, 12, A("50001"), true, true);
  EXPECT_EQ(r.P(306), half + half);
}

TEST(Pit36Chain, OrganisationGetsOneAndAHalfPercentCutToTenGroszy) {
  const struct {
    const char* tax;
    const char* opp;
  } cases[] = {{"1233", "18.40"}, {"1234", "18.50"}, {"1000", "15.00"}, {"0", "0"}};
  for (const auto& c : cases) EXPECT_EQ(Return::OppAmountOf(A(c.tax)), A(c.opp)) << c.tax;
  // The same through the chain on both editions (2022 no longer rounds to
  // the grosz first, which gave 18,50 and more than 1,5 %).
  for (int year : {2022, 2023}) {
    Return r(0, year);
    r.Krs = "0000012345";
    r.P(311) = A("1233");
    r.RecalcTaxDeductions(false);
    EXPECT_EQ(r.P(316), A("1233"));
    EXPECT_EQ(r.P(521), A("18.40")) << year;
  }
}

TEST(Pit36Chain, LostDeductionsAgainstTheBusinessLoss) {
  const struct {
    const char *loss, *lost, *p252, *p256, *p250;
  } cases[] = {{"500", "800", "500", "0", "300"},
               {"800", "500", "500", "300", "0"},
               {"800", "0", "0", "800", "0"}};
  for (const auto& c : cases) {
    Return r(0, 2023);
    r.P(102) = A(c.loss);
    r.P(248) = A(c.lost);
    r.P(108) = A("7");
    r.ApplyLostDeductions(0);
    EXPECT_EQ(r.P(252), A(c.p252)) << c.loss << " " << c.lost;
    EXPECT_EQ(r.P(256), A(c.p256));
    EXPECT_EQ(r.P(250), A(c.p250));
    EXPECT_EQ(r.P(258), A("7"));
  }
}

TEST(Pit36Chain, SettlementAndChildRefund) {
  Return r(0, 2023);
  r.P(316) = A("1000");
  r.P(150) = A("1000");
  r.RecalcSettlement(false);
  EXPECT_TRUE(r.P(318).IsZero());
  EXPECT_TRUE(r.P(319).IsZero());
  r.P(150) = A("1050");
  r.RecalcSettlement(false);
  EXPECT_EQ(r.P(319), A("50"));

  // No child relief left undeducted: the contributions fall to 0 and are
  // automatic again; the refund is the overpayment.
  r.P(424) = A("300");
  r.Person[0].autoContributions = false;
  r.P(429) = A("1200");
  r.RecalcAmountDue(false);
  EXPECT_TRUE(r.P(424).IsZero());
  EXPECT_TRUE(r.P(425).IsZero());
  EXPECT_TRUE(r.Person[0].autoContributions);
  EXPECT_TRUE(r.P(428).IsZero());
  EXPECT_EQ(r.P(445), A("200"));
  EXPECT_EQ(r.P(446), A("200"));
}

TEST(Pit36Chain, LossesCappedByTheBusinessIncome) {
  Return r(0, 2022);
  SetPersons(r, false);
  r.PitB[0].ownActivity = true;
  r.PitB[0].ownRevenueFilled = A("10000");
  r.PitB[0].totalCosts = r.PitB[0].ownCosts = A("4000");
  r.Person[0].businessLossPrior = A("9000");
  r.Person[0].contributionsPaid = A("1500");
  ASSERT_TRUE(r.RecalcAll());
  EXPECT_EQ(r.P(101), A("6000"));
  EXPECT_EQ(r.P(218), A("6000"));  // the automatic amount, capped by the income
  EXPECT_TRUE(r.P(220).IsZero());  // nothing left for the contributions
  EXPECT_TRUE(r.P(222).IsZero());
}

TEST(Pit36Fill, PaidAdvancesCarryTheEnteredDifference) {
  std::array<MonthAdvance, 12> months{};
  for (auto& m : months) m = {true, A("500"), {}, false, {}};
  months[0].paidEntered = true;
  months[0].paid = A("700");
  auto paid = PaidAdvances(months);
  EXPECT_EQ(paid[0], A("700"));
  EXPECT_EQ(paid[1], A("300"));
  EXPECT_EQ(paid[2], A("500"));

  for (auto& m : months) m = {true, A("400"), {}, false, {}};
  months[3].paidEntered = true;  // nothing paid in April
  paid = PaidAdvances(months);
  EXPECT_TRUE(paid[3].IsZero());
  EXPECT_EQ(paid[4], A("800"));
  EXPECT_EQ(paid[5], A("400"));
}
