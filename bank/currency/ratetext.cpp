#include "bank/currency/ratetext.h"

#include <cstdint>

#include "base/amount/numberformat.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Drops the last digit of a digit string, rounding half up (a carry may
// lengthen it: "9995" gives "1000").
void DropLastDigitRounded(std::string& digits) {
  const bool up = digits.back() >= '5';
  digits.pop_back();
  if (!up) return;
  std::size_t i = digits.size();
  while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
  if (i == 0)
    digits.insert(digits.begin(), '1');
  else
    ++digits[i - 1];
}

// The mantissa with the separator before its last `decimals` digits; the
// whole part "0" is left out when leadingZero is off.
std::string PlaceDecimals(std::uint64_t mantissa, int decimals, const std::string& separator,
                          bool leadingZero) {
  std::string digits = std::to_string(mantissa);
  if (decimals <= 0) return digits;
  const auto d = static_cast<std::size_t>(decimals);
  if (digits.size() <= d) digits.insert(0, d + 1 - digits.size(), '0');
  std::string whole = digits.substr(0, digits.size() - d);
  if (whole == "0" && !leadingZero) whole.clear();
  return whole + separator + digits.substr(digits.size() - d);
}

}  // namespace

std::string FormatExchangeRate(std::int32_t storedRate, RateTextForm form) {
  CurrencyRate rate;
  rate.Set(kHomeCurrency, storedRate);
  if (form == RateTextForm::Point)
    return rate.mantissa == 0 ? "0" : PlaceDecimals(rate.mantissa, rate.decimals, ".", true);
  if (rate.mantissa == 0) return {};
  return PlaceDecimals(rate.mantissa, rate.decimals, GetDecimalSeparator(), GetLeadingZero());
}

std::int32_t ParseExchangeRate(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') return 0;  // a rate below zero means nothing
    ++i;
  }
  std::string digits;  // significant digits, integer part then fraction
  int decimals = 0;
  bool any = false, separator = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (IsDigit(c)) {
      any = true;
      if (separator) ++decimals;
      if (!digits.empty() || c != '0') digits += c;
    } else if ((c == '.' || c == ',') && !separator) {
      separator = true;
    } else {
      break;
    }
  }
  if (!any || digits.empty()) return 0;
  // Leading zeros of the fraction count as decimals but not as digits; the
  // significant digits are those of `digits`.
  while (!digits.empty() && ((digits.size() > 9 && decimals > 0) || decimals > 9)) {
    DropLastDigitRounded(digits);
    --decimals;
  }
  if (digits.empty() || digits.size() > 10) return 0;
  const std::int32_t stored = MakeStoredRate(std::stoull(digits), decimals);
  return stored < 10 ? 0 : stored;
}

std::string FormatRateInPln(const CurrencyRate& rate) {
  return " = " +
         PlaceDecimals(rate.mantissa, rate.decimals, GetDecimalSeparator(), GetLeadingZero()) +
         " PLN";
}

bool ParsePlainDecimal(std::string_view text, char sep, std::uint64_t& mantissa, int& decimals) {
  std::uint64_t value = 0;
  int count = 0, fraction = 0;
  bool separator = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (IsDigit(c)) {
      if (++count > 18) return false;
      value = value * 10 + static_cast<std::uint64_t>(c - '0');
      if (separator) ++fraction;
    } else if (c == sep && !separator && i > 0 && i + 1 < text.size()) {
      separator = true;
    } else {
      return false;
    }
  }
  if (count == 0) return false;
  mantissa = value;
  decimals = fraction;
  return true;
}
