// PIT-36 up to 2018: the variants by year, the positions counted from 43
// (golden per variant), the chain's own steps and the checks.
#include <gtest/gtest.h>

#include "base/msgbox/msgbox_answers.h"
#include "ownertax/taxscale.h"
#include "pit36/edition19/pit36return19.h"
#include "pit36/tests/ed29test.h"

namespace ed19_test {

using PIT36_19::Return;

// The golden text of a numbering; KALDER_UPDATE_GOLDEN writes it anew.
void ExpectGoldenText(const std::string& text, const std::string& name) {
  // The name goes into the file path and also into the failure message, which is how a mismatch
  // shows the variant it belongs to.
  const std::string path = std::string(KALDER_TEST_DATA_DIR) + "/" + name + ".txt";
  EXPECT_EQ(text, kalder::testing::GoldenFileText(path, text)) << name;
}

TEST(Pit36Edition19, VariantsByYear) {
  struct Case {
    int year, variant;
    const char *title, *print;
    unsigned mainTemplate, subjectTemplate;
  } cases[] = {
      {2012, 0, "PIT-36(19)", "PIT36_19", 223, 653}, {2013, 0, "PIT-36(19)", "PIT36_19", 223, 653},
      {2014, 1, "PIT-36(20)", "PIT36_20", 224, 653}, {2015, 2, "PIT-36(22)", "PIT36_22", 225, 654},
      {2016, 3, "PIT-36(23)", "PIT36_23", 226, 655}, {2017, 5, "PIT-36(25)", "PIT36_25", 227, 655},
      {2018, 6, "PIT-36(26)", "PIT36_26", 228, 656},
  };
  // Index 4, the column of (24) in the position table below, is reached by none of these years:
  // 2016 gives 3 and 2017 gives 5.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    EXPECT_EQ(PIT36_19::VariantOfYear(c.year), c.variant);
    Return r(1, static_cast<std::int16_t>(c.year));
    EXPECT_EQ(r.formVariant, c.variant);
    EXPECT_STREQ(r.Row().title, c.title);
    EXPECT_STREQ(r.Row().printForm, c.print);
    EXPECT_EQ(r.Row().mainTemplate, c.mainTemplate);
    EXPECT_EQ(r.Row().subjectTemplate, c.subjectTemplate);
  }
  // The year after the last one gives 7, one past the seven numberings tested below, so a caller
  // must not use it as an index unchecked.
  EXPECT_EQ(PIT36_19::VariantOfYear(2019), 7);
  // The third argument makes the return an estate's. Its title and system code differ from those
  // of (26), while the print form is the same.
  Return estate(1, 2018, true);
  EXPECT_TRUE(estate.IsEstate());
  EXPECT_STREQ(estate.Row().title, "PIT-36S(26)");
  EXPECT_STREQ(estate.Row().systemCode, "PIT36S (26)");
  EXPECT_STREQ(estate.Row().printForm, "PIT36_26");
  EXPECT_EQ(estate.pitO.edition, 23);
  EXPECT_EQ(estate.pitD.variantIndex, 4);
  // The estate is taxed alone.
  EXPECT_FALSE(estate.SelectMethod(3));
  // The counterpart of the refusal above: the same method is accepted on a return that is not an
  // estate's.
  EXPECT_TRUE(Return(1, 2017).SelectMethod(3));
}

