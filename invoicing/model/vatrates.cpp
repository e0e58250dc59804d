/*
 * Fills a whole rate table by asking for the codes one by one, and picks a set by year and month,
 * or by month 0 without a date.
 */
#include "invoicing/model/vatrates.h"

#include "base/dates/month.h"
#include "vatrates/rates/vatrates.h"

VatRateTable VatRatesOfSet(std::uint8_t rateSet) {
  VatRateTable table{};
  for (std::uint8_t code = 0; code < kVatRateCodeCount; ++code) table[code] = VatRateForCode(code, rateSet);
  return table;
}

std::uint8_t VatSetForDate(const CDate& date) {
  if (date.IsNull()) return VatScaleForMonth(0);
  return VatScaleForYearMonth(date.year(), date.month());
}
