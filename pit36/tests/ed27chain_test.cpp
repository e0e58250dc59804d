// The chain of PIT-36 (27) and (28): what this edition computes its own way
// on edition (29)'s machinery.
#include <gtest/gtest.h>

#include "base/msgbox/msgbox_answers.h"
#include "pit36/edition27/pit36return27.h"
#include "pit36/tests/ed29test.h"

namespace ed27chain_test {

using PIT36_27::Return;

TEST(Pit36Chain27, JointReturnOfBothYears) {
  struct Case {
    int year;
    const char *wages, *base, *tax, *due;
  } cases[] = {
      {2020, "100001", "50001", "15950.10", "15950"},   // 2 × (50 001 × 17 % − 525,12)
      {2019, "100001", "50001", "16653.76", "16654"},   // 2 × (50 001 × 17,75 % − 548,30)
  };
  for (const Case& c : cases) {
    Return r(1, static_cast<std::int16_t>(c.year));
    SetPersons(r, true);
    r.mainPage.method = 1;
    r.EnterSubject(0, 7030, A(c.wages));
    EXPECT_EQ(r.M(7137), A(c.wages)) << c.year;
    EXPECT_EQ(r.M(7140), A(c.base)) << c.year;
    EXPECT_EQ(r.M(7141), A(c.tax)) << c.year;
    EXPECT_EQ(r.M(7172), A(c.due)) << c.year;
  }
}

TEST(Pit36Chain27, VariantsAndAttachmentEditions) {
  Return r19(1, 2019), r20(1, 2020);
  EXPECT_EQ(r19.formVariant, 0);
  EXPECT_EQ(r20.formVariant, 1);
  EXPECT_STREQ(r19.Row().title, "PIT-36(27)");
  EXPECT_STREQ(r20.Row().title, "PIT-36(28)");
  EXPECT_EQ(r19.pitO.edition, 24);
  EXPECT_EQ(r20.pitO.edition, 25);
  EXPECT_EQ(r19.pitD.variantIndex, 5);
  EXPECT_EQ(r20.pitD.variantIndex, 6);
  EXPECT_EQ(r19.pit2K.variantIndex, 3);
  EXPECT_EQ(r20.pitM[1].variantIndex, 2);
  EXPECT_EQ(r20.pitZG[0].variantIndex, 3);
  EXPECT_EQ(r20.wz1[1].taxYear, 2020);
}

TEST(Pit36Chain27, SectionFAndTheDeductionsOfTheMainPage) {
  Return r(1, 2020);
  SetPersons(r, true);
  r.mainPage.method = 1;
  r.EnterSubject(1, 7030, A("10000"));
  // The foreign part of the social contributions follows their cap.
  r.EnterSubject(0, 7030, A("3000"));
  r.EnterSubject(0, 7104, A("2000"));
  r.EnterSubject(0, 7105, A("1500"));
  EXPECT_EQ(r.S(0).v[7104], A("2000"));
  EXPECT_EQ(r.S(0).v[7105], A("1500"));
  r.EnterSubject(0, 7030, A("1200"));
  EXPECT_EQ(r.S(0).v[7104], A("1200"));
  EXPECT_EQ(r.S(0).v[7105], A("1200"));
  EXPECT_EQ(r.S(0).v[7106], A("0"));
  // The additional reduction and SSE: capped at the person's income left.
  r.EnterSubject(0, 7104, A("0"));
  r.S(0).additionalReductionBasis = A("5000");
  r.S(1).sseBasis = A("4000");
  r.RecalcIncomeDeductions(true);
  EXPECT_EQ(r.M(7110), A("1200"));
  EXPECT_EQ(r.M(7111), A("0"));
  EXPECT_EQ(r.M(7106), A("10000"));
  EXPECT_EQ(r.M(7116), A("4000"));
  EXPECT_EQ(r.M(7210), A("6000"));
  EXPECT_EQ(r.M(7137), A("6000"));
  // Row 4's loss is not carried to the main page here.
  r.EnterSubject(0, 7047, A("800"));
  EXPECT_EQ(r.S(0).v[7049], A("800"));
  EXPECT_EQ(r.M(7131), A("0"));
}

TEST(Pit36Chain27, BusinessLossAndBadDebtsByYear) {
  struct Case {
    int year;
    const char *lossLeft, *carried, *incomeToTax;
  } cases[] = {
      {2019, "0", "0", "1000"},     // (27) has no bad-debt block
      {2020, "500", "500", "1000"},  // (28): a person with a loss raises it by the receivables
  };
  for (const Case& c : cases) {
    Return r(1, static_cast<std::int16_t>(c.year));
    SetPersons(r, false);
    r.S(0).v[7030] = A("1000");
    r.S(0).v[7044] = A("500");
    r.wz1[0].sums[0] = A("500");
    r.RecalcRow(0, 1, false);
    ASSERT_TRUE(r.RecalcAll());
    EXPECT_EQ(r.M(7129), A(c.lossLeft)) << c.year;
    EXPECT_EQ(r.M(7215), A(c.carried)) << c.year;
    EXPECT_EQ(r.M(7137), A(c.incomeToTax)) << c.year;
  }
  // Without a loss, the receivables lower the base up to it in 2020.
  Return r(1, 2020);
  SetPersons(r, false);
  r.S(0).v[7030] = A("1000");
  r.wz1[0].sums[0] = A("1500");
  r.RecalcRow(0, 1, false);
  ASSERT_TRUE(r.RecalcAll());
  EXPECT_EQ(r.M(7211), A("1000"));
  EXPECT_EQ(r.M(7213), A("500"));
  EXPECT_EQ(r.M(7137), A("0"));
}

}  // namespace ed27chain_test