// The counted positions against the form's tables, and each variant's whole
// numbering golden.
TEST(Pit36Edition19, PositionsCountedFrom43) {
  // One control with its position in each variant; 0 means that the variant has no such position.
  // The same control may exist for one person only: 7103 is 164 for the taxpayer in (26) and 0 for
  // the spouse everywhere. Positions cannot be worked out from control numbers either: 6991 and
  // 6997 lie 6 positions apart up to (25), but 24 apart in (26), 219 against 243.
  struct Box {
    bool main;
    int person, control;
    int numbers[7];  // (19), (20), (22), (23), (24), (25), (26)
  } boxes[] = {
      {false, 0, 7030, {43, 43, 43, 43, 43, 43, 43}},
      {false, 1, 7030, {90, 90, 94, 94, 94, 94, 98}},
      {false, 0, 7079, {81, 81, 85, 85, 85, 85, 89}},
      {false, 1, 7090, {136, 136, 144, 144, 144, 144, 152}},
      {false, 0, 7091, {137, 137, 145, 145, 145, 145, 153}},
      {false, 1, 7102, {144, 144, 152, 152, 152, 152, 163}},
      {false, 0, 7103, {0, 0, 0, 0, 0, 0, 164}},
      {false, 1, 7103, {0, 0, 0, 0, 0, 0, 0}},
      {false, 1, 7107, {152, 152, 160, 160, 160, 160, 172}},
      {false, 0, 7202, {0, 0, 0, 165, 165, 165, 177}},
      {true, 0, 7113, {157, 157, 165, 171, 171, 171, 183}},
      {true, 0, 7137, {173, 173, 181, 187, 187, 187, 198}},
      {true, 0, 7171, {191, 191, 199, 205, 205, 205, 0}},
      {true, 0, 7175, {195, 195, 203, 209, 209, 209, 218}},
      {false, 0, 6991, {261, 259, 274, 280, 280, 276, 219}},
      {false, 0, 7007, {0, 0, 0, 0, 0, 0, 240}},
      {false, 0, 6997, {267, 265, 280, 286, 286, 282, 243}},
      {false, 0, 7016, {0, 0, 0, 0, 0, 0, 270}},
      {false, 1, 7004, {0, 0, 0, 0, 0, 0, 289}},
      {false, 1, 7016, {0, 0, 0, 0, 0, 0, 322}},
      {true, 0, 7251, {0, 0, 204, 210, 210, 210, 323}},
      {true, 0, 7181, {196, 196, 209, 215, 215, 215, 328}},
      {true, 0, 7182, {197, 0, 0, 0, 0, 0, 0}},
      {true, 0, 7184, {199, 197, 210, 216, 216, 216, 330}},
      {true, 0, 7191, {206, 204, 217, 223, 223, 0, 0}},
      {true, 0, 7193, {208, 206, 219, 225, 225, 223, 337}},
      {true, 0, 7198, {211, 209, 222, 228, 228, 224, 338}},
      {true, 0, 7259, {0, 0, 225, 231, 231, 227, 341}},
      {false, 0, 6951, {213, 211, 226, 232, 232, 228, 342}},
      {false, 1, 7028, {308, 306, 321, 327, 327, 323, 413}},
      {true, 0, 2535, {311, 309, 324, 330, 330, 326, 416}},
  };
  // The variant index is also the column of the numbers array, so a new variant needs an eighth
  // column here and a golden file of its own. The boxes check chosen controls against the form,
  // the golden dump catches a shift in the rest.
  for (int v = 0; v < PIT36_19::kVariantCount; ++v) {
    SCOPED_TRACE(v);
    const pit36::PositionTable& table = PIT36_19::Positions(v);
    for (const Box& b : boxes) EXPECT_EQ(table.PositionOf(b.main, b.person, b.control), b.numbers[v]) << b.control;
    ExpectGoldenText(PIT36_19::PositionDump(v), "pit36_19_positions_" + std::to_string(v));
  }
}

// The taxpayer's wages typed (and the spouse's on a joint return).
void Wages(Return& r, const char* wages, bool joint = false) {
  // The persons and the method come first because typing the wages is what runs the chain; the
  // tests read the results right after it, without another recalculation.
  SetPersons(r, joint);
  if (joint) r.mainPage.method = 1;
  r.EnterSubject(0, 7030, A(wages));
}

TEST(Pit36Edition19, ScaleOfTheYears) {
  struct Case {
    int year;
    const char *base, *tax;
  } cases[] = {{2016, "10000", "1243.98"}, {2018, "10000", "713.59"},    {2017, "6600", "0"},
               {2018, "100000", "19664.09"}, {2016, "100000", "19470.06"}, {2017, "130000", "29626.08"},
               {2013, "85528", "14839.02"}};
  // In 2016 the tax on 10 000 is 18 %, 1 800, less 556,02, which gives 1 243,98. In 2018 the
  // reduction at this base is 1 086,41, which gives 713,59. At 130 000 in 2017 no reduction is
  // left: 15 395,04 plus 32 % of 44 472 is 29 626,08.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    Return r(1, static_cast<std::int16_t>(c.year));
    Wages(r, c.base);
    EXPECT_EQ(r.M(7140), A(c.base));
    EXPECT_EQ(r.M(7141), A(c.tax));
  }
}

