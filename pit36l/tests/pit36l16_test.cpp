// PIT-36L (16)/(17), tax years 2019 and 2020: the thirteen steps with the
// floors from the advances and the bad debts of 2020, the page's checks
// with their controls, the printout.
#include <gtest/gtest.h>

#include "base/msgbox/msgbox_answers.h"
#include "edeclarations/kit/edekkit.h"
#include "pit36l/flat/flatrate.h"
#include "pit36l/tests/pit36ltest.h"

namespace pit36l16_test {

using namespace pit36ltest;
using PIT36L16::PIT36LReturn;

// A business with this income alone (no advances, no deductions).
void IncomeOnly(PIT36LReturn& r, const char* income, const char* loss = "0") {
  // Puts the income or loss straight into PIT/B, with no revenue or costs behind it. It ends with
  // a full recalculation, so whatever a test wants taken into account, such as health
  // contributions or bad debts, must be set before the call.
  r.Persons[0] = {"5260250274", "", "Jan", "Nowak", MakePackedDate(1975, 5, 17)};
  r.PitB.ownActivity = true;
  r.PitB.d1Income = A(income);
  r.PitB.d1Loss = A(loss);
  r.Page.RecalcAllAndAccount();
}

TEST(Pit36L16, TheBaseTheTaxAndTheOrganisationsShare) {
  struct Case {
    // Both the base and the tax due round half up: 12 344,50 gives 12 345, while 12 344,49 gives
    // 12 344. The share is cut from the rounded tax due, so 2 346 and 2 345 give 23,46 and 23,45
    // and both end as 23,4.
    const char *income, *health, *base, *tax, *due, *opp;
  } cases[] = {
      {"12345", "0", "12345", "2345.55", "2346", "23.4"},
      {"12344.50", "0", "12345", "2345.55", "2346", "23.4"},
      {"12344.49", "0", "12344", "2345.36", "2345", "23.4"},
      // Tax after deductions 999,50: due 1 000, 1 % of it 10,0.
      {"10000", "900.50", "10000", "1900", "1000", "10"},
      // Due 1 099: 10,99 cut to 10,9.
      {"10000", "801", "10000", "1900", "1099", "10.9"},
      // Health above the tax: all of the tax, nothing due.
      {"1000", "500", "1000", "190", "0", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.income);
    PIT36LReturn r(7, 2019);
    r.Page.KrsNumber = "0000012345";
    // Has to precede IncomeOnly, whose recalculation takes the contributions into the tax.
    r.Page.HealthFromBooks = A(c.health);
    IncomeOnly(r, c.income);
    EXPECT_EQ(r.Page.P(64), A(c.base));
    EXPECT_EQ(r.Page.P(65), A(c.tax));
    // The deduction stops at the tax: in the last row 500 of contributions against a tax of 190
    // gives 190.
    EXPECT_EQ(r.Page.P(69), flat::Min(A(c.health), A(c.tax)));
    EXPECT_EQ(r.Page.P(73), A(c.due));
    EXPECT_EQ(r.Page.P(164), A(c.opp));
  }
}

TEST(Pit36L16, TheSettlementWithTheAdvancesAndR1MinusR2) {
  PIT36LReturn r(7, 2019);
  IncomeOnly(r, "10000");  // tax due 1 900
  // The advances due and paid are both set equal to the tax due, so all four results of the
  // settlement start from zero.
  r.Page.P(26) = A("1900");
  r.Page.P(129) = A("1900");
  r.Page.RecalcTax(false);
  EXPECT_EQ(r.Page.P(75), CAmount());
  EXPECT_EQ(r.Page.P(76), CAmount());
  EXPECT_EQ(r.Page.P(136), CAmount());
  EXPECT_EQ(r.Page.P(137), CAmount());
  r.Page.Enter(132, A("1000.50"));
  // The difference is rounded to whole zlotys, 1 000,50 to 1 001, and with the advances exactly
  // covering the tax it becomes the whole amount to pay.
  EXPECT_EQ(r.Page.P(134), A("1001"));
  EXPECT_EQ(r.Page.P(136), A("1001"));
  r.Page.Enter(133, A("2000"));  // R2 above R1
  // An R2 above R1 gives zero and not a negative amount, so it cannot lower what is to be paid.
  EXPECT_EQ(r.Page.P(134), CAmount());
  r.Page.P(26) = A("2500");
  r.Page.P(129) = A("2400");
  r.Page.RecalcTax(false);
  // The advances due give 2 500 - 1 900 = 600, the advances paid 2 400 - 1 900 = 500. The two
  // comparisons are kept apart.
  EXPECT_EQ(r.Page.P(76), A("600"));
  EXPECT_EQ(r.Page.P(137), A("500"));
}

// Two ways of recalculating are told apart. Enter starts from the edited position and keeps what
// the user typed there; OnPitBChanged runs the chain from the top and applies the limits from the
// advances again. The steps share one return, so their order matters.
TEST(Pit36L16, DeductionsKeepTheAdvancesFloorsAndTheTypedValues) {
  PIT36LReturn r(7, 2019);
  FillSample16(r);
  // 150 000 income - 1 000 losses - 15 000 social contributions.
  EXPECT_EQ(r.Page.P(38), A("134000"));
  EXPECT_EQ(r.Page.P(65), A("25460"));
  EXPECT_EQ(r.Page.P(69), A("4000"));
  EXPECT_EQ(r.Page.P(73), A("21460"));
  // 24 000 of advances due less 21 460; the 540 below is counted from the 22 000 actually paid.
  EXPECT_EQ(r.Page.P(76), A("2540"));
  EXPECT_EQ(r.Page.P(137), A("540"));
  // Losses typed below the advances' sum hold until the chain comes from
  // above, which puts the sum back.
  r.Page.Enter(34, A("500"));
  EXPECT_EQ(r.Page.P(34), A("500"));
  r.Page.OnPitBChanged();
  EXPECT_EQ(r.Page.P(34), A("1000"));
  // An exemption above the income is cut; the edit keeps what was typed
  // and the check names it.
  r.Page.Enter(32, A("200000"));
  EXPECT_EQ(r.Page.P(32), A("150000"));
  EXPECT_EQ(r.Page.Typed(32), A("200000"));
  // The exemption has used up the whole income, so no losses can be deducted and the base is zero.
  EXPECT_EQ(r.Page.P(34), CAmount());
  EXPECT_EQ(r.Page.P(63), CAmount());
  {
    ScopedMsgBoxAnswers answers;
    // The page itself holds the cut 150 000; the check can still object because it has the typed
    // 200 000 to go by.
    EXPECT_EQ(r.Page.Validate(0), 6811);
    EXPECT_EQ(answers.lastText(), "Suma odliczeń od dochodu nie może być większa niż dochód");
  }
  r.Page.OnPitBChanged();
  // The run from the top replaces the typed value with the cut one, so the excess is no longer
  // remembered.
  EXPECT_EQ(r.Page.Typed(32), A("150000"));
  // Foreign social contributions above the whole are cut from above.
  r.Page.Enter(32, CAmount());
  r.Page.Enter(36, A("20000"));
  // Right after the edit the amount stays above the 15 000 of all contributions; only the next run
  // from the top cuts it.
  EXPECT_EQ(r.Page.P(36), A("20000"));
  r.Page.OnPitBChanged();
  EXPECT_EQ(r.Page.P(36), A("15000"));
}

// The first and last sums reduce, the middle two increase. With income, 10 000 - (1 000 + 2 000) +
// (500 + 300) = 7 800. With a loss the signs turn, 5 000 + 1 400 - 1 000 = 5 400. With neither,
// the 200 of reductions is not used and the 700 of increases becomes the base.
TEST(Pit36L16, TheBadDebtsOf2020MoveTheBaseOrTheLoss) {
  struct Case {
    const char* name;
    int variant;
    const char *income, *loss;
    std::array<const char*, 4> w;
    const char *reductions, *increases, *base, *lossAfter;
  } cases[] = {
      {"income", 1, "10000", "0", {"1000", "500", "300", "2000"}, "3000", "800", "7800", "0"},
      {"no income, liabilities increase", 1, "0", "0", {"200", "700", "0", "0"}, "0", "700", "700", "0"},
      {"loss above the increases", 1, "0", "5000", {"1000", "700", "300", "400"}, "1400", "1000", "0", "5400"},
      {"the (16) form has none", 0, "10000", "0", {"1000", "500", "300", "2000"}, "0", "0", "10000", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PIT36LReturn r(7, c.variant == 1 ? 2020 : 2019);
    for (std::size_t i = 0; i < 4; ++i) r.Wz1.sums[i] = A(c.w[i]);
    IncomeOnly(r, c.income, c.loss);
    EXPECT_EQ(r.Page.P(59), A(c.reductions));
    EXPECT_EQ(r.Page.P(60), A(c.increases));
    // The (16) form leaves this position at zero, and P(63) then carries the unchanged income as
    // the base.
    EXPECT_EQ(r.Page.P(61), c.variant == 1 ? A(c.base) : CAmount());
    EXPECT_EQ(r.Page.P(62), A(c.lossAfter));
    EXPECT_EQ(r.Page.P(63), A(c.base));
  }
}

// All message texts are compared in the order they appear, so an additional or missing question
// fails the case even if the control is right.
TEST(Pit36L16, ChecksStopAtTheirControl) {
  struct Case {
    const char* name;
    void (*spoil)(PIT36LReturn&);
    std::vector<int> answers;
    int control;
    std::vector<std::string> messages;
  } cases[] = {
      {"business without NIP", [](PIT36LReturn& r) { r.Persons[0].nip.clear(); }, {}, 4322,
       {"Podatnik prowadzi działalność gospodarczą, więc jego identyfikatorem musi być NIP (którego brak)"}},
      {"losses without sources", [](PIT36LReturn& r) { r.Page.LossSources = "  "; }, {}, 6812,
       {"Trzeba podać źródła strat z lat ubiegłych"}},
      {"additions without titles", [](PIT36LReturn& r) { r.Page.Enter(66, A("100")); }, {}, 6917,
       {"Trzeba podać tytuły doliczeń do podatku"}},
      {"social abroad above the whole", [](PIT36LReturn& r) { r.Page.Enter(36, A("16000")); }, {}, 6816,
       {"Składki zapłacone za granicą nie mogą być większe niż suma wszystkich składek"}},
      {"health abroad above the whole", [](PIT36LReturn& r) { r.Page.P(70) = A("4001"); }, {}, 6833,
       {"Składki zapłacone za granicą nie mogą być większe niż suma wszystkich składek"}},
      {"R2 above R1", [](PIT36LReturn& r) { r.Page.Enter(133, A("10")); }, {}, 6845,
       {"Podatek wg art.30a ust.9 nie może być większy niż wg art.30a ust.1"}},
      {"organisation above 1 %, No, no KRS", [](PIT36LReturn& r) { r.Page.P(164) = A("300"); }, {IDNO}, 2532,
       {flat::kOpp1Question, "Trzeba podać 10-cyfrowy numer KRS"}},
      {"organisation above 1 %, Yes",
       [](PIT36LReturn& r) {
         r.Page.KrsNumber = "0000012345";
         // 1 % of the sample's tax due of 21 460 is 214,60, so 300 is too much and brings up the
         // question.
         r.Page.P(164) = A("300");
       },
       {IDYES}, 2535, {flat::kOpp1Question}},
      {"KRS alone", [](PIT36LReturn& r) { r.Page.KrsNumber = "1"; }, {}, 0, {}},
      {"income abroad above the business income",
       [](PIT36LReturn& r) {
         r.PitZg.SelectCountry(0);
         r.PitZg.SetCountryCode("DE");
         r.PitZg.EnterFlat(false, A("150000.01"));
       },
       {}, 6801,
       {"W części D. PIT-36L należy wykazać dochody, o których mowa w art.30c ust.4 i 5 ustawy, wykazane w "
        "załącznikach PIT/ZG"}},
      {"overpayment to a wrong IBAN",
       [](PIT36LReturn& r) {
         // The sample ends with an overpayment of 540, so there is money to be returned to the
         // account named here.
         r.Page.AccountHolder = "Jan Nowak";
         r.Page.AccountIban = "PL61109010140000071219812875";
       },
       {}, 2552, {"Niepoprawny numer IBAN"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The year 2020 belongs to variant 1, the index passed to Validate below.
    PIT36LReturn r(7, 2020);
    FillSample16(r);
    c.spoil(r);
    ScopedMsgBoxAnswers answers({c.answers.begin(), c.answers.end()});
    EXPECT_EQ(r.Page.Validate(1), c.control);
    std::vector<std::string> asked;
    for (const auto& a : answers.asked()) asked.push_back(a.text);
    EXPECT_EQ(asked, c.messages);
    if (c.control == 2535) {
      // Yes replaces the 300 with the permitted amount, though the check still stops at the
      // control.
      EXPECT_EQ(r.Page.P(164), A("214.6"));
    }
  }
}

TEST(Pit36L16, ThePrintoutNumbersEachVariant) {
  struct Case {
    int year;
    // The printed position numbers shift between the two forms. Neighbouring positions are worked
    // out from these: A - B is one before B - A, the account holder is three before the card and
    // the IBAN one before it.
    const char *revenue, *bMinusA, *krs, *opp, *card, *paidTotal, *interestMay;
  } cases[] = {{2019, "20", "59", "146", "147", "165", "111", "137"},
               {2020, "22", "76", "163", "164", "183", "128", "154"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    PIT36LReturn r(7, static_cast<std::int16_t>(c.year));
    FillSample16(r);
    r.Page.Mark[12] = true;
    r.Page.ExemptionYear = 2017;
    r.Page.KrsNumber = "0000012345";
    // Run after the KRS number is set, so that the share of 214,60 is there to print.
    r.Page.RecalcTax(false);
    r.Page.Interest[4] = A("12");
    r.Page.AccountHolder = "Jan Nowak";
    r.Page.AccountIban = "PL61109010140000071219843874";
    Recording out;
    r.PrintInto(out, false);
    EXPECT_EQ(out.At("6"), "check:010");
    EXPECT_EQ(out.At("7"), "<none>");
    EXPECT_EQ(out.At("12"), "check:01");
    EXPECT_EQ(out.At("P12A"), "2017");
    // The same number means different things on the two forms: the costs for 2019, a check box for
    // 2020.
    EXPECT_EQ(out.At("21"), c.year == 2020 ? "check:00" : "50000.00");
    EXPECT_EQ(out.At(c.revenue), "200000.00");
    EXPECT_EQ(out.At(std::to_string(std::stoi(c.bMinusA) - 1)), "0");
    EXPECT_EQ(out.At(c.bMinusA), "2540");
    EXPECT_EQ(out.At(c.krs), "0000012345");
    EXPECT_EQ(out.At(c.opp), "214.60");
    EXPECT_EQ(out.At(std::to_string(std::stoi(c.opp) + 2)), "check:00");
    EXPECT_EQ(out.At(c.paidTotal), "22000");
    EXPECT_EQ(out.At(c.interestMay), "12");
    EXPECT_EQ(out.At(std::to_string(std::stoi(c.card) - 3)), "Jan Nowak");
    // Stored without spaces and printed in groups of four.
    EXPECT_EQ(out.At(std::to_string(std::stoi(c.card) - 1)), "PL61 1090 1014 0000 0712 1984 3874");
    EXPECT_EQ(out.At(c.card), "check:00");
  }
  // A debt to pay instead: A - B printed, B - A as 0.
  PIT36LReturn r(7, 2019);
  FillSample16(r);
  // Advances of 20 000 against a tax due of 21 460 turn the balance round and leave 1 460 on the A
  // - B side.
  r.Page.P(26) = A("20000");
  r.Page.RecalcTax(false);
  Recording out;
  r.PrintInto(out, false);
  EXPECT_EQ(out.At("58"), "1460");
  EXPECT_EQ(out.At("59"), "0");
  // Position 162 is the account holder on the 2019 form, the card's 165 less three; no holder was
  // given here, so nothing is printed.
  EXPECT_EQ(out.At("162"), "<none>");
}

// Printing with the attachments: PIT/BR's costs are told to be made outside
// the program, and Cancel ends the command before anything is printed.
TEST(Pit36L16, PrintingWithTheAttachmentsTellsOfPitBR) {
  PIT36LReturn r(7, 2019);
  FillSample16(r);
  // This deduction is what makes the program mention PIT/BR when the attachments are printed.
  r.Page.Enter(39, A("100"));
  // Yes asks for the attachments and Cancel answers the notice that follows; the order of the
  // answers is the order of the boxes.
  ScopedMsgBoxAnswers answers({IDYES, IDCANCEL});
  flat::FlatFocus focus;
  EXPECT_FALSE(r.PrintRun(edekcmd::kPrintPositions, false, focus));
  // Fatal, because the lines below index both entries.
  ASSERT_EQ(answers.asked().size(), 2u);
  EXPECT_EQ(answers.asked()[0].text, "Czy wydrukować też załączniki?");
  EXPECT_EQ(answers.asked()[1].text, "Załącznik PIT/BR trzeba sporządzić poza programem");
}

}  // namespace pit36l16_test
