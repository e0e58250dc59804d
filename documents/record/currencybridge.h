#pragma once

#include <cstdint>

#include "base/amount/amount.h"

// Conversions at a stored rate (mantissa * 10 + decimals, 10 = 1), used until
// the bank subsystem's currency functions are merged; they then replace these.
CAmount DocAmountToPln(CAmount amount, std::int32_t storedRate);
CAmount DocAmountFromPln(CAmount amount, std::int32_t storedRate);
