#pragma once

#include <string_view>
#include <vector>

#include "base/dates/packeddate.h"
#include "firms/periods.h"

// The firm's VAT settlement periods made from its legacy quarter list (the
// bytes of QUARTERS: entries of 4 bytes, a 16-bit code whose bits 0 and 1 are
// the quarter and the rest the year less 2003, a flag byte, a byte not read;
// at most 256 of them), whether it pays VAT and since when (0: no date).
// Flag bit 0 is the quarterly settlement and bit 1 the cash method: flags 0,
// 1, 2 and 3 give the kinds monthly, quarterly, monthly cash and quarterly
// cash; any other flag the monthly kind.
std::vector<VatPeriodEntry> PeriodsFromQuarterList(std::string_view quarters, bool vatPayer,
                                                   PackedDate payerSince);
