// PIT-36L (19)/(20): the chain from the exempt revenue to the amount to pay,
// and the main page's checks with the control they focus.
#include <gtest/gtest.h>

#include "base/msgbox/msgbox_answers.h"
#include "pit36l/edition19/variants.h"
#include "pit36l/tests/pit36ltest.h"

namespace {

using namespace pit36ltest;
using PIT36L19::PIT36LReturn;

TEST(Pit36L19Chain, ExemptRevenueIsCappedBeforePitBTakesIt) {
  PIT36LReturn r(7, 2023);
  FillSample19(r);
  r.Page.EnterExempt(23, A("50000"));
  r.Page.EnterExempt(25, A("30000"));
  r.Page.EnterExempt(27, A("10000"));
  // 85 528, not 90 000, comes off the revenue.
  EXPECT_EQ(r.Page.P(28), A("114472"));
  EXPECT_EQ(r.Page.P(30), A("64472"));
  // 8531 joins the revenue and the income from 2023.
  r.Page.EnterExempt(8531, A("500"));
  EXPECT_EQ(r.Page.P(28), A("114972"));
  EXPECT_EQ(r.Page.P(30), A("64972"));
}

// The limit of the health contributions deducted from income goes by the
// tax year, as the PIT-5L advances have it: 8 700, 10 200, 11 600, 12 900
// and 14 100 zł (Minister of Finance's announcement of December 2025),
// whatever the form's variant. Revenue 250 000, costs 50 000, social
// 18 000, health 14 000 (15 000 for 2026), advances 32 000: 2026 gives
// 182 000 - 14 100 = 167 900, 19 % 31 901, 99 less than paid.
TEST(Pit36L19Chain, HealthContributionsAreCappedByTheYearsLimit) {
  struct Case {
    int year;
    const char* health;
    const char* base;
    const char* tax;
    const char* toPay;
    const char* overpaid = "0";
    const char* typed = "14000";
  } cases[] = {{2022, "8700", "173300", "32927", "927"},
               {2023, "10200", "171800", "32642", "642"},
               {2024, "11600", "170400", "32376", "376"},
               {2025, "12900", "169100", "32129", "129"},
               {2026, "14100", "167900", "31901", "0", "99", "15000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    PIT36LReturn r(7, static_cast<std::int16_t>(c.year));
    FillSample19(r);
    r.PitB.ownRevenueFilled = r.PitB.ownRevenue = A("250000");
    r.Page.LossesFromBooks = r.Page.Typed(39) = CAmount();
    r.Page.SocialFromBooks = A("18000");
    r.Page.HealthFromBooks = A(c.typed);
    r.Page.P(32) = A("32000");
    r.Page.P(137) = A("32000");
    r.Page.RecalcExempt(true);
    EXPECT_EQ(r.Page.P(41), A(c.health));
    EXPECT_EQ(r.Page.P(73), A(c.base));
    EXPECT_EQ(r.Page.P(81), A(c.tax));
    EXPECT_EQ(r.Page.P(83), A(c.toPay));
    EXPECT_EQ(r.Page.P(145), A(c.toPay));
    EXPECT_EQ(r.Page.P(146), A(c.overpaid));
  }
}

TEST(Pit36L19Chain, AFullReturnComputesFromIncomeToOverpayment) {
  PIT36LReturn r(7, 2024);
  FillSample19(r);
  // 150 000 - 1 000 - 15 000 - 9 000 = 125 000.
  EXPECT_EQ(r.Page.P(49), A("125000"));
  EXPECT_EQ(r.Page.P(66), A("125000"));
  r.Page.P(70) = A("655.55");
  r.Page.RecalcTax(true);
  EXPECT_EQ(r.Page.P(71), A("124344.45"));
  EXPECT_EQ(r.Page.P(73), A("124344"));
  EXPECT_EQ(r.Page.P(74), A("23625.36"));
  EXPECT_EQ(r.Page.P(81), A("23625"));
  EXPECT_EQ(r.Page.P(82), A("24000"));
  EXPECT_EQ(r.Page.P(83), CAmount());
  EXPECT_EQ(r.Page.P(84), A("375"));
  // Paid 22 000 against 23 625: to pay.
  EXPECT_EQ(r.Page.P(145), A("1625"));
  EXPECT_EQ(r.Page.P(146), CAmount());
  // R2 above R1 gives nothing; R1 above R2 the rounded difference.
  r.Page.P(140) = A("100");
  r.Page.P(141) = A("200");
  r.Page.RecalcR1R2(true);
  EXPECT_EQ(r.Page.P(142), CAmount());
  r.Page.P(141) = A("20.40");
  r.Page.RecalcR1R2(true);
  EXPECT_EQ(r.Page.P(142), A("80"));
  EXPECT_EQ(r.Page.P(145), A("1705"));
  r.Page.EnterKrs("0000012345");
  EXPECT_EQ(r.Page.P(173), A("354.3"));
}

TEST(Pit36L19Chain, ATypedDeductionHoldsUntilTheChainComesFromAbove) {
  PIT36LReturn r(7, 2024);
  FillSample19(r);
  r.Page.LossesFromBooks = A("3000");
  r.Page.EnterDeduction(1, A("1000"));
  EXPECT_EQ(r.Page.P(39), A("1000"));
  EXPECT_EQ(r.Page.Typed(39), A("1000"));
  r.Page.EnterExempt(23, A("100"));
  EXPECT_EQ(r.Page.P(39), A("3000"));
  EXPECT_EQ(r.Page.Typed(39), A("3000"));
}

TEST(Pit36L19Chain, ADeductionAboveTheIncomeLeftIsCutAndTheNextGetNothing) {
  PIT36LReturn r(7, 2024);
  FillSample19(r);
  r.PitB.ownRevenueFilled = A("53000");
  r.Page.LossesFromBooks = CAmount();
  r.Page.RecalcExempt(false);
  // Income 3 000: losses typed 5 000 are cut, social and health get 0.
  r.Page.EnterDeduction(1, A("5000"));
  EXPECT_EQ(r.Page.P(39), A("3000"));
  EXPECT_EQ(r.Page.Typed(39), A("5000"));
  EXPECT_EQ(r.Page.P(40), CAmount());
  EXPECT_EQ(r.Page.Typed(40), CAmount());
  EXPECT_EQ(r.Page.P(49), CAmount());
  ScopedMsgBoxAnswers answers;
  EXPECT_EQ(r.Page.Validate(2), 6813);
  EXPECT_EQ(answers.lastText(), "Suma odliczeń od dochodu nie może być większa niż dochód");
}

TEST(Pit36L19Check, TheFirstFailedCheckNamesItsControl) {
  struct Case {
    const char* name;
    void (*spoil)(PIT36LReturn&);
    int control;
    const char* message;
  } cases[] = {
      {"no NIP", [](PIT36LReturn& r) { r.Persons[0].nip.clear(); }, 4322, "Trzeba podać NIP podatnika"},
      {"bad NIP", [](PIT36LReturn& r) { r.Persons[0].nip = "5260250275"; }, 4322, "Niepoprawny NIP podatnika"},
      {"no surname", [](PIT36LReturn& r) { r.Persons[0].lastName = "  "; }, 2539,
       "Trzeba podać nazwisko podatnika"},
      {"no first name", [](PIT36LReturn& r) { r.Persons[0].firstName.clear(); }, 2540,
       "Trzeba podać imię podatnika"},
      {"no birth date", [](PIT36LReturn& r) { r.Persons[0].birthDate = 0; }, 2541,
       "Niepoprawna data urodzenia podatnika"},
      {"exempt above the cap",
       [](PIT36LReturn& r) {
         r.Page.P(25) = A("85528.01");
         r.Page.RecalcExempt(false);
       },
       2905, "Suma przychodów zwolnionych nie może przekraczać 85528 zł"},
      {"exempt above the income",
       [](PIT36LReturn& r) {
         r.PitB.ownRevenueFilled = A("60000");
         r.Page.P(23) = A("10000.01");
         r.Page.RecalcExempt(false);
       },
       2904,
       "Suma przychodów zwolnionych nie może być większa niż przychody z działalności pomniejszone o koszty ich "
       "uzyskania - tj. większa niż 10000.00 zł"},
      {"exempt while not editable",
       [](PIT36LReturn& r) {
         r.Page.P(27) = A("90000");
         r.Page.ExemptEditable = false;
       },
       4323, "Suma przychodów zwolnionych nie może przekraczać 85528 zł"},
      {"health above the 2022 limit",
       [](PIT36LReturn& r) {
         r.Page.TaxYear = 2022;
         r.Page.VariantIndex = 0;
         r.Page.EnterDeduction(3, A("10200"));
       },
       6832, "Składki zdrowotne nie mogą być większe niż 8700 zł"},
      {"health in a year whose limit is not known",
       [](PIT36LReturn& r) {
         r.Page.TaxYear = 2027;
         r.Page.Typed(41) = A("100");
       },
       6832,
       "Brak limitu odliczenia składek zdrowotnych na rok 2027 (ogłasza go Minister Finansów w grudniu roku "
       "poprzedniego). Ta wersja programu go nie zna, więc składek zdrowotnych nie odlicza - sprawdź, czy jest "
       "nowsza wersja programu."},
      {"losses without sources", [](PIT36LReturn& r) { r.Page.LossSources = " \t"; }, 6812,
       "Trzeba podać źródła strat z lat ubiegłych"},
      {"decrease above the base",
       [](PIT36LReturn& r) {
         r.Page.P(70) = A("200000");
         r.Page.RecalcTax(false);
       },
       8375,
       "Nieodliczone w poprzednich latach wierzytelności i zobowiązania nie mogą być większe niż podstawa "
       "obliczenia podatku"},
      {"additions without titles",
       [](PIT36LReturn& r) {
         r.Page.P(76) = A("10");
         r.Page.AdditionTitles.assign(2, '\n');
       },
       6917, "Trzeba podać tytuły doliczeń do podatku"},
      {"R2 above R1", [](PIT36LReturn& r) { r.Page.P(141) = A("1"); }, 6845,
       "Podatek wg art.30a ust.9 nie może być większy niż wg art.30a ust.1"},
      {"KRS short",
       [](PIT36LReturn& r) {
         r.Page.P(173) = A("10");
         r.Page.KrsNumber = "12345";
       },
       2532, "Trzeba podać 10-cyfrowy numer KRS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PIT36LReturn r(7, 2024);
    FillSample19(r);
    c.spoil(r);
    ScopedMsgBoxAnswers answers;
    EXPECT_EQ(r.Page.Validate(r.Page.VariantIndex), c.control);
    EXPECT_EQ(answers.lastText(), c.message);
  }
}

TEST(Pit36L19Check, TheOrganisationsAmountAboveItsShareIsCorrectedOnYes) {
  for (int answer : {IDYES, IDNO}) {
    PIT36LReturn r(7, 2024);
    FillSample19(r);
    r.Page.KrsNumber = "0000012345";
    r.Page.P(173) = A("500");
    ScopedMsgBoxAnswers answers({answer});
    EXPECT_EQ(r.Page.Validate(2), answer == IDYES ? 2535 : 0);
    EXPECT_EQ(answers.asked().front().text,
              "Kwota dla organizacji pożytku publicznego przekracza 1,5% należnego podatku.\nPoprawić?");
    // 1,5 % of 23 750 is 356,25.
    EXPECT_EQ(r.Page.P(173), A(answer == IDYES ? "356.2" : "500"));
  }
}

}  // namespace