TEST(Pit36Edition19, ChainOfTheForms) {
  // Contracts: a loss does not lower the total.
  {
    Return r(1, 2016);
    SetPersons(r, false);
    r.EnterSubject(0, 7051, A("1000"));
    r.EnterSubject(0, 7053, A("1500"));
    // The income is held at zero and the missing 500 goes to a box of its own, so the total below
    // sees no negative amount.
    EXPECT_EQ(r.S(0).v[7055], CAmount());
    EXPECT_EQ(r.S(0).v[7056], A("500"));
    EXPECT_EQ(r.S(0).v[7086], CAmount());
  }
  // Joint 100 001: the base 50 001 (50 000,50 up), its tax doubled.
  {
    Return r(1, 2016);
    Wages(r, "100001", true);
    // The whole joint income stays in 7137; halving and rounding show only in the base, 7140.
    EXPECT_EQ(r.M(7137), A("100001"));
    EXPECT_EQ(r.M(7140), A("50001"));
    CAmount twice = TaxByScale(2016, 12, A("50001"), true, true);
    twice.MultiplyAmountInPlace(2);
    EXPECT_EQ(r.M(7141), twice);
  }
  // 10 000 abroad with 90 000 here: the rate of 100 000 on 90 000.
  {
    Return r(1, 2016);
    Wages(r, "90000");
    r.M(7138) = A("10000");
    // The foreign income was written straight into its box, which runs nothing, so the tax step is
    // called by hand. The rate is 19 470,06 / 100 000 = 0,1947006, and on 90 000 it gives 17
    // 523,05.
    r.RecalcScaleTax(true);
    EXPECT_EQ(r.M(7141), MultiplyAmountByDouble(A("90000"), A("19470.06").Ratio(A("100000"))).Round(2));
  }
  // The deductions against the joint income, the housing expenses in three
  // boxes, the income to tax with the base increase.
  {
    Return r(1, 2016);
    Wages(r, "20000");
    r.pitD.Set(22, A("25000"));
    r.M(7123) = A("700");
    r.RecalcIncomeDeductions(true);
    // The three boxes hold the full expenses, the part the income can take and the rest: 25 000 =
    // 20 000 + 5 000. The income left is then 0, and the 700 of the base increase is all that 7137
    // shows.
    EXPECT_EQ(r.M(7112), A("25000"));
    EXPECT_EQ(r.M(7113), A("20000"));
    EXPECT_EQ(r.M(7114), A("5000"));
    EXPECT_EQ(r.M(7137), A("700"));
    EXPECT_TRUE(r.UsesHousingRelief());
  }
}

TEST(Pit36Edition19, PaymentPartByVariant) {
  struct Case {
    int year;
    const char *r1, *r2, *r3;
    const char *toPay, *paidBack;  // R1 - (R2 + R3), (R2 + R3) - R1
  } cases[] = {{2016, "100", "30", "90", "0", "20"},
               {2014, "100", "30", "20", "50", "0"},
               {2017, "100", "130", "90", "0", "0"}};
  // For 2016, 100 - (30 + 90) is -20, so 20 is paid back; for 2014, 100 - (30 + 20) leaves 50 to
  // pay. For 2017 both boxes stay at zero although R2 and R3 together exceed R1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    Return r(1, static_cast<std::int16_t>(c.year));
    Wages(r, "20000");
    // Taken before the three amounts are typed, so that the last check sees just their effect: 20
    // less for 2016, 50 more for 2014, no change for 2017.
    const CAmount due = r.M(7198);
    r.EnterMain(7186, A(c.r1));
    r.EnterMain(7188, A(c.r2));
    r.EnterMain(7190, A(c.r3));
    EXPECT_EQ(r.M(7192), A(c.toPay));
    EXPECT_EQ(r.M(7194), A(c.paidBack));
    EXPECT_EQ(r.M(7198), due + A(c.toPay) - A(c.paidBack));
  }
  // (19): the tax of art. 30e is shown only.
  Return r(1, 2013);
  Wages(r, "20000");
  const CAmount due = r.M(7198);
  r.EnterMain(7182, A("900"));
  EXPECT_EQ(r.M(7198), due);
  // The refund part: 500 due back against 300 to pay.
  Return k(1, 2016);
  Wages(k, "0");
  // Both amounts are assigned directly and only the refund step runs, so it nets exactly these
  // two: 500 - 300 = 200 in 7259 and nothing in 7257.
  k.M(7198) = A("300");
  k.M(7255) = A("500");
  k.RecalcRefund();
  EXPECT_EQ(k.M(7257), CAmount());
  EXPECT_EQ(k.M(7259), A("200"));
}

