#pragma once

#include <cstdint>
#include <string_view>

#include "bank/currency/currencyrate.h"
#include "base/amount/amount.h"

// Money between currencies. Rates are stored rates (mantissa * 10 + decimals)
// or CurrencyRate values; a stored rate of 0 to 9 (mantissa 0) is no rate.
// Results are exact products rounded half away from zero; a null amount, and a
// result too large for an amount, give the null amount. An empty currency
// code is "PLN".

// amount * mantissa / 10^decimals, rounded to 2 decimals when round is set
// (else to the amount's four); 0 for no rate.
CAmount AmountToPlnAtRate(CAmount amount, std::int32_t storedRate, bool round);
// amount / rate, rounded to 2 decimals; 0 for no rate.
CAmount AmountFromPlnAtRate(CAmount amount, std::int32_t storedRate);

// The amount unchanged when the two rates do not differ (RateDiffers);
// otherwise amount * from / to, rounded to 2 decimals (0 when either has no
// rate).
CAmount ConvertAmountByRates(CAmount amount, const CurrencyRate& from, const CurrencyRate& to);

// The conversions of a unit price: the same, rounded half up to the four
// decimals a price keeps (100,00 PLN at 4,3210 is 23,1428 EUR, not 23,14,
// so 1 000 units are worth 23 142,80).
CAmount PriceFromPlnAtRate(CAmount price, std::int32_t storedRate);
CAmount ConvertPriceByRates(CAmount price, const CurrencyRate& from, const CurrencyRate& to);
CAmount ConvertPriceWithRates(CAmount price, std::string_view fromCode, std::int32_t fromRate,
                              std::string_view toCode, std::int32_t toRate);

// Into złoty at the rate, rounded to 2 decimals; unchanged for "PLN".
CAmount ConvertAmountToCurrency(CAmount amount, const CurrencyRate& rate);
CAmount ConvertAmountToCurrency(CAmount amount, std::string_view code, std::int32_t storedRate);

// From one currency into another computed directly with both rates ("PLN" at
// 1 whatever its stored rate), rounded to 2 decimals; unchanged when the
// amount is zero or the codes are equal; 0 when a foreign side has no rate.
CAmount ConvertAmountWithRates(CAmount amount, std::string_view fromCode, std::int32_t fromRate,
                               std::string_view toCode, std::int32_t toRate);

// Through złoty: into PLN at the source rate (rounded to 2 decimals) when the
// source is foreign, then out of PLN at the target rate when the target is
// foreign, rounded to 2 decimals; unchanged when the codes are equal.
CAmount ConvertAmountBetweenCurrencies(CAmount amount, std::string_view fromCode,
                                       std::int32_t fromRate, std::string_view toCode,
                                       std::int32_t toRate);
