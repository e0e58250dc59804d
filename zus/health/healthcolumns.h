#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/amount/amount.h"
#include "platform/dao/dao.h"

// What the health tables' readers, models and printouts share.
namespace healthcol {

// A column of a monthly series ("income" and 5: "income5").
inline std::string Nth(const char* prefix, int n) { return prefix + std::to_string(n); }

// Bit k of a month mask.
inline bool Bit(std::uint16_t mask, int k) { return ((mask >> k) & 1u) != 0; }

// The amount without its sign (the difference shown as to pay or to refund).
inline CAmount Abs(CAmount a) { return a.IsNegative() ? -a : a; }

// An amount as a Currency value.
inline platform::dao::Variant Money(CAmount a) { return platform::dao::Variant::Currency(a.GetRaw()); }

// Writes the year's row of a health table (yr) of the owner: fill sets the
// values of the row, edited when it exists, else added with its year. A
// database error is shown and gives false.
bool StoreYearRow(std::int32_t ownerId, const std::string& table, int year,
                  const std::function<void(platform::dao::CdbRecordset&)>& fill);

}  // namespace healthcol
