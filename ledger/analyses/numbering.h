#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/dates/packeddate.h"

// Checks of the numbering of a firm's documents in a date range: documents
// with the same number (sales; purchases of one contractor) and the gaps in
// the ordinals of sales whose numbers fit a pattern. Both print a PDF listing.

// Whether the whole text fits the pattern: '*' any run of characters (also
// none), '?' exactly one, other characters themselves (case matters).
bool MatchNumberPattern(std::string_view pattern, std::string_view text);

// The missing ordinals between sorted neighbours: (first, last) of each gap.
std::vector<std::pair<long, long>> FindNumberingGaps(std::vector<std::int32_t> ordinals);

// The scans hold at most this many documents.
inline constexpr int kNumberingCapacity = 16384;

// An entry of the repeated-numbers check.
struct NumberEntry {
  std::string number;
  std::string key;  // purchases: the contractor's VAT number, uniform, 14 characters
  std::int32_t id = 0;
};
// The groups of two or more entries with the same number (and, for
// purchases, the same contractor key), in sorted order.
std::vector<std::vector<NumberEntry>> RepeatedNumberGroups(std::vector<NumberEntry> entries,
                                                           bool purchases);

// The two commands after their dialogs. Failures and "nothing found" are
// told; a listing is entered in the produced files.
void ReportRepeatedNumbersRange(std::int32_t firmId, const std::string& firmName, PackedDate start,
                                PackedDate end);
void ReportNumberingGapsRange(std::int32_t firmId, const std::string& firmName, PackedDate start,
                              PackedDate end, const std::string& pattern);
