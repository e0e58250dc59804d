#pragma once

#include <cstdint>
#include <string>

#include "ledger/print/taxbook.h"

struct MonthSums;

// The tax book printouts of a firm, as the per-user settings of [PDF] ask:
// two-part sheets (PKPR = 2) or one-part pages, "Razem od początku roku"
// (PKPR_Accr), shading (AlternateItems) and a blank first page for
// double-sided printing (Duplex). The user sees the finished PDF, entered in
// the produced files; database and file failures are shown and end the
// printout without a file.

// One month in the first layout.
void PrintTaxBookLayout1(std::int32_t firmId, const std::string& shortName, int year, int month);
// The months first to last in the second layout.
void PrintTaxBookLayout2(std::int32_t firmId, const std::string& shortName, int year, int firstMonth,
                         int lastMonth);

// The book columns 7 to 16 of a month's cached sums.
BookColumns BookColumnsOfSums(const MonthSums& sums);
