#pragma once

#include <cstdint>

#include "base/amount/amount.h"

namespace PIT36_30 {

// The health contributions of an owner's year as his ZUS data on general
// rules hold them (the owner's health settlement, zdr_pit: the months of the
// contribution year, February to January, as the PIT-36L takes them);
// zero without them. False after a database error (shown). ZUS's data by
// default; tests put their own reader in its place.
using ScaleHealthReader = bool (*)(std::int32_t ownerId, int year, CAmount& paid);
ScaleHealthReader SetScaleHealthReader(ScaleHealthReader reader);
bool ReadScaleHealthPaid(std::int32_t ownerId, int year, CAmount& paid);

}  // namespace PIT36_30
