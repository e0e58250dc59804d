// PIT-36L (9) to (15) and PIT-36LS (15), the tax years up to 2018: the
// twelve steps with the R3 settlement up to (13), the checks with their
// controls, the documents of every variant both ways with the conversion
// of a stored (13), and the printout's strike-out fields.
#include <gtest/gtest.h>

#include <deque>

#include "base/msgbox/msgbox_answers.h"
#include "base/xml/xmldom.h"
#include "pit36l/edition9/variants.h"
#include "pit36l/tests/pit36l09test.h"

namespace pit36l09_test {

using namespace pit36l09test;
using pit36ltest::ExpectGolden;
using pit36ltest::ReadFile;
using pit36ltest::Recording;
using PIT36L09::kR3;
using PIT36L09::kRMinusR1;
using PIT36L09::PIT36LReturn;

// The 5 000 of P(35) first reduces the year's business loss, and what is left over raises the
// income. With a loss of 3 000 the reduction is 3 000 and the other 2 000 becomes income to tax;
// with a loss of 8 000 all 5 000 goes against it and 3 000 of loss remains. In each row the
// reduction and the increase add up to 5 000.
TEST(Pit36L09, LostDeductionsAgainstTheBusinessLoss) {
  const struct {
    const char *costs, *reduction, *lossAfter, *increase, *incomeToTax;
  } cases[] = {
      {"13000", "3000", "0", "2000", "2000"},  // loss 3 000
      {"18000", "5000", "3000", "0", "0"},     // loss 8 000
      {"4000", "0", "0", "5000", "11000"},     // income 6 000: all of it raises the base
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.costs);
    // A new return for each row, so that no typed or computed position is carried over from the
    // row before.
    PIT36LReturn r(7, 2017);
    r.Business.totalRevenue = A("10000");
    r.Business.totalCosts = A(c.costs);
    r.Page.P(35) = A("5000");
    // The totals and P(35) are plain assignments; the positions read below follow them only after
    // this recalculation.
    r.Page.RecalcFromPitB(false);
    EXPECT_EQ(r.Page.P(37), A(c.reduction));
    EXPECT_EQ(r.Page.P(39), A(c.lossAfter));
    EXPECT_EQ(r.Page.P(36), A(c.increase));
    EXPECT_EQ(r.Page.P(41), A(c.incomeToTax));
  }
}

