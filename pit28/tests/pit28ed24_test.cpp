#include <gtest/gtest.h>

#include "pit28/tests/pit28test.h"

#include "base/msgbox/msgbox_answers.h"
#include "pit28/edition24/pit28pg.h"

namespace pit28ed24_test {

using PIT28_24::PIT28Pg;

constexpr int k3 = 4, k125 = 6, k17 = 0;  // rate slots

// A PIT/WZR whose lists the chain reads, nothing else attached.
struct WzLists : PIT28_25::Pit28Neighbours {
  CAmount lists[5];
  CAmount WzListTotal(int list) override { return lists[list]; }
};

TEST(Pit28Ed24Chain, RevenueToTaxAndLumpSum) {
  struct Case {
    const char* name;
    const char* own3;
    const char* own125;
    const char* own17;
    const char* rental;
    const char* health;
    int taxed3, taxedRental85, taxedRental125;
    const char* tax3;
    const char* lumpSum;
    const char* health190;
    const char* taxDue;
  } cases[] = {
      // 12 345,50 at 3 % → 12 346, tax 370,38.
      {"rounding", "12345.50", "0", "0", "0", "0", 12346, 0, 0, "370.38", "370.38", "0", "370"},
      // Rental over 100 000 goes to 12,5 % (rental); 8 500 + 2 500.
      {"rental threshold", "0", "0", "0", "120000", "0", 0, 100000, 20000, "0", "11000", "0", "11000"},
      // The health contribution comes off the tax, at most the lump sum.
      {"health below", "10000", "0", "0", "0", "100", 10000, 0, 0, "300", "300", "100", "200"},
      {"health above", "10000", "0", "0", "0", "900", 10000, 0, 0, "300", "300", "300", "0"},
      // Slots 7 and 8 and the rental's other slots never reach the form.
      {"12,5 % under the limit", "0", "50000", "0", "0", "0", 0, 0, 0, "0", "4250", "0", "4250"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PIT28Pg pg;
    pg.OwnRevenueByRate[k3] = A(c.own3);
    pg.OwnRevenueByRate[k125] = A(c.own125);
    pg.OwnRevenueByRate[k17] = A(c.own17);
    pg.OwnRevenueByRate[7] = A("999");
    pg.OwnRevenueByRate[8] = A("999");
    pg.P(35) = A(c.rental);
    pg.ApplyRentalThreshold(A("100000"));
    pg.ApplyRate125Limit();
    pg.HealthContribFromBooks = A(c.health);
    pg.TakeRevenueByRate();
    pg.TakeOverYearData(Pit28YearTotals{}, false);
    EXPECT_EQ(pg.P(162), CAmount::FromRaw(c.taxed3 * CAmount::kScale));
    EXPECT_EQ(pg.P(164), CAmount::FromRaw(c.taxedRental85 * CAmount::kScale));
    EXPECT_EQ(pg.P(167), CAmount::FromRaw(c.taxedRental125 * CAmount::kScale));
    EXPECT_EQ(pg.P(175), A(c.tax3));
    EXPECT_EQ(pg.P(189), A(c.lumpSum));
    EXPECT_EQ(pg.P(190), A(c.health190));
    EXPECT_EQ(pg.P(194), A(c.taxDue));
  }
}

TEST(Pit28Ed24Chain, TheFirst100000At125MovesOwnFirstThenTheRows) {
  PIT28Pg own;
  own.OwnRevenueByRate[k125] = A("150000");
  own.ApplyRate125Limit();
  own.TakeRevenueByRate();
  own.TakeOverYearData(Pit28YearTotals{}, false);
  EXPECT_EQ(own.P(21), A("100000"));  // 8,5 %
  EXPECT_EQ(own.P(23), A("50000"));   // 12,5 %

  std::vector<PartnershipRow> rows(1);
  rows[0].partnershipRevenue[k125] = A("140000");
  rows[0].taxpayerRevenue[k125] = A("70000");
  PIT28Pg pg;
  pg.Rows = &rows;
  pg.OwnRevenueByRate[k125] = A("60000");
  pg.TakeRow(rows[0]);
  pg.ApplyRate125Limit();
  pg.TakeRevenueByRate();
  pg.TakeOverYearData(Pit28YearTotals{}, false);
  EXPECT_EQ(pg.P(21), A("60000"));
  EXPECT_EQ(pg.P(23), CAmount());
  EXPECT_EQ(pg.P(29), A("40000"));
  EXPECT_EQ(pg.P(31), A("30000"));
  EXPECT_EQ(rows[0].taxpayerRevenue[k125], A("30000"));
  EXPECT_EQ(rows[0].partnershipRevenue[k125], A("60000"));

  // A read return holds positions only; the take-over keeps them.
  PIT28Pg read;
  read.P(23) = A("50000");
  read.P(31) = A("10000");
  read.TakeOverYearData(Pit28YearTotals{}, false);
  EXPECT_EQ(read.P(23), A("50000"));
  EXPECT_EQ(read.P(47), A("60000"));
  EXPECT_EQ(read.P(50), A("60000"));
  EXPECT_EQ(read.P(181), A("7500"));
}

TEST(Pit28Ed24Chain, PreviousYearsDecreaseNeverTakesAColumnBelowZero) {
  WzLists wz;
  wz.lists[1] = A("9000");  // decreases: 9 000 over 10 000 + 1 000
  PIT28Pg pg;
  pg.Neighbours = &wz;
  pg.OwnRevenueByRate[k3] = A("10000");
  pg.OwnRevenueByRate[k17] = A("1000");
  pg.P(151) = A("2000");
  pg.TakeRevenueByRate();
  pg.TakeOverYearData(Pit28YearTotals{}, false);
  EXPECT_EQ(pg.P(139), A("9000"));
  EXPECT_EQ(pg.P(150), A("2000"));
  EXPECT_EQ(pg.P(162), A("0"));     // 1 818,18 - 1 818,18
  EXPECT_EQ(pg.P(170), A("0"));     // 181,82 - 181,82
  pg.P(151) = A("1500");
  pg.RecalcTaxByRate(false);
  EXPECT_EQ(pg.P(162), A("455"));   // 1 818,18 - 1 363,64
  EXPECT_EQ(pg.P(170), A("45"));
  // With the business revenue gone the spread keeps its former values
  // (nothing to spread by): the bases stop at 0 instead of going negative.
  pg.P(19) = pg.P(25) = CAmount();
  pg.P(35) = A("1000");
  pg.RecalcTotals(false);
  EXPECT_EQ(pg.P(153), A("1363.64"));
  for (int k = 0; k < PIT28_24::kColumns; ++k) EXPECT_FALSE(pg.P(162 + k).IsNegative()) << k;
  EXPECT_EQ(pg.P(185), A("85"));  // the rental alone
}

TEST(Pit28Ed24Chain, MonthsAndTheOrganisationsOnePercent) {
  Pit28Data data;
  for (int m = 1; m <= 12; ++m) {
    Pit28MonthData& d = data.month(m);
    d.SetByte(pit28::kStatus, m == 5 ? 1 : 2);
    d.SetAmount(pit28::kDue, A("100"));
    d.SetAmount(pit28::kPaid, A("100.40"));
    d.SetAmount(pit28::kHealthTax, A("-50"));
  }
  PIT28Pg pg;
  pg.TakeMonthData(data);
  EXPECT_EQ(pg.P(201 + 3), A("100"));
  EXPECT_EQ(pg.P(201 + 4), CAmount());  // state 1 in 2021
  EXPECT_EQ(pg.P(213), A("100"));
  EXPECT_EQ(pg.P(198), A("1004"));      // ten months, December never
  EXPECT_EQ(pg.HealthContribFromBooks, CAmount());  // a negative sum raises nothing

  struct Case {
    const char* taxDue;
    const char* opp;
  } cases[] = {{"1234", "12.3"}, {"1239", "12.3"}, {"99", "0.9"}, {"0", "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.taxDue);
    EXPECT_EQ(PIT28Pg::OppAmountOf(A(c.taxDue)), A(c.opp));
  }
}

struct Ed24Check : ::testing::Test {
  TaxpayerIdFields persons[2];
  PIT28Pg pg;
  Ed24Check() {
    persons[0] = {"1234563218", "", "Jan", "Nowak", 0x7B20101};
    pg.Persons = persons;
    pg.OwnRevenueByRate[k3] = A("100000");
  }
  int Validate() {
    pg.TakeRevenueByRate();
    pg.TakeOverYearData(Pit28YearTotals{}, false);
    return pg.ValidateMainPage();
  }
};

TEST_F(Ed24Check, RowsOfTheMainPage) {
  struct Case {
    const char* name;
    void (*set)(PIT28Pg&);
    int focus;
    const char* message;
  } cases[] = {
      {"valid", [](PIT28Pg&) {}, 0, ""},
      {"decrease equal", [](PIT28Pg& p) { p.P(151) = A("100000"); }, 0, ""},
      {"decrease over", [](PIT28Pg& p) { p.P(151) = A("100000.01"); }, 8280,
       "Wartość nieodliczonych w poprzednich latach wierzytelności i zobowiązań zmniejszających przychody nie "
       "może być większa niż łączne przychody po zwiększeniach i zmniejszeniach"},
      {"art. 12 over", [](PIT28Pg& p) { p.P(187) = A("1"); }, 8291,
       "Doliczenia wg art.12 ust.12 nie mogą być większe niż wszystkie doliczenia do ryczałtu"},
      {"exempt year T-5", [](PIT28Pg& p) { p.P(196) = A("1"), p.ExemptionYear = 2016; }, 0, ""},
      {"exempt year T-6", [](PIT28Pg& p) { p.P(196) = A("1"), p.ExemptionYear = 2015; }, 2524,
       "Rok objęty zwolnieniem nie może być wcześniejszy niż 2016"},
      {"estate with rental", [](PIT28Pg& p) { p.IsPit28S = true, p.P(35) = A("1"); }, 4323,
       "W PIT-28S nie można wykazać przychodów z najmu"},
      {"estate with health", [](PIT28Pg& p) { p.IsPit28S = true, p.HealthContribFromBooks = A("1"); }, 4323,
       "W PIT-28S nie można odliczać składek zdrowotnych"},
      {"spouse office", [](PIT28Pg& p) { p.PitDFiler = 2; }, 6756, "Trzeba podać urząd skarbowy małżonka"},
      {"opp without KRS", [](PIT28Pg& p) { p.P(215) = A("30"); }, 2532, "Trzeba podać 10-cyfrowy numer KRS"},
      {"PL IBAN, bad currency",
       [](PIT28Pg& p) {
         p.P(198) = A("5000");
         p.AccountHolder = "Jan Nowak";
         p.AccountIban = "PL61109010140000071219812874";
         p.AccountCurrency = "pln";
       },
       8292, "Błędny symbol waluty rachunku"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PIT28Pg saved = pg;
    c.set(pg);
    ScopedMsgBoxAnswers answers;
    EXPECT_EQ(Validate(), c.focus);
    EXPECT_EQ(answers.lastText(), c.message);
    pg = saved;
  }
}

TEST_F(Ed24Check, OppOverOnePercentAsksAndYesCorrects) {
  pg.KrsNumber = "0000012345";
  pg.TakeRevenueByRate();
  pg.TakeOverYearData(Pit28YearTotals{}, false);
  ASSERT_EQ(pg.P(194), A("3000"));
  pg.P(215) = A("30.1");
  ScopedMsgBoxAnswers answers({IDYES});
  EXPECT_EQ(pg.ValidateMainPage(), 2535);
  EXPECT_NE(answers.lastText().find("1%"), std::string::npos);
  EXPECT_EQ(pg.P(215), A("30"));
  EXPECT_EQ(pg.ValidateMainPage(), 0);
}

TEST(Pit28Ed24Signs, ANegativeRevenueNamesItsRate) {
  struct Case {
    int position;
    const char* message;
  } cases[] = {
      {23, "Przychód z działalności na własne nazwisko wg stawki 12,5% nie może być ujemny"},
      {19, "Przychód z działalności na własne nazwisko wg stawki 3% nie może być ujemny"},
      {33, "Przychód ze spółek na własne nazwisko wg stawki 17% nie może być ujemny"},
      {36, "Przychód z najmu wg stawki 12,5% nie może być ujemny"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    PIT28Pg pg;
    pg.P(c.position) = A("-0.01");
    ScopedMsgBoxAnswers answers;
    EXPECT_TRUE(pg.CheckRevenueSigns());
    EXPECT_EQ(answers.lastText(), c.message);
  }
  PIT28Pg clean;
  EXPECT_FALSE(clean.CheckRevenueSigns());
}

}  // namespace pit28ed24_test
