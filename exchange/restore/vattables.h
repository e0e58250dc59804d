#pragma once

#include <vector>

#include "exchange/kdx/tablestep.h"

// A firm's VAT tables kept by the year as descriptions for the one
// table-restore engine (tablestep.h).

namespace kdx {

// wsp_odl2.tsv (through the proportion's own block), spis.tsv (the
// stocktaking flag folded into the value), VAT7.tsv, in the order they are
// restored.
std::vector<TableLayout> RatiosAndStocktakingLayouts();

}  // namespace kdx
