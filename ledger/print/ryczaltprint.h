#pragma once

#include <cstdint>
#include <string>

// The lump-sum record printout of a firm: one month in layouts 1 and 2, the
// months first to last in layout 3 (from tax year 2022), each month its own
// section; the last month of the range always gets a page. Shading as the
// per-user setting AlternateItems says. Failures are shown and end the
// printout without a file.
void PrintRyczaltRecord(std::int32_t firmId, const std::string& shortName, int year, int firstMonth,
                        int lastMonth);
