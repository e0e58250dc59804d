#pragma once

#include "pit36l/edition16/pit36lreturn.h"
#include "pit36l/flat/recomputedcheck.h"

namespace PIT36L16 {

// The check of a stored PIT-36L (16)/(17) against the books now: PIT/B,
// and the losses, social and health contributions and PIT/BR's deducted
// costs as the sums of the advances would make them (in (17) with the
// stored PIT/WZ).
bool CheckUpToDate(PIT36LReturn& stored, const flat::FreshFiller& fill = flat::FillFromBooksNow);

}  // namespace PIT36L16
