#pragma once

#include "pit36l/edition18/pit36lreturn.h"
#include "pit36l/flat/recomputedcheck.h"

namespace PIT36L18 {

// The check of a stored PIT-36L (18) against the books now: PIT/B, and
// the losses, social and health contributions and PIT/BR's deducted costs
// as the books' proposals would make them.
bool CheckUpToDate(PIT36LReturn& stored, const flat::FreshFiller& fill = flat::FillFromBooksNow);

}  // namespace PIT36L18
