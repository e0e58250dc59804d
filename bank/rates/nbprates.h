#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bank/currency/currencyrate.h"
#include "base/dates/date.h"
#include "platform/dao/database.h"

// The central bank's (NBP) table A of average rates, kept in table NBP of the
// main database: one row per currency and table date, `rate` a mantissa with
// 4 + `log10` decimals, so the value of one unit is rate / 10^(4 + log10). That
// is the bank's own quotation: four decimals per 1, 100 or 10 000 units.

// The largest log10 that makes a rate.
inline constexpr int kMaxNbpLog10 = 5;

// One currency of a table as stored.
struct NbpRate {
  std::string code;
  std::uint32_t rate = 0;
  std::uint8_t log10 = 0;
};

// One published table.
struct NbpTable {
  CDate date;
  std::string number;  // "063/A/NBP/2024"; not stored
  std::vector<NbpRate> rates;
};

// A slot of the legacy rate-table file: three code letters, log10 in the high
// nibble of byte 3 and rate bits 16-19 in its low nibble, rate bits 0-15 in
// bytes 4-5 (little-endian).
struct NbpRateEntry {
  std::uint8_t bytes[6] = {};
  // (byte 3 & 0x0F) << 16 | the word at bytes 4-5.
  std::uint32_t GetRate() const;
  int GetLog10() const { return bytes[3] >> 4; }
};

// The CurrencyRate of a stored row; false (out unchanged) when there is no
// rate: a rate of 0, or log10 above kMaxNbpLog10.
bool NbpRateToCurrencyRate(std::string_view code, std::uint32_t rate, int log10, CurrencyRate& out);
// The stored form of a quotation: `units` units of the currency (a power of
// ten) are worth mantissa / 10^decimals złoty. False when it has none (units
// not a power of ten, log10 above kMaxNbpLog10, a zero rate or one above
// 99999999).
bool MakeNbpRate(std::string_view code, std::uint64_t mantissa, int decimals, std::uint64_t units,
                 NbpRate& out);

// Database work on table NBP; failures pass to the caller as CdbException.

// Adds the tables' rows in one transaction of the application's engine; rows
// already stored (same currency and date) are kept as they are. Returns the
// number of rows added.
int StoreNbpTables(platform::dao::CdbDatabase& mainDb, const std::vector<NbpTable>& tables);
// A rate of a stored table typed by hand in place of the stored one (the
// caller checks the right to do so); false when the table has no such row.
bool ChangeStoredNbpRate(platform::dao::CdbDatabase& mainDb, const CDate& date, const NbpRate& rate);
// The latest stored rate of the currency from the six days before the date
// (date - 6 to date - 1); its table date in tableDate (may be null).
bool FindStoredNbpRate(platform::dao::CdbDatabase& mainDb, std::string_view code, const CDate& date,
                       CurrencyRate& out, CDate* tableDate);
// The dates of the stored tables, newest first.
std::vector<CDate> ReadNbpTableDates(platform::dao::CdbDatabase& mainDb);
// The stored table of a date (no rates when none), in code order.
NbpTable ReadNbpTable(platform::dao::CdbDatabase& mainDb, const CDate& date);

// The rate of table A that a document dated `date` takes: the latest table of
// the six days before it, from the main database, after the days not yet
// stored (up to yesterday) were fetched from the NBP services and stored. A
// failed fetch is shown and the stored rate, if any, is still given. False
// when there is none (or no main database); a database error is shown.
bool FindNbpRate(std::string_view code, const CDate& date, CurrencyRate& out,
                 CDate* tableDate = nullptr);