TEST(Pit36Edition19, ChildReliefLeftByVariant) {
  // (19): nowhere; (20): PIT/UZ; from (22): the refund part.
  struct Case {
    int year;
    const char *onUz, *onReturn;
  } cases[] = {{2013, "0", "0"}, {2014, "700", "0"}, {2015, "0", "700"}, {2018, "0", "700"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    Return r(1, static_cast<std::int16_t>(c.year));
    Wages(r, "20000");
    r.pitO.childReliefFull[0] = A("700");
    // Assigning the relief on the attachment tells the return nothing; the notification is what
    // makes it move the unused relief to PIT/UZ or to its own refund part.
    r.Notify(AttachNote::ChildReliefChanged, &r.pitO, 0);
    EXPECT_EQ(r.pitUZ.differences[0], A(c.onUz));
    EXPECT_EQ(r.M(7253), A(c.onReturn));
  }
}

TEST(Pit36Edition19, ChildReliefContributionsFollowTheTypedOnes) {
  // Records: social 1 200, health 600, a relief of 3 000 left. (20): PIT/UZ
  // takes the typed amount unless its own edit was typed; (22): the refund
  // part does, PIT/UZ stays.
  struct Case {
    int year;
    bool typedOnUz;
    int control;
    const char *typed, *onUz, *onReturn;
  } cases[] = {
      {2014, false, 7104, "1500", "2100", "0"}, {2014, false, 7151, "800", "2000", "0"},
      {2014, true, 7104, "1500", "900", "0"},   {2015, false, 7104, "1500", "1800", "2100"},
  };
  // The contributions are social plus health: 1 500 typed with 600 recorded gives 2 100, and 1 200
  // recorded with 800 typed gives 2 000. In the third case the 900 typed on PIT/UZ stays, whatever
  // is typed on the return.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + " " + std::to_string(c.control));
    Return r(1, static_cast<std::int16_t>(c.year));
    Wages(r, "20000");
    r.S(0).socialBasis = A("1200");
    r.mainPage.healthBasis[0] = A("600");
    r.pitUZ.contributions[0] = A("1800");
    // Following is switched on first, so that in the third case it is the entry on PIT/UZ itself
    // that stops it, not the starting state.
    r.pitUZ.followsRecords[0] = true;
    if (c.typedOnUz) r.pitUZ.EnterContribution(0, A("900"));
    r.pitO.childReliefFull[0] = A("3000");
    r.Notify(AttachNote::ChildReliefChanged, &r.pitO, 0);
    // Social contributions belong to a person and health ones to the main page, hence the two ways
    // of entry.
    if (c.control == 7104) r.EnterSubject(0, c.control, A(c.typed)); else r.EnterMain(c.control, A(c.typed));
    EXPECT_EQ(r.pitUZ.contributions[0], A(c.onUz));
    EXPECT_EQ(r.M(7251), A(c.onReturn));
    // PIT/UZ is recomputed with the chain.
    if (c.year == 2014) {
      // The 3 000 of relief left is more than any of these sums, so the contributions are what
      // limits the available amount.
      EXPECT_EQ(r.pitUZ.available, A(c.onUz));
    }
  }
  // Read back: PIT/UZ's contributions follow when they are the return's, or
  // zero with no relief left.
  struct Read {
    const char *difference, *contributions;
    bool follows;
  } reads[] = {{"3000", "1200", true}, {"3000", "900", false}, {"0", "0", true}, {"0", "900", false}};
  for (const Read& c : reads) {
    SCOPED_TRACE(std::string(c.difference) + " " + c.contributions);
    Return r(1, 2014);
    SetPersons(r, false);
    // The fields are filled as a read document would leave them, and the flag is worked out from
    // them. Zero contributions differ from the 1 200 here, yet they follow when the difference is
    // zero too; 900 does not follow in either case.
    r.S(0).v[7104] = A("1200");
    r.pitUZ.differences[0] = A(c.difference);
    r.pitUZ.contributions[0] = A(c.contributions);
    r.MarkFollowedContributions();
    EXPECT_EQ(r.pitUZ.followsRecords[0], c.follows);
  }
}

