/*
 * Checks the validation of the edition 25 main page. The fixture builds a page that passes, each
 * of its tests spoils one thing, and the returned number is compared: 0 means the page passed, any
 * other value names the control to focus. ScopedMsgBoxAnswers stands in for the user, handing out
 * queued answers and recording the texts shown. Tests that change source data go through Validate,
 * which recalculates first, while those that type into a computed position call ValidateMainPage
 * directly so the typed value is what gets checked.
 */
#include <gtest/gtest.h>

#include "pit28/tests/pit28test.h"

#include "base/msgbox/msgbox_answers.h"
#include "pit28/edition25/pit28pg.h"

namespace {

using PIT28_25::PIT28Pg;

// A valid taxpayer with 100 000 zł own revenue at 3 %.
struct CheckFixture : ::testing::Test {
  // The page keeps only a pointer to this array, so the two live together in the fixture and a
  // test can change a person after the page is set up.
  TaxpayerIdFields persons[2];
  PIT28Pg pg;
  CheckFixture() {
    persons[0] = {"1234563218", "", "Jan", "Nowak", 0x7B20101};
    pg.Persons = persons;
    pg.TaxYear = 2024;
    pg.VariantIndex = 2;
    pg.OwnRevenueByRate[4] = A("100000");
  }
  // Runs the chain before the checks, so changes to the source fields reach the positions being
  // validated.
  int Validate() {
    pg.TakeOverYearData(Pit28YearTotals{}, false);
    return pg.ValidateMainPage(pg.VariantIndex);
  }
};

// The limit itself passes and one grosz more is refused.
TEST_F(CheckFixture, ExemptSumIsCappedAt85528) {
  struct Case {
    const char* exempt;
    int focus;
  } cases[] = {{"85528", 0}, {"85528.01", 2904}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exempt);
    ScopedMsgBoxAnswers answers;
    pg.P(22) = A(c.exempt);
    EXPECT_EQ(Validate(), c.focus);
    EXPECT_EQ(answers.lastText(), c.focus ? "Suma przychodów zwolnionych nie może przekraczać 85528 zł" : "");
  }
  // The 85 528,01 from the last case is still on the page. With the field not editable, the focus
  // goes to 4323 instead of 2904.
  pg.ExemptRevenueEditable = 0;
  ScopedMsgBoxAnswers answers;
  EXPECT_EQ(pg.ValidateMainPage(2), 4323);
}

// The exempt revenue of art. 21 ust. 1 pkt 152-154 (a move to Poland, four
// children, a working pensioner) is a natural person's: a PIT-28S takes none
// from the months' records and refuses one typed or stored. 100 000 zł at 3 %
// is 3 000 zł; the 50 000 zł exempt would have made it 1 500.
TEST_F(CheckFixture, AnEstateHasNoExemptRevenueOfTheNaturalPersonsReliefs) {
  pg.IsPit28S = true;
  Pit28Data data;
  Pit28MonthData& march = data.month(3);
  march.SetByte(pit28::kStatus, 2);
  march.SetByte(pit28::kReliefs, 2);
  march.SetAmount(pit28::kExempt, A("50000"));
  pg.TakeMonthData(data);
  ScopedMsgBoxAnswers answers;
  EXPECT_EQ(Validate(), 0) << answers.lastText();
  EXPECT_TRUE(pg.P(20).IsZero());
  EXPECT_EQ(pg.P(231), A("3000"));
  // Written straight into the position after the months were taken, as a typed or stored value
  // would be. The chain leaves it there, so the check has to refuse it.
  pg.P(22) = A("50000");
  EXPECT_EQ(Validate(), 4323);
  EXPECT_EQ(answers.lastText(), "W PIT-28S nie można wykazać przychodów zwolnionych wg art.21 ust.1 pkt 152-154 "
                                "ustawy o podatku dochodowym od osób fizycznych");
}

