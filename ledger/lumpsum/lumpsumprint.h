#pragma once

#include <string>

#include "base/amount/amount.h"

class LumpSumComputation;

// The text of an amount in the computation's grid and printout: 2 decimals,
// grouping, blank for zero.
std::string LumpSumGridText(CAmount amount);

// Prints the computation's summary rows on one landscape page, locked with
// the owner's PDF password, and enters it in the owner's produced files.
void PrintLumpSumComputation(const LumpSumComputation& c);
