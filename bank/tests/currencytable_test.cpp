#include <gtest/gtest.h>

#include "bank/currency/currencytable.h"
#include "bank/tests/banktest.h"
#include "database/templates/currencyseed.h"

namespace {

std::string Codes(const std::vector<CurrencyEntry>& items) {
  std::string codes;
  for (const CurrencyEntry& e : items) codes += (codes.empty() ? "" : " ") + e.symbol;
  return codes;
}

using CurrencyTableTest = BankDbTest;

}  // namespace

TEST_F(CurrencyTableTest, ListsOfferPlnFirstThenTheActiveCurrencies) {
  // Before the table is seeded the list still holds the home currency.
  EXPECT_EQ(Codes(CurrencyListItems(Main(), "")), "PLN");
  EXPECT_EQ(Codes(CurrencyListItems(Main(), "GBP")), "PLN GBP");

  Main().Execute("INSERT INTO waluty (symbol, name, active) VALUES ('USD', 'dolar', -1)");
  Main().Execute("INSERT INTO waluty (symbol, name, active) VALUES ('EUR', 'euro', -1)");
  Main().Execute("INSERT INTO waluty (symbol, name, active) VALUES ('CHF', 'frank', 0)");
  Main().Execute("INSERT INTO waluty (symbol, name, active) VALUES ('PLN', 'złoty', -1)");
  EXPECT_EQ(Codes(CurrencyListItems(Main(), "")), "PLN EUR USD");
  // A document's own currency stays listed when it is no longer offered.
  EXPECT_EQ(Codes(CurrencyListItems(Main(), "CHF")), "PLN CHF EUR USD");
  EXPECT_EQ(Codes(CurrencyListItems(Main(), "XYZ")), "PLN EUR USD XYZ");

  WriteCurrencyActiveFlags(Main(), {{"CHF", "", true}, {"USD", "", false}, {"AAA", "", true}});
  const std::vector<CurrencyEntry> table = ReadCurrencyTable(Main());
  ASSERT_EQ(Codes(table), "CHF EUR PLN USD");
  EXPECT_TRUE(table[0].active);
  EXPECT_FALSE(table[3].active);
  EXPECT_EQ(table[2].name, "złoty");
  EXPECT_EQ(Codes(CurrencyListItems(Main(), "")), "PLN CHF EUR");
}
