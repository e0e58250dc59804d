#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "bank/currency/currencyrate.h"

// The two text forms of a rate.
enum class RateTextForm {
  // The user's decimal separator (and leading-zero setting); the empty text
  // for no rate. Screens and printouts.
  Regional,
  // '.', a "0" before it when the rate is below 1, no point without decimals,
  // "0" for no rate. Files and XML.
  Point,
};

// The stored rate (mantissa * 10 + decimals) as text: the mantissa with the
// separator before its last `decimals` digits. No rate is a mantissa of 0.
std::string FormatExchangeRate(std::int32_t storedRate, RateTextForm form = RateTextForm::Regional);

// A decimal text into the stored rate: leading blanks, an optional '+', digits
// with one '.' or ',' (anything after them is ignored), leading zeros skipped.
// At most 9 significant digits and 9 decimals are kept, and the stored integer
// must fit 32 bits: what does not fit loses decimals, rounded half up; a value
// that still does not fit, a text without digits, zero and a negative value
// give 0 (no rate).
std::int32_t ParseExchangeRate(std::string_view text);

// " = " + the rate in the regional form + " PLN".
std::string FormatRateInPln(const CurrencyRate& rate);

// A plain decimal number as a service writes it: digits with at most one
// separator sep between them, nothing else. False for anything else or more
// than 18 digits.
bool ParsePlainDecimal(std::string_view text, char sep, std::uint64_t& mantissa, int& decimals);
