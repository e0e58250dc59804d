#include "bank/currency/conversions.h"

#include <cstdint>

#include "bank/common/wide.h"

namespace {

// amount * numerator / denominator, exact, rounded half away from zero to
// `decimals` (2 or 4) decimals; null for a null amount or a result that does
// not fit; 0 for a zero numerator or denominator.
CAmount Scale(CAmount amount, U128 numerator, U128 denominator, int decimals) {
  if (amount.IsNull()) return CAmount::Null();
  if (numerator == 0 || denominator == 0) return CAmount();
  const std::int64_t raw = amount.GetRaw();
  const bool negative = raw < 0;
  const U128 magnitude = negative ? U128(-(raw + 1)) + 1 : U128(raw);
  U128 product;
  if (__builtin_mul_overflow(magnitude, numerator, &product)) return CAmount::Null();
  const U128 unit = Pow10U128(4 - decimals);
  U128 divisor;
  if (__builtin_mul_overflow(denominator, unit, &divisor)) return CAmount();
  U128 units = product / divisor;
  const U128 remainder = product % divisor;
  if (remainder >= divisor - remainder) ++units;  // remainder * 2 >= divisor
  U128 result;
  if (__builtin_mul_overflow(units, unit, &result) || result > U128(INT64_MAX))
    return CAmount::Null();
  const auto value = static_cast<std::int64_t>(result);
  return CAmount::FromRaw(negative ? -value : value);
}

std::string_view CodeOrHome(std::string_view code) { return code.empty() ? kHomeCurrency : code; }

bool IsHomeCode(std::string_view code) { return CodeOrHome(code) == kHomeCurrency; }

CurrencyRate RateOf(std::string_view code, std::int32_t storedRate) {
  CurrencyRate rate;
  rate.Set(code, storedRate);
  return rate;
}

// The rate a side of a conversion takes: "PLN" is 1 whatever was stored.
CurrencyRate SideRate(std::string_view code, std::int32_t storedRate) {
  return IsHomeCode(code) ? RateOf(kHomeCurrency, 10) : RateOf(code, storedRate);
}

// amount * from / to with the decimals aligned, to 2 decimals (4 for a
// unit price).
CAmount ConvertDirect(CAmount amount, const CurrencyRate& from, const CurrencyRate& to, int decimals = 2) {
  const int power = to.decimals - from.decimals;
  const U128 numerator = U128{from.mantissa} * (power > 0 ? Pow10U128(power) : 1);
  const U128 denominator = U128{to.mantissa} * (power < 0 ? Pow10U128(-power) : 1);
  return Scale(amount, numerator, denominator, decimals);
}

}  // namespace

CAmount AmountToPlnAtRate(CAmount amount, std::int32_t storedRate, bool round) {
  const CurrencyRate rate = RateOf(kHomeCurrency, storedRate);
  if (rate.mantissa == 0) return CAmount();
  return Scale(amount, rate.mantissa, Pow10U128(rate.decimals), round ? 2 : 4);
}

CAmount AmountFromPlnAtRate(CAmount amount, std::int32_t storedRate) {
  const CurrencyRate rate = RateOf(kHomeCurrency, storedRate);
  if (rate.mantissa == 0) return CAmount();
  return Scale(amount, Pow10U128(rate.decimals), rate.mantissa, 2);
}

CAmount PriceFromPlnAtRate(CAmount price, std::int32_t storedRate) {
  const CurrencyRate rate = RateOf(kHomeCurrency, storedRate);
  if (rate.mantissa == 0) return CAmount();
  return Scale(price, Pow10U128(rate.decimals), rate.mantissa, 4);
}

CAmount ConvertAmountByRates(CAmount amount, const CurrencyRate& from, const CurrencyRate& to) {
  if (!from.RateDiffers(to)) return amount;
  return ConvertDirect(amount, from, to);
}

CAmount ConvertPriceByRates(CAmount price, const CurrencyRate& from, const CurrencyRate& to) {
  if (!from.RateDiffers(to)) return price;
  return ConvertDirect(price, from, to, 4);
}

CAmount ConvertAmountToCurrency(CAmount amount, const CurrencyRate& rate) {
  if (rate.IsHome()) return amount;
  return Scale(amount, rate.mantissa, Pow10U128(rate.decimals), 2);
}

CAmount ConvertAmountToCurrency(CAmount amount, std::string_view code, std::int32_t storedRate) {
  if (IsHomeCode(code)) return amount;
  return AmountToPlnAtRate(amount, storedRate, true);
}

CAmount ConvertAmountWithRates(CAmount amount, std::string_view fromCode, std::int32_t fromRate,
                               std::string_view toCode, std::int32_t toRate) {
  if (amount.IsZero() || CodeOrHome(fromCode) == CodeOrHome(toCode)) return amount;
  return ConvertDirect(amount, SideRate(fromCode, fromRate), SideRate(toCode, toRate));
}

CAmount ConvertPriceWithRates(CAmount price, std::string_view fromCode, std::int32_t fromRate,
                              std::string_view toCode, std::int32_t toRate) {
  if (price.IsZero() || CodeOrHome(fromCode) == CodeOrHome(toCode)) return price;
  return ConvertDirect(price, SideRate(fromCode, fromRate), SideRate(toCode, toRate), 4);
}

CAmount ConvertAmountBetweenCurrencies(CAmount amount, std::string_view fromCode,
                                       std::int32_t fromRate, std::string_view toCode,
                                       std::int32_t toRate) {
  if (CodeOrHome(fromCode) == CodeOrHome(toCode)) return amount;
  CAmount result = amount;
  if (!IsHomeCode(fromCode)) result = AmountToPlnAtRate(result, fromRate, true);
  if (!IsHomeCode(toCode)) result = AmountFromPlnAtRate(result, toRate);
  return CAmount(result).Round(2);
}
