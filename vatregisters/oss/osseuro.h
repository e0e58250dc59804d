#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "base/amount/amount.h"
#include "base/dates/date.h"

// The OSS return is in euro: an amount invoiced in another currency is
// converted at the ECB's rate of the last day of the quarter, or of the
// first day after it on which the ECB published one (Directive 2006/112/EC
// art. 369h(1); the VAT act art. 130c ust. 3), with the figure the ECB
// publishes, units of the currency per euro.

namespace oss {

struct EuroRate {
  std::string currency;
  CDate date;  // null for EUR
  std::uint64_t mantissa = 1;  // units of the currency per euro
  int decimals = 0;

  bool IsEuro() const { return currency == "EUR"; }
  // "4,2698" (the decimal comma of the reports).
  std::string Text() const;
};

// amount / rate to the cent, half away from zero; the null amount when the
// result passes the amount's range (or the amount is null).
CAmount ToEuro(CAmount amount, const EuroRate& rate);

// The rates of one quarter's end, each currency read once from the main
// database. A rate that is not stored is named with the offer to download
// it; declined, or still missing, it is told and nothing is converted.
class QuarterEuroRates {
 public:
  explicit QuarterEuroRates(std::uint16_t quarterEnd) : quarterEnd_(quarterEnd) {}

  // Null after a told refusal (also a database failure, shown).
  const EuroRate* Get(const std::string& currency);

 private:
  std::uint16_t quarterEnd_;
  std::map<std::string, EuroRate> rates_;
};

// The rates of every quarter end met, for corrections converted at the rate
// of the quarter they correct.
class EuroRateBook {
 public:
  const EuroRate* Get(std::uint16_t quarterEnd, const std::string& currency);

 private:
  std::map<std::uint16_t, QuarterEuroRates> quarters_;
};

}  // namespace oss