TEST(Pit36Edition19, LossesAndTheDeceasedsLoss) {
  // Typed 3 000 against a business income of 2 000: cut, then reported.
  {
    ScopedMsgBoxAnswers answers;
    Return r(1, 2016);
    SetPersons(r, false);
    r.S(0).v[7040] = A("2000");
    r.S(0).v[7042] = A("2000");
    r.S(0).lossSources = "pozarolnicza działalność gospodarcza";
    r.RecalcAll();
    r.EnterSubject(0, 7102, A("3000"));
    EXPECT_EQ(r.S(0).v[7102], A("2000"));
    // The box already holds the permitted 2 000, which alone would pass. The check therefore has
    // to go by the 3 000 typed, and it returns the control at fault.
    EXPECT_EQ(r.ValidateSubject(0), 7102);
    EXPECT_EQ(answers.lastText(),
              "Straty podatnika z lat ubiegłych nie mogą być większe niż suma dochodu z pozarolniczej działalności "
              "gospodarczej i z najmu");
    // The year's deductions of 2 500 against 1 000 typed: the larger, cut.
    r.S(0).businessLossBasis = A("2500");
    // The larger of 2 500 and 1 000 is taken and then cut to the income of 2 000; a result of 1
    // 000 would mean that the typed amount had won.
    r.EnterSubject(0, 7102, A("1000"));
    r.RecalcAll();
    EXPECT_EQ(r.S(0).v[7102], A("2000"));
  }
  // The deceased's loss after the losses, before the contributions.
  {
    ScopedMsgBoxAnswers answers;
    Return r(1, 2018, true);
    Wages(r, "5000");
    r.S(0).socialBasis = A("1000");
    r.RecalcAll();
    // The order of deductions shows in the amounts: 5 000 - 4 500 leaves 500, so only half of the
    // 1 000 of contributions fits and the income ends at zero. With 6 000 typed the loss itself is
    // cut to 5 000.
    r.EnterSubject(0, 7103, A("4500"));
    EXPECT_EQ(r.S(0).v[7103], A("4500"));
    EXPECT_EQ(r.S(0).v[7104], A("500"));
    EXPECT_EQ(r.S(0).v[7106], CAmount());
    r.EnterSubject(0, 7103, A("6000"));
    EXPECT_EQ(r.S(0).v[7103], A("5000"));
    EXPECT_EQ(r.ValidateSubject(0), 7103);
    EXPECT_EQ(answers.lastText(), "Suma odliczeń od dochodu podatnika nie może być większa niż dochód");
  }
}

TEST(Pit36Edition19, MainPageChecks) {
  // (25): R1 below R2 is refused.
  ScopedMsgBoxAnswers answers;
  Return r(1, 2017);
  Wages(r, "20000");
  r.EnterMain(7186, A("100"));
  r.EnterMain(7188, A("130"));
  // The control returned is that of R2, the amount that is too large, not that of R1.
  EXPECT_EQ(r.ValidateMain(), 7188);
  EXPECT_EQ(answers.lastText(), "Podatek podatnika wg art.30a ust.9 nie może być większy niż wg art.30a ust.1");
  // The 1 % of 1 234 is 12,30.
  Return o(1, 2016);
  Wages(o, "0");
  o.M(7172) = A("1234");
  // The tax is written directly, and entering the KRS number is what computes the 1 %: 12,34, kept
  // to ten groszy.
  o.EnterKrs("0000012345");
  EXPECT_EQ(o.M(2535), A("12.3"));
}

}  // namespace ed19_test
