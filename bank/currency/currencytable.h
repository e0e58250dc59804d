#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dao/database.h"

// The currency dictionary, table waluty of the main database (symbol, name,
// active). Database failures pass to the caller as CdbException.

struct CurrencyEntry {
  std::string symbol;
  std::string name;
  bool active = true;  // offered in the currency lists
};

// Every row in code order.
std::vector<CurrencyEntry> ReadCurrencyTable(platform::dao::CdbDatabase& mainDb);

// What a currency list offers: "PLN" first, then the active currencies in code
// order; the code given (when not empty) is listed even when it is inactive or
// missing from the table, so a document keeps showing its own currency.
std::vector<CurrencyEntry> CurrencyListItems(platform::dao::CdbDatabase& mainDb,
                                             std::string_view selectedCode);

// Sets the active flag of each listed currency, in one transaction of the
// application's engine; codes the table lacks are ignored.
void WriteCurrencyActiveFlags(platform::dao::CdbDatabase& mainDb,
                              const std::vector<CurrencyEntry>& entries);
