#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"

// One payment of a document: date, amount in its own currency, the currency
// and two stored rates (CurrencyRate form, 10 = 1), and the method.
struct DocPayment {
  PackedDate date = 0;
  CAmount amount;
  std::string currency;  // three letters; "PLN" for the home currency
  std::int32_t rate1 = 0;
  std::int32_t rate2 = 0;
  std::uint8_t method = 0;  // 0 none, 1 "przelew", 2 "gotówka", 3 "kompensata"

  // "" for 0 and for anything above 3.
  static std::string GetMethodName(std::uint8_t method);

  // The amount in the given currency: unchanged in the same currency; else
  // to PLN at rate 1 (rounded to 2 decimals) when the payment is foreign, then
  // from PLN at targetRate when the target is foreign.
  CAmount ToPln(std::string_view targetCode, std::int32_t targetRate) const;

  // Every stored field alike: a list of payments read back equal to the one
  // loaded was not changed in between.
  bool operator==(const DocPayment&) const = default;
};

// A document holds at most this many payments.
inline constexpr int kMaxDocPayments = 256;
