#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/dates/packeddate.h"

// The tax book is printed in one of two layouts: the first (two half pages)
// or the second (with the column of research and development costs).
enum class TaxBookLayout { First, Second };

// The layout of a year: before 2016 the first, after 2016 the second; in 2016
// the second from 8 April 2016 (a given date, 0 for none), else when the
// firm has research and development costs in a month printed (asked only
// then).
TaxBookLayout ChooseTaxBookLayout(int year, PackedDate given,
                                  const std::function<bool()>& hasResearchCosts);

// The two printouts of the tax book, which the tax book subsystem installs:
// (firm, context value, name, year, first month[, last month]).
using TaxBookLayout1Printer =
    std::function<void(std::int32_t firmId, long context, const std::string& name, int year,
                       int firstMonth)>;
using TaxBookLayout2Printer =
    std::function<void(std::int32_t firmId, long context, const std::string& name, int year,
                       int firstMonth, int lastMonth)>;
void SetTaxBookPrinters(TaxBookLayout1Printer first, TaxBookLayout2Printer second);

// Prints the tax book of the months in the layout of the year. The monthly
// sums of January to the last month are computed afresh for 2016 when no
// date decides it. Nothing happens while no printer is installed.
void PrintTaxBook(std::int32_t firmId, long context, const std::string& name, PackedDate given,
                  int year, int firstMonth, int lastMonth);
