#pragma once

#include <cstdint>

#include "base/amount/ratio.h"
#include "platform/dao/database.h"

// The VAT deduction proportion of a year from table WspOdl: which 0 gives
// the year's own proportion (ratio1), 1 the one expected for the next year
// (ratio2). A year without a row gives 0 and the purchase flag 0. Database
// failures pass to the caller.
CRatio ReadDeductionRatio(platform::dao::CdbDatabase& db, int year, std::uint8_t* purchaseFlag,
                          int which);
