#pragma once

#include <cstdint>
#include <optional>

#include "base/amount/amount.h"

namespace PIT28_25 {

// The health contributions of an owner's lump-sum year: due for the months
// and the annual contribution; false when they cannot be read. ZUS's reader
// by default; tests put their own in its place.
using LumpSumHealthReader = bool (*)(std::int32_t ownerId, int year, CAmount& due, CAmount& annual);
LumpSumHealthReader SetLumpSumHealthReader(LumpSumHealthReader reader);
LumpSumHealthReader GetLumpSumHealthReader();

// The additions to revenue under art. 21 ust. 2a: when the annual
// contribution is below the contributions due, last year's deducted half
// (its position 104, else half of the due) less half of the annual one, not
// below 0; 0 in every other case, also when nothing was read.
CAmount ExemptAdditionsOf(bool read, CAmount due, CAmount annual, std::optional<CAmount> lastYear104);

// The same for an owner and the tax year through the installed reader
// (variants 1 and 2 only).
CAmount ReadExemptAdditions(std::int32_t ownerId, int taxYear, int variant, std::optional<CAmount> lastYear104);

}  // namespace PIT28_25
