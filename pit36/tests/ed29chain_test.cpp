#include <gtest/gtest.h>

#include "base/msgbox/msgbox_answers.h"
#include "pit36/tests/ed29test.h"

namespace ed29chain_test {

using PIT36_29::Return;

TEST(Pit36Chain29, RowIncomeAndLossFollowRevenueLessCosts) {
  struct Case {
    int revenue, costs, income, loss;
    const char* revenueOf, *costsOf;
  } cases[] = {{7030, 7032, 7034, 7035, "1000", "1500"}, {7046, 7047, 7048, 7049, "2000", "500"},
               {7079, 7080, 7081, 7082, "300", "300.01"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.revenue);
    Return r(1, 2021);
    SetPersons(r, false);
    r.EnterSubject(0, c.revenue, A(c.revenueOf));
    r.EnterSubject(0, c.costs, A(c.costsOf));
    const CAmount d = A(c.revenueOf) - A(c.costsOf);
    EXPECT_EQ(r.S(0).v[c.income], d.IsNegative() ? CAmount() : d);
    EXPECT_EQ(r.S(0).v[c.loss], d.IsNegative() ? -d : CAmount());
  }
  // Row 4's loss goes to the main page's loss of agriculture.
  Return r(1, 2021);
  SetPersons(r, false);
  r.EnterSubject(0, 7047, A("800"));
  EXPECT_EQ(r.M(7131), A("800"));
}

TEST(Pit36Chain29, JointReturnHalvesTheBaseAndDoublesTheTax) {
  Return r(1, 2021);
  SetPersons(r, true);
  r.mainPage.method = 1;
  r.EnterSubject(0, 7030, A("100000"));
  EXPECT_EQ(r.M(7137), A("100000"));
  EXPECT_EQ(r.M(7140), A("50000"));
  EXPECT_EQ(r.M(7141), A("15949.76"));
  EXPECT_EQ(r.M(7172), A("15950"));
  // Alone the same income is taxed whole.
  EXPECT_TRUE(r.SelectMethod(2));
  EXPECT_FALSE(r.SelectMethod(0));
  EXPECT_FALSE(r.SelectMethod(3));
  EXPECT_EQ(r.mainPage.method, 2);
}

TEST(Pit36Chain29, ForeignIncomeRaisesTheRate) {
  Return r(1, 2021);
  SetPersons(r, false);
  r.EnterSubject(0, 7030, A("90000"));
  const CAmount alone = r.M(7141);
  r.M(7138) = A("10000");
  r.RecalcScaleTax(true);
  // The scale tax of 100 000 is 18 828,93: 18,82893 % of it on the base of 90 000.
  EXPECT_EQ(r.M(7141), A("16946.04"));
  EXPECT_LT(alone, r.M(7141));
}

TEST(Pit36Chain29, SectionFCutsTypedDeductionsAndValidationTellsIt) {
  Return r(1, 2021);
  SetPersons(r, false);
  r.S(0).socialBasis = A("700");
  r.EnterSubject(0, 7104, A("100"));
  EXPECT_EQ(r.S(0).v[7104], CAmount());  // no income yet
  // Social contributions typed below the records are raised to them.
  r.EnterSubject(0, 7030, A("5000"));
  EXPECT_EQ(r.S(0).v[7104], A("700"));
  EXPECT_EQ(r.S(0).v[7106], A("4300"));
  r.EnterSubject(0, 7099, A("6000"));
  EXPECT_EQ(r.S(0).v[7099], A("5000"));
  EXPECT_EQ(r.S(0).v[7106], CAmount());
  ScopedMsgBoxAnswers answers;
  EXPECT_EQ(r.ValidateSubject(0), 7099);
  EXPECT_EQ(answers.lastText(), "Suma odliczeń od dochodu podatnika nie może być większa niż dochód");
}

TEST(Pit36Chain29, LossesOfEarlierYearsAgainstBusinessAndRental) {
  struct Case {
    const char* typed;
    int focus;
    const char* message;
  } cases[] = {
      {"2500", 7102,
       "Straty podatnika z lat ubiegłych nie mogą być większe niż suma dochodu z pozarolniczej działalności "
       "gospodarczej i z najmu"},
      {"1500", 7102, "Suma odliczeń od dochodu podatnika nie może być większa niż dochód"},
      {"900", 7101, "Trzeba podać źródła strat z lat ubiegłych"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Return r(1, 2021);
    SetPersons(r, false);
    r.S(0).v[7042] = A("2000");
    r.S(0).v[7040] = A("2000");
    r.S(0).v[7099] = A("1000");
    r.S(0).edit[7099] = A("1000");
    r.RecalcAll();
    r.EnterSubject(0, 7102, A(c.typed));
    ScopedMsgBoxAnswers answers;
    EXPECT_EQ(r.ValidateSubject(0), c.focus);
    EXPECT_EQ(answers.lastText(), c.message);
  }
}

TEST(Pit36Chain29, OppAmountIsOnePercentCutToTenGroszy) {
  Return r(1, 2021);
  SetPersons(r, false);
  r.M(7172) = A("1235");
  r.EnterKrs("0000012345");
  EXPECT_EQ(r.M(2535), A("12.30"));
  r.M(2535) = A("12.40");
  ScopedMsgBoxAnswers answers({IDYES});
  EXPECT_EQ(r.ValidateMain(), 2535);
  EXPECT_EQ(answers.lastText(), "Kwota dla organizacji pożytku publicznego przekracza 1% należnego podatku.\nPoprawić?");
  EXPECT_EQ(r.M(2535), A("12.30"));
  EXPECT_EQ(r.ValidateMain(), 0);
  // Emptying the KRS drops the amount.
  r.EnterKrs("");
  EXPECT_EQ(r.M(2535), CAmount());
}

TEST(Pit36Chain29, SubjectChecksOfExemptRevenueAndHalfCosts) {
  struct Case {
    int control;
    const char* amount;
    int focus;
    const char* message;
  } cases[] = {
      {7206, "85528", 0, ""},
      {7206, "85528.01", 7206, "Suma przychodów zwolnionych podatnika nie może być większa niż 85528 zł"},
      {7033, "500", 0, ""},
      {7033, "500.01", 7033, "Koszty pracy wg art.22 ust.9 pkt 3 nie mogą być większe niż 50% przychodów"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    Return r(1, 2021);
    SetPersons(r, false);
    r.EnterSubject(0, 7031, A("1000"));
    r.EnterSubject(0, c.control, A(c.amount));
    ScopedMsgBoxAnswers answers;
    EXPECT_EQ(r.ValidateSubject(0), c.focus);
    EXPECT_EQ(answers.lastText(), c.message);
  }
}

TEST(Pit36Chain29, ChildReliefQueryByIncomeAndMethod) {
  struct Case {
    bool joint;
    const char *taxpayer, *spouse;
    unsigned type;
    const char* text;
  } cases[] = {
      {true, "60000", "52001", 48,
       "Ulga na jedno dziecko nie przysługuje, gdyż suma dochodów podatnika i małżonka przekroczyła 112000 zł"},
      {false, "56000.01", "0", 36,
       "Ulga na jedno dziecko nie przysługuje, z pewnymi wyjątkami, gdy dochód przekracza 56000 zł.\n"
       "Czy to taki wyjątek?"},
      {false, "56000", "0", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.taxpayer);
    Return r(1, 2021);
    SetPersons(r, c.joint);
    r.RecalcAll();
    r.EnterSubject(0, 7030, A(c.taxpayer));
    if (c.joint) r.EnterSubject(1, 7030, A(c.spouse));
    const ChildReliefAnswer a = r.CheckOneChildRelief();
    EXPECT_EQ(a.boxType, c.type);
    EXPECT_EQ(a.text, c.text);
    EXPECT_EQ(a.allowed, c.type == 0);
  }
}

TEST(Pit36Chain29, SettlementRefundAndSpecialTax) {
  Return r(1, 2021);
  SetPersons(r, false);
  r.EnterSubject(0, 7030, A("20000"));
  r.EnterAdvance(0, 7036, A("5000"));
  // A is below the advances due: B - A.
  EXPECT_EQ(r.M(7174), CAmount());
  EXPECT_EQ(r.M(7175), A("5000") - r.M(7172));
  EXPECT_EQ(r.M(7181), A("5000"));
  EXPECT_EQ(r.M(7199), A("5000") - r.M(7172));
  EXPECT_EQ(r.M(7259), r.M(7199));
  // R1 - R2 only when R2 is below R1, whole złoty.
  r.EnterMain(7186, A("100.40"));
  r.EnterMain(7188, A("30"));
  EXPECT_EQ(r.M(7192), A("70"));
  r.EnterMain(7188, A("120"));
  EXPECT_EQ(r.M(7192), CAmount());
}

TEST(Pit36Chain29, RecalcAllKeepsAMethodTheComboAllows) {
  struct Case {
    bool joint;
    int before, after;
  } cases[] = {{false, 3, 3}, {false, 1, 0}, {true, 2, 2}, {true, 0, 1}, {true, 3, 1}};
  for (const Case& c : cases) {
    Return r(1, 2021);
    SetPersons(r, c.joint);
    r.mainPage.method = c.before;
    r.RecalcAll();
    EXPECT_EQ(r.mainPage.method, c.after) << c.before;
  }
}

TEST(Pit36Chain29, ChildReliefRefundFollowsContributions) {
  Return r(1, 2021);
  SetPersons(r, false);
  r.S(0).socialBasis = A("300");
  r.mainPage.healthBasis[0] = A("200");
  r.M(7253) = A("1000");
  r.RecalcChildReliefRefund(true, true);
  EXPECT_EQ(r.M(7251), A("500"));
  EXPECT_EQ(r.M(7255), A("500"));
  // Typed apart from the computed value it stays.
  r.EnterMain(7251, A("400"));
  EXPECT_FALSE(r.mainPage.childReliefContribAuto[0]);
  EXPECT_EQ(r.M(7255), A("400"));
  // Nothing left undeducted: back to automatic and zero.
  r.M(7253) = CAmount();
  r.RecalcChildReliefRefund(true, true);
  EXPECT_TRUE(r.mainPage.childReliefContribAuto[0]);
  EXPECT_EQ(r.M(7251), CAmount());
  EXPECT_EQ(r.M(7255), CAmount());
}

}  // namespace ed29chain_test
