#pragma once

#include <cstdint>
#include <string>

// The report of other transactions for output VAT ("InneTran"): intra-
// Community acquisitions, imports of goods (art. 33a) and of services
// (with and without art. 28b), supplies where the buyer is the taxpayer and
// acquisitions where the firm is (art. 17). Periods ending from July 2015 are
// grouped by kind month by month; earlier ones print their last month in one
// landscape table.
void PrintOtherVatTransactions(std::int32_t firmId, int modeA, int modeB, int modeC,
                               const std::string& firmName, int year, int firstMonth,
                               int lastMonth);

struct DocRecord;

namespace othertrans {
// Periods whose last month is July 2015 or later are grouped.
inline constexpr int kGroupedFrom = 2015 * 12 + 6;
// The section of a taking-part document in the grouped layout (0 to 6), -1
// for a document that does not take part (kinds above 4 included).
int Category(const DocRecord& d);
}  // namespace othertrans