// One return is edited step by step here, so each block starts from what the block before left
// behind. Moving or removing a step changes the numbers expected after it.
TEST(Pit36L09, TheChainFromTheIncomeToTheSettlement) {
  PIT36LReturn r(7, 2018);
  FillSample(r);
  PIT36L09::PIT36LPg& pg = r.Page;
  // 150 000 - 1 000 - 15 000; 19 % of 134 000; health 4 000 off the tax.
  EXPECT_EQ(pg.P(15), A("150000"));
  EXPECT_EQ(pg.P(31), A("134000"));
  EXPECT_EQ(pg.P(43), A("25460"));
  EXPECT_EQ(pg.P(52), A("21460"));
  // All twelve advances of 2 000 count as due, so 24 000 - 21 460 leaves 2 540 in P(55). Only
  // eleven were paid, 22 000, so the overpayment in P(115) is 540, smaller by the unpaid December.
  EXPECT_EQ(pg.P(53), A("24000"));
  EXPECT_EQ(pg.P(55), A("2540"));
  EXPECT_EQ(pg.P(115), A("540"));
  // The exemption and the deceased's loss come before the losses; the
  // estate's edit is there in (15) only.
  pg.EnterDeduction(23, A("100000"));
  // The exemption of 100 000 leaves 50 000 of income, still room for the whole 1 000 of losses and
  // 15 000 of contributions, hence 34 000.
  EXPECT_EQ(pg.P(25), A("1000"));
  EXPECT_EQ(pg.P(31), A("34000"));
  pg.EnterDeduction(23, A("160000"));
  // The position is cut to the income of 150 000, which leaves nothing for the losses to be
  // deducted from. Typed() keeps the 160 000 as entered, and that is what lets a later check see
  // that too much was asked for.
  EXPECT_EQ(pg.P(23), A("150000"));
  EXPECT_EQ(pg.P(25), CAmount());
  EXPECT_EQ(pg.Typed(23), A("160000"));
  // Without the exemption the losses and contributions are deducted in full again. The next block
  // needs that: 17 234,50 - 1 000 - 15 000 = 1 234,50.
  pg.EnterDeduction(23, CAmount());
  // Income 1 234,50: base 1 235, tax 234,65; health above the tax is cut to
  // it and the part paid abroad with it.
  r.Business.totalRevenue = A("17234.50");
  r.Business.totalCosts = A("0");
  pg.P(48) = A("500");
  pg.AdvanceHealth = A("400");
  pg.RecalcFromPitB(false);
  EXPECT_EQ(pg.P(41), A("1234.50"));
  EXPECT_EQ(pg.P(42), A("1235"));
  EXPECT_EQ(pg.P(43), A("234.65"));
  EXPECT_EQ(pg.P(47), A("234.65"));
  // The 500 set as paid abroad exceeds both the health contributions of 400 and the tax of 234,65,
  // and it ends at the lowest of the three.
  EXPECT_EQ(pg.P(48), A("234.65"));
  EXPECT_EQ(pg.P(52), CAmount());

  // The settlement: R3 up to (13), R1 - R2 from (14).
  const struct {
    int year;
    const char *r1, *r2, *r3, *r1MinusR, *rMinusR1;
  } settlements[] = {
      {2016, "100", "150", "20", "0", "70"},
      {2016, "300", "150", "20.40", "130", "0"},
      {2018, "100", "150", "0", "0", "0"},
      {2018, "300", "150", "0", "150", "0"},
  };
  // Up to (13) R is R2 + R3, so the first row gives 170 - 100 = 70 on the R - R1 side, and the
  // second 300 - 170,40 = 129,60, rounded to 130. From (14) an R2 above R1 simply gives zero on
  // both sides, as in the third row.
  for (const auto& s : settlements) {
    SCOPED_TRACE(std::string(s.r1) + " " + s.r2 + " " + s.r3);
    PIT36LReturn t(7, static_cast<std::int16_t>(s.year));
    FillSample(t);
    t.Page.EnterDeduction(111, A(s.r1));
    t.Page.EnterDeduction(112, A(s.r2));
    t.Page.EnterDeduction(kR3, A(s.r3));
    EXPECT_EQ(t.Page.P(113), A(s.r1MinusR));
    EXPECT_EQ(t.Page.P(kRMinusR1), A(s.rMinusR1));
    // 21 460 due and R1 - R against 22 000 paid and (R2 + R3) - R1.
    const CAmount x = A("21460") + A(s.r1MinusR), y = A("22000") + A(s.rMinusR1);
    // Worked for the first row: x is 21 460, y is 22 000 + 70, so 610 is overpaid and nothing is
    // left to pay. At most one of P(114) and P(115) is ever non-zero.
    EXPECT_EQ(t.Page.P(115), x < y ? y - x : CAmount());
    EXPECT_EQ(t.Page.P(114), x < y ? CAmount() : x - y);
  }
}

// The share is cut down and never rounded up: 1 % of 1 999 is 19,99 and gives 19,90, the same as
// for 1 990, and 0,99 gives 0,90.
TEST(Pit36L09, TheOrganisationsAmountIsOnePercentCutToTensOfGrosze) {
  const struct {
    const char *taxDue, *opp;
  } cases[] = {{"1999", "19.90"}, {"1990", "19.90"}, {"99", "0.90"}, {"1000", "10"}, {"0", "0"}};
  for (const auto& c : cases) {
    PIT36LReturn r(7, 2018);
    r.Page.KrsNumber = "0000012345";
    r.Page.AdvanceHealth = CAmount();
    // A tax due of exactly the case's amount: 19 % of the base.
    r.Business.totalRevenue = A(c.taxDue).MulDiv(100, 19);
    r.Page.RecalcFromPitB(false);
    // Fatal on purpose: if the tax due missed the row's amount, the comparison of the share below
    // would mean nothing.
    ASSERT_EQ(r.Page.P(52), A(c.taxDue));
    EXPECT_EQ(r.Page.P(142), A(c.opp)) << c.taxDue;
  }
}