namespace ed27chain_test {

TEST(Pit36Check27, PageChecksOfBothYears) {
  struct Case {
    const char* name;
    int year;
    bool main;
    std::vector<std::pair<int, const char*>> amounts;  // subject page, or main page when main
    int focus;
    const char* message;
  } cases[] = {
      {"exempt revenue at the limit", 2019, false, {{7206, "85000"}, {7207, "528"}}, 0, ""},
      {"exempt revenue above it", 2020, false, {{7206, "85000"}, {7207, "528.01"}}, 7206,
       "Suma przychodów zwolnionych podatnika nie może być większa niż 85528 zł"},
      {"foreign social contributions above all", 2019, false, {{7104, "100"}, {7105, "100.01"}}, 7105,
       "Składki zapłacone za granicą nie mogą być większe niż suma wszystkich składek"},
      {"foreign health contributions above all", 2020, true, {{7151, "50"}, {7153, "50.01"}}, 7153,
       "Składki zapłacone za granicą nie mogą być większe niż suma wszystkich składek"},
      {"additions without titles: (27) has none", 2019, true, {{7142, "10"}}, 0, ""},
      {"additions without titles: (28) asks", 2020, true, {{7142, "10"}}, 6917,
       "Trzeba podać tytuły doliczeń do podatku"},
  };
  for (const Case& c : cases) {
    Return r(1, static_cast<std::int16_t>(c.year));
    SetPersons(r, false);
    for (const auto& [control, amount] : c.amounts) (c.main ? r.mainPage.v : r.S(0).v)[control] = A(amount);
    ScopedMsgBoxAnswers answers;
    EXPECT_EQ(c.main ? r.ValidateMain() : r.ValidateSubject(0), c.focus) << c.name;
    EXPECT_EQ(answers.lastText(), c.message) << c.name;
  }
}

TEST(Pit36Check27, PitWzGoesWithPitBIn2020Only) {
  for (int year : {2019, 2020}) {
    Return r(1, static_cast<std::int16_t>(year));
    SetPersons(r, false);
    WZ1_Row row;
    row.name = "Odbiorca";
    row.amount = A("100");
    r.wz1[0].rows[0].push_back(row);
    ScopedMsgBoxAnswers answers;
    PIT36_29::Focus focus;
    const bool ok = r.ValidatePersonAttachments(0, focus);
    // (27) has no PIT/WZ page: what it holds does not count.
    EXPECT_EQ(ok, year == 2019) << year;
    EXPECT_EQ(r.HasAttachments(), year == 2020) << year;
    if (year == 2020) {
      EXPECT_EQ(answers.lastText(), "Jeśli załącznik PIT/WZ jest wypełniony, to musi też być wypełniony załącznik PIT/B");
      EXPECT_EQ(focus.page, PIT36_29::Page::PitB);
    }
  }
}

TEST(Pit36Check27, HousingReliefOfTheMainPageNamesTheFiler) {
  Return r(1, 2019);
  SetPersons(r, false);
  r.S(0).v[7030] = A("50000");
  r.pitD.Set(22, A("3000"));
  r.RecalcRow(0, 1, false);
  ASSERT_TRUE(r.RecalcAll());
  EXPECT_EQ(r.M(7113), A("3000"));
  EXPECT_EQ(r.M(7137), A("47000"));
  EXPECT_EQ(r.mainPage.pitDFiler, 1);
}

}  // namespace ed27chain_test
