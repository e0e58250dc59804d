#pragma once

#include <vector>

#include "exchange/kdx/tablestep.h"

// A firm's internal vouchers and their dictionary as descriptions for the one
// table-restore engine (tablestep.h).

namespace kdx {

// dw_hdr.tsv with dw_lin.tsv into the year's DW%02d table (made by the
// vouchers' own creator when missing), then dw_lkp.tsv.
std::vector<TableLayout> VoucherLayouts();

}  // namespace kdx