// Each case takes the complete sample, breaks one thing in it and expects Validate to return the
// number of the control at fault, with 0 for a page that passes. The text compared is that of the
// first message box, or empty when none was shown.
TEST(Pit36L09, ChecksStopAtTheirControls) {
  struct Case {
    const char* name;
    int year;
    bool estate;
    // A plain function pointer, so the lambdas in the table cannot capture anything; they reach
    // the return through the parameter alone.
    void (*spoil)(PIT36LReturn&);
    std::deque<int> answers;
    int control;
    const char* message;
  };
  const char* deduction = "Suma odliczeń od dochodu nie może być większa niż dochód";
  const Case cases[] = {
      {"business without NIP", 2018, false, [](PIT36LReturn& r) { r.Persons[0].nip.clear(); }, {}, 4322,
       "Podatnik prowadzi działalność gospodarczą, więc jego identyfikatorem musi być NIP (którego brak)"},
      {"no business, no NIP", 2018, false,
       [](PIT36LReturn& r) {
         r.Persons[0].nip.clear();
         // The totals stay filled in, so it is the list of activities that decides whether a NIP
         // is demanded.
         r.Business.activities.clear();
       },
       {}, 0, ""},
      {"estate with special branches", 2018, true, [](PIT36LReturn& r) { r.Page.P(18) = A("100"); }, {}, 4318,
       "W PIT-36LS nie można wykazywać przychodów, kosztów ani należnych zaliczek z działów specjalnych produkcji "
       "rolnej"},
      {"exemption above the income", 2018, false,
       [](PIT36LReturn& r) { r.Page.EnterDeduction(23, A("200000")); }, {}, 6811, deduction},
      {"losses 5 000 against income 3 000", 2015, false,
       [](PIT36LReturn& r) {
         // 53 000 of revenue against the sample's 50 000 of costs gives the income of 3 000.
         r.Business.totalRevenue = A("53000");
         // With the contributions gone, the losses are the one deduction left to exceed the
         // income, so the check stops at their control.
         r.Page.AdvanceSocial = CAmount();
         // The lower income has to be in the page before the losses are entered, because the entry
         // is cut against it.
         r.Page.RecalcFromPitB(false);
         r.Page.EnterDeduction(25, A("5000"));
       },
       {}, 6813, deduction},
      {"losses without their sources", 2014, false, [](PIT36LReturn& r) { r.Page.LossSources = "  "; }, {}, 6812,
       "Trzeba podać źródła strat z lat ubiegłych"},
      {"social contributions paid abroad above all", 2018, false,
       [](PIT36LReturn& r) { r.Page.EnterDeduction(28, A("15000.01")); }, {}, 6816,
       "Składki zapłacone za granicą nie mogą być większe niż suma wszystkich składek"},
      {"R2 above R1", 2013, false,
       [](PIT36LReturn& r) {
         r.Page.EnterDeduction(111, A("10"));
         r.Page.EnterDeduction(112, A("11"));
       },
       {}, 6845, "Podatek wg art.30a ust.9 nie może być większy niż wg art.30a ust.1"},
      {"20,00 for the organisation on a tax due of 1 999", 2018, false,
       [](PIT36LReturn& r) {
         r.Page.KrsNumber = "0000012345";
         // Both positions are written directly, bypassing the recalculation that would put the
         // share right. 1 % of 1 999 is cut to 19,90, so 20 is a step of ten grosze too much.
         r.Page.P(52) = A("1999");
         r.Page.P(142) = A("20");
       },
       {IDYES}, 2535, flat::kOpp1Question},
      {"a KRS of 9 digits", 2018, false,
       [](PIT36LReturn& r) {
         r.Page.KrsNumber = "000001234";
         // 10 is well below 1 % of the sample's tax due of 21 460, so the first box is about the
         // number and not about the amount.
         r.Page.P(142) = A("10");
       },
       {IDNO}, 2532, "Trzeba podać 10-cyfrowy numer KRS"},
      {"income abroad above the business income", 2016, false,
       [](PIT36LReturn& r) {
         r.PitZg.SelectCountry(0);
         r.PitZg.SetCountryCode("DE");
         // One grosz above the sample's business income of 150 000, the smallest excess there can
         // be. The country is selected first, since the amounts are entered for the selected one.
         r.PitZg.EnterFlat(false, A("150000.01"));
       },
       {}, 6801,
       "W części D. PIT-36L należy wykazać dochody, o których mowa w art.30c ust.4 i 5 ustawy, wykazane w "
       "załącznikach PIT/ZG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PIT36LReturn r(7, static_cast<std::int16_t>(c.year), c.estate);
    FillSample(r);
    // Spoiling comes after the sample, whose filling ends with a full recalculation and would
    // otherwise cover up the damage.
    c.spoil(r);
    ScopedMsgBoxAnswers answers(c.answers);
    EXPECT_EQ(r.Page.Validate(r.Variant()), c.control);
    EXPECT_EQ(answers.asked().empty() ? std::string() : answers.asked().front().text, c.message);
    if (c.control == 2535) {
      // Yes to the question puts the share back to the permitted amount, yet Validate still stops
      // at the control.
      EXPECT_EQ(r.Page.P(142), A("19.90"));
    }
  }
}

// The sample with what each form shows: the art. 25a mark, losses with
// their sources, interest, an organisation, R1 to R3 where the form has
// them, a country abroad from (12), the large-family card in (15).
void Dress(PIT36LReturn& r) {
  FillSample(r);
  r.Page.Mark[10] = true;
  r.Page.KrsNumber = "0000012345";
  r.Page.OppPurpose = "Hospicjum";
  r.Page.OppConsent = true;
  r.Page.EnterDeduction(111, A("300"));
  r.Page.EnterDeduction(112, A("100"));
  // Variant() counts the forms from zero: 0 is (9), 3 is (12), 4 is (13), 5 is (14) and 6 is (15).
  // Tests of the variant in this file must use the index and not the form's number.
  if (r.Variant() <= 4) r.Page.EnterDeduction(kR3, A("50"));
  if (r.Variant() >= 3) {
    r.PitZg.SelectCountry(0);
    r.PitZg.SetCountryCode("DE");
    r.PitZg.EnterFlat(false, A("10000"));
    r.PitZg.EnterFlat(true, A("1000"));
  }
  // An estate takes no contributions from the advances; the deceased's
  // loss is its own.
  if (r.IsEstate()) {
    // The typed value of position 27 is stored apart from the sums of the advances, so it is
    // cleared together with them.
    r.Page.AdvanceSocial = r.Page.AdvanceHealth = r.Page.Typed(27) = CAmount();
    r.Page.EnterDeduction(26, A("2000"));
  }
  // Some of the fields above were set directly, so the tax is recalculated to bring the positions
  // in line before the return is written or compared.
  r.Page.RecalcTax(false);
  r.Page.LargeFamilyCard = r.Variant() == 6;
}

// The path is return, document, golden text, a second return read from that text, and a second
// document. A field that ReadXml loses or changes shows up as a difference between the two texts,
// even if the first one matched the golden file.
TEST(Pit36L09, GoldenDocumentsOfEveryVariantReadBackUnchanged) {
  const struct {
    int year;
    bool estate;
    const char *golden, *formName, *symbol;
  } cases[] = {
      {2013, false, "pit36l_09", "PIT-36L(9)", "PIT-36L"},   {2014, false, "pit36l_10", "PIT-36L(10)", "PIT-36L"},
      {2015, false, "pit36l_11", "PIT-36L(11)", "PIT-36L"},  {2016, false, "pit36l_12", "PIT-36L(12)", "PIT-36L"},
      {2017, false, "pit36l_14", "PIT-36L(14)", "PIT-36L"},  {2018, false, "pit36l_15", "PIT-36L(15)", "PIT-36L"},
      {2018, true, "pit36ls_15", "PIT-36LS(15)", "PIT-36LS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.golden);
    PIT36LReturn r(7, static_cast<std::int16_t>(c.year), c.estate);
    Dress(r);
    ScopedMsgBoxAnswers answers;
    Written w = Write(r);
    ASSERT_TRUE(w.ok) << answers.lastText();
    EXPECT_EQ(w.formName, c.formName);
    EXPECT_EQ(w.symbol, c.symbol);
    const std::string text = w.doc.ToXmlText(true);
    ExpectGolden(text, c.golden);
    // (9) to (11) carry their instructions; (11) names the taxpayer
    // without the types' prefix.
    const int v = r.Variant();
    EXPECT_EQ(text.find("<Pouczenie1>") != std::string::npos, v <= 2);
    EXPECT_EQ(text.find("<Pouczenie3>") != std::string::npos, v == 0);
    EXPECT_EQ(text.find("<Pouczenia>1</Pouczenia>") != std::string::npos, v >= 3);
    EXPECT_EQ(text.find("<etd:NIP>") == std::string::npos, v == 2);
    // The year is given as 0, so the year and the variant have to come from the document. Whether
    // it is an estate is still told to the constructor.
    PIT36LReturn back(7, 0, c.estate);
    ASSERT_TRUE(back.ReadXml(ParseXml(text, "Deklaracja", false), w.filler, true)) << answers.lastText();
    EXPECT_EQ(back.Variant(), v);
    EXPECT_EQ(back.Business.activities.size(), 1u);
    Written again = Write(back);
    ASSERT_TRUE(again.ok) << answers.lastText();
    EXPECT_EQ(again.doc.ToXmlText(true), text);
  }
}

// Returns the stored document as a string of its own, which a test may alter before parsing
// without touching the file.
std::string Golden(const char* name) { return ReadFile(std::string(KALDER_TEST_DATA_DIR) + "/" + name + ".xml"); }

// The stages must keep this order. While R3 is 50 the conversion is refused outright; once it is
// zero the program asks, Cancel gives no document and OK writes the newer form.
TEST(Pit36L09, AStoredThirteenIsWrittenAsFourteenUnlessItHasR3) {
  ScopedMsgBoxAnswers answers;
  PIT36LReturn r(7, 0);
  ASSERT_TRUE(r.ReadXml(ParseXml(Golden("pit36l_13"), "Deklaracja", false), {}, true)) << answers.lastText();
  EXPECT_EQ(r.Variant(), 4);
  EXPECT_EQ(r.TaxYear(), 2017);
  // This non-zero R3 is what blocks the conversion below; with a golden document lacking it, the
  // refusal would not be reached.
  EXPECT_EQ(r.Page.P(kR3), A("50"));
  EXPECT_EQ(r.Page.P(kRMinusR1), CAmount());
  EXPECT_FALSE(Write(r, true).ok);
  EXPECT_EQ(answers.lastText(),
            "Zeznanie należy wysłać w postaci PIT-36L(14), ale nie można tego zrobić gdy podatek zapłacony za "
            "granicą wg art.30a ust.10 ustawy jest niezerowy");
  r.Page.EnterDeduction(kR3, CAmount());
  // An answer has to be queued before the call that shows the box.
  answers.Push(IDCANCEL);
  EXPECT_FALSE(Write(r).ok);
  EXPECT_EQ(answers.lastText(), "Deklaracja zostanie zarejestrowana w postaci PIT-36L(14)");
  answers.Push(IDOK);
  Written w = Write(r);
  ASSERT_TRUE(w.ok) << answers.lastText();
  EXPECT_EQ(w.formName, "PIT-36L(14)");
  EXPECT_NE(w.doc.ToXmlText(true).find("<WariantFormularza>14</WariantFormularza>"), std::string::npos);
}

TEST(Pit36L09, DocumentsItCannotWriteOrRead) {
  ScopedMsgBoxAnswers answers;
  // (14) read for 2018 cannot become (15).
  std::string fourteen = Golden("pit36l_14");
  // Both year elements are 15 characters long. If the golden text no longer held this year, find
  // would return npos and replace would throw instead of letting the test run on an unchanged
  // document.
  fourteen.replace(fourteen.find("<Rok>2017</Rok>"), 15, "<Rok>2018</Rok>");
  PIT36LReturn r(7, 0);
  ASSERT_TRUE(r.ReadXml(ParseXml(fourteen, "Deklaracja", false), {}, true));
  // Reading accepts the mismatch of form and year; only writing refuses it.
  EXPECT_FALSE(Write(r).ok);
  EXPECT_EQ(answers.lastText(),
            "Ministerstwo Finansów wymaga by zeznanie było postaci PIT-36L(15).\nNie można wykonać automatycznego "
            "przekształcenia do tej postaci.\nUtwórz zeznanie od nowa.");
  PIT36LReturn later(7, 2019);
  FillSample(later);
  EXPECT_FALSE(Write(later).ok);
  EXPECT_EQ(answers.lastText(), flat::kNewerEditionMessage);

  const struct {
    const char *from, *to, *message;
  } refused[] = {
      {"<WariantFormularza>15</WariantFormularza>", "<WariantFormularza>16</WariantFormularza>",
       "Ta wersja programu nie obsługuje PIT-36L(16) v1-0E"},
      {"<Rok>2018</Rok>", "", "Zapisana deklaracja jest niekompletna lub nie można jej odczytać"},
  };
  for (const auto& c : refused) {
    std::string text = Golden("pit36l_15");
    // The second row replaces the year with nothing, so the element is missing altogether and not
    // just empty.
    text.replace(text.find(c.from), std::string(c.from).size(), c.to);
    PIT36LReturn back(7, 0);
    EXPECT_FALSE(back.ReadXml(ParseXml(text, "Deklaracja", false), {}, true));
    EXPECT_EQ(answers.lastText(), c.message);
  }
}

TEST(Pit36L09, ThePrintoutStrikesOutTheOtherFormOfFifteen) {
  const struct {
    int year;
    bool estate;
    int mode;
    const char *zero, *zeroS;
  } cases[] = {
      {2018, false, 0, "<none>", "__________________"},
      {2018, true, 0, "____________", "<none>"},
      {2018, true, 1, "<none>", "<none>"},
      {2017, false, 0, "<none>", "<none>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.year * 10 + c.mode);
    PIT36LReturn r(7, static_cast<std::int16_t>(c.year), c.estate);
    FillSample(r);
    r.Page.PrintMode = c.mode;
    Recording out;
    r.PrintInto(out, false);
    EXPECT_EQ(out.At("0"), c.zero);
    EXPECT_EQ(out.At("0S"), c.zeroS);
    EXPECT_EQ(out.At("7"), "Nowak");
    EXPECT_EQ(out.At("8"), "Jan");
    EXPECT_EQ(out.At("9"), "17-05-1975");
  }
  // Both sides of the settlement print, the empty ones as zero; without a
  // business the income prints empty.
  PIT36LReturn r(7, 2017);
  FillSample(r);
  Recording out;
  r.PrintInto(out, false);
  EXPECT_EQ(out.At("49"), "0.00");      // A - B
  EXPECT_EQ(out.At("50"), "2540.00");   // B - A
  EXPECT_EQ(out.At("56"), "0.00");      // to pay
  // Measured against the 22 000 paid, while the 2 540 above is measured against the 24 000 due.
  EXPECT_EQ(out.At("57"), "540.00");    // overpaid
  EXPECT_EQ(out.At("13"), "200000.00");
  EXPECT_EQ(out.At("17"), "24000");
  EXPECT_EQ(out.At("82"), "2000");      // January's advance due
  r.Business.activities.clear();
  r.Business.totalRevenue = r.Business.totalCosts = CAmount();
  // The advances due are cleared by hand along with the totals, because this position is expected
  // to print empty too.
  r.Page.P(17) = CAmount();
  r.Page.RecalcFromPitB(false);
  Recording empty;
  r.PrintInto(empty, false);
  // Empty text is required here, not "0.00" as for the empty side of the settlement above.
  for (const char* p : {"13", "14", "15", "16", "17"}) EXPECT_EQ(empty.At(p), "") << p;
}

}  // namespace pit36l09_test
