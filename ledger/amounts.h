#pragma once

#include <cstdint>
#include <string>

#include "base/amount/amount.h"

// Small amount helpers the printouts and computations of the book share.
namespace ledgeramount {

inline bool Positive(CAmount a) { return !a.IsNull() && a.GetRaw() > 0; }
inline bool Zero(CAmount a) { return a.GetRaw() == 0; }
inline CAmount Max0(CAmount a) { return a.IsNegative() ? CAmount() : a; }
inline CAmount Min(CAmount a, CAmount b) { return b < a ? b : a; }
// 2 decimals, regional separators and grouping; zero shown.
inline std::string Grouped(CAmount a) { return a.FormatEx(true, 2, true, false, true); }
// The same with zero blank.
inline std::string GroupedOrBlank(CAmount a) { return a.FormatEx(true, 2, false, false, true); }

}  // namespace ledgeramount