// Own business revenue makes the NIP compulsory; without it a PESEL is enough. The two wrong
// numbers differ from valid ones in the last digit only, so they fail on the check digit.
TEST_F(CheckFixture, AnIdentifierMustFitTheActivity) {
  struct Case {
    const char* nip;
    const char* pesel;
    bool business;
    int focus;
    const char* message;
  } cases[] = {
      {"", "44051401359", true, 4322,
       "Podatnik prowadzi działalność gospodarczą, więc jego identyfikatorem musi być NIP (którego brak)"},
      {"", "44051401359", false, 0, ""},
      {"", "", false, 4322, "Trzeba podać NIP lub PESEL podatnika"},
      {"1234563219", "", false, 4322, "Niepoprawny NIP podatnika"},
      {"", "44051401358", false, 4322, "Niepoprawny PESEL podatnika"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    persons[0].nip = c.nip;
    persons[0].pesel = c.pesel;
    pg.OwnRevenueByRate[4] = c.business ? A("100000") : CAmount();
    ScopedMsgBoxAnswers answers;
    EXPECT_EQ(Validate(), c.focus);
    EXPECT_EQ(answers.lastText(), c.message);
  }
  // A partnership alone needs the NIP too.
  persons[0].nip = "";
  persons[0].pesel = "44051401359";
  pg.OwnRevenueByRate[4] = CAmount();
  // One row with no amounts is enough to demand the NIP, although the own revenue is zero.
  std::vector<PartnershipRow> rows(1);
  pg.Rows = &rows;
  ScopedMsgBoxAnswers answers;
  EXPECT_EQ(Validate(), 4322);
}

// The limit is the tax year less five: 2024 - 5 = 2019 passes and 2018 is refused.
TEST_F(CheckFixture, ExemptionYearGoesBackFiveYears) {
  pg.P(233) = A("100");
  struct Case {
    int year;
    int focus;
  } cases[] = {{2019, 0}, {2018, 2524}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    pg.ExemptionYear = static_cast<std::int16_t>(c.year);
    ScopedMsgBoxAnswers answers;
    EXPECT_EQ(pg.ValidateMainPage(2), c.focus);
    EXPECT_EQ(answers.lastText(), c.focus ? "Rok objęty zwolnieniem nie może być wcześniejszy niż 2019" : "");
  }
}

TEST_F(CheckFixture, TerminalOverTheLimitIsCutOnOkAndStopsOnCancel) {
  // Half of 198 000 is 99 000, which leaves 1 000 of the 100 000 revenue for the terminal relief.
  pg.HealthContribFromBooks = A("198000");  // paid; half of it is deducted
  // The deductions must be computed before 1 500 is typed in, because the limit depends on what
  // they leave.
  Validate();
  pg.P(105) = A("1500");
  {
    // Cancel comes first because it leaves the 1 500 in place, so the OK case below starts from
    // the same excess.
    ScopedMsgBoxAnswers answers({IDCANCEL});
    EXPECT_EQ(pg.ValidateMainPage(2), 2556);
    EXPECT_EQ(pg.P(105), A("1500"));
  }
  ScopedMsgBoxAnswers answers({IDOK});
  EXPECT_EQ(pg.ValidateMainPage(2), 0);
  EXPECT_EQ(pg.P(105), A("1000"));
  // The total follows the cut: 99 000 + 1 000.
  EXPECT_EQ(pg.P(106), A("100000"));
  EXPECT_NE(answers.asked().front().text.find("- można tylko 1000"), std::string::npos);
}

// The limit is 3 000 × 1,5 % = 45. The exact amount passes without a question. One grosz more
// asks: No accepts the page as it is, while Yes corrects the amount and still returns the field,
// so the user sees the change.
TEST_F(CheckFixture, OppAmountAGroszOverAsksAndYesCorrects) {
  pg.KrsNumber = "0000012345";
  Validate();  // tax 3 000 → 45,0
  pg.P(252) = A("45");
  {
    ScopedMsgBoxAnswers answers;
    EXPECT_EQ(pg.ValidateMainPage(2), 0);
    EXPECT_TRUE(answers.asked().empty());
  }
  pg.P(252) = A("45.01");
  {
    // No keeps 45,01 on the page, which is why the next block is asked again.
    ScopedMsgBoxAnswers answers({IDNO});
    EXPECT_EQ(pg.ValidateMainPage(2), 0);
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_NE(answers.lastText().find("przekracza 1,5% należnego podatku"), std::string::npos);
  }
  ScopedMsgBoxAnswers answers({IDYES});
  EXPECT_EQ(pg.ValidateMainPage(2), 2535);
  EXPECT_EQ(pg.P(252), A("45"));
}

TEST_F(CheckFixture, RefundAccountChecks) {
  struct Case {
    const char* iban;
    const char* swift;
    const char* currency;
    int focus;
  } cases[] = {
      {"PL61109010140000071219812874", "", "", 0},  // PL skips SWIFT
      {"PL61109010140000071219812875", "", "", 2552},
      {"PL61109010140000071219812874", "", "eur", 8292},
      {"DE89370400440532013000", "", "EUR", 2553},
      {"DE89370400440532013000", "DEUTDEFF", "EUR", 0},
  };
  // Payments of 5 000 against a tax of 3 000 leave an overpayment of 2 000, so there is a refund
  // for the account to receive.
  pg.P(235) = A("5000");
  pg.AccountHolder = "Jan Nowak";
  // A Polish number passes without SWIFT while a German one needs it. The second number fails on
  // its changed last digit, and a currency in lower case is refused.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iban);
    pg.AccountIban = c.iban;
    pg.AccountSwift = c.swift;
    pg.AccountCurrency = c.currency;
    ScopedMsgBoxAnswers answers({IDOK});
    EXPECT_EQ(Validate(), c.focus);
  }
}

// True means that a negative amount was found and reported. The position decides both the source
// and the rate in the text, so one position is tried for own, partnership and rental revenue.
TEST(Pit28Signs, ANegativeRevenueNamesItsRate) {
  struct Case {
    int position;
    const char* message;
  } cases[] = {
      {25, "Przychód z działalności na własne nazwisko wg stawki 3% nie może być ujemny"},
      {40, "Przychód ze spółek na własne nazwisko wg stawki 12,5% nie może być ujemny"},
      {46, "Przychód z najmu wg stawki 12,5% nie może być ujemny"},
  };
  for (const Case& c : cases) {
    PIT28Pg pg;
    pg.P(c.position) = A("-1");
    ScopedMsgBoxAnswers answers;
    EXPECT_TRUE(pg.CheckRevenueSigns());
    EXPECT_EQ(answers.lastText(), c.message);
  }
  // A page with nothing filled in has no negative amount, so the check lets it through.
  PIT28Pg pg;
  EXPECT_FALSE(pg.CheckRevenueSigns());
}

}  // namespace
