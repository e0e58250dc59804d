#pragma once

#include "ownertax/advances/pit5base.h"

class SimplifiedAdvances;

// The directly drawn printouts of the advances, each one A4 page locked with
// the owner's text (GetOwnerNameById) and entered among the owner's produced
// files. False when nothing was made.

// "wyliczenie zaliczki": the advance computed step by step ("PIT5", "PIT5L",
// "PIT5K" for a quarter); refused for December before 2019 when the tax is
// paid instead of the advance.
bool PrintAdvanceComputation(const PIT5Base& sheet);
// "Dane do deklaracji PIT-36 za rok" (PIT-36L with flatRate): the year's
// advances due, paid and the interest ("PIT36").
bool PrintYearAdvances(const PIT5Base& sheet, bool flatRate);
// "Zaliczki %d w uproszczonej formie" ("PIT_upro").
bool PrintSimplifiedAdvances(const SimplifiedAdvances& advances);
