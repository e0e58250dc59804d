#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/dates/packeddate.h"

// Contribution-free periods of an owner (obs of the main database) or of an
// owner's cooperating person (obs of the owner's database).

struct ZusFreePeriod {
  PackedDate from = 0;
  PackedDate thru = 0;  // inclusive
  std::string typ;      // kind code, three digits
  std::string comment;  // at most 60 characters

  bool operator==(const ZusFreePeriod&) const = default;
};

// New periods stop at this many in the list; loading takes every row, so that
// storing the list never deletes a row the user was not shown.
inline constexpr std::size_t kMaxNewFreePeriods = 256;

// Every period of the person in from order (the code cut to 3 characters, the
// description to 60). False after a database error (shown); periods then
// holds the rows read so far.
bool LoadZusFreePeriods(std::int32_t ownerId, std::int32_t personId, std::vector<ZusFreePeriod>& periods);

// The index of the first period (in from order) that starts on or before the
// end of the one before it, -1 when none overlap.
int FindOverlappingFreePeriod(const std::vector<ZusFreePeriod>& sorted);

// Replaces the person's periods by these in one transaction. False after a
// database error (shown, rolled back, nothing changed).
bool SaveZusFreePeriods(std::int32_t ownerId, std::int32_t personId, const std::vector<ZusFreePeriod>& periods);

// The period dialog's checks in their order: the message of the first that
// fails and the field it concerns (0 start, 1 end, 2 code), or an empty text.
struct FreePeriodCheck {
  std::string message;
  int field = -1;
};
FreePeriodCheck CheckFreePeriod(const ZusFreePeriod& period);
