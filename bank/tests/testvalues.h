#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "bank/currency/currencyrate.h"
#include "base/amount/amount.h"
#include "base/tests/amounttext.h"

// Short ways to write the values of the bank tests.

inline CurrencyRate Rate(const char* code, std::uint32_t mantissa, int decimals) {
  CurrencyRate r;
  r.Set(code, 0);
  r.mantissa = mantissa;
  r.decimals = static_cast<std::uint8_t>(decimals);
  return r;
}

