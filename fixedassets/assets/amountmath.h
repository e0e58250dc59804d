#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"

// The exact arithmetic of the schedule and the summaries: products and
// quotients of amounts with an exact intermediate, truncated toward zero.

// a * num / den; null for a null amount, a zero denominator or an overflow.
inline CAmount MulDivExact(CAmount a, std::int64_t num, std::int64_t den) {
  if (a.IsNull() || den == 0) return CAmount::Null();
  const __int128 v = static_cast<__int128>(a.GetRaw()) * num / den;
  if (v > std::numeric_limits<std::int64_t>::max() || v <= std::numeric_limits<std::int64_t>::min())
    return CAmount::Null();
  return CAmount::FromRaw(static_cast<std::int64_t>(v));
}

// A month as year * 12 + month - 1.
inline int MonthSerial(int year, int month) { return year * 12 + month - 1; }
inline int MonthSerial(PackedDate d) { return MonthSerial(PackedYear(d), PackedMonth(d)); }

// Two decimals, regional separators and grouping, zero shown.
inline std::string MoneyText(CAmount a) { return a.FormatEx(true, 2, true, false, true); }
