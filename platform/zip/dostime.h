#pragma once

#include <cstdint>
#include <ctime>

namespace platform::zip {

// The DOS date and time of a zip entry, as one 32-bit value: the date in the
// high half (years since 1980, month, day), the time in the low half (hours,
// minutes, seconds halved).

// The moment as local time. 0 (no date) for a moment before 1980 or after
// 2107, which the form cannot hold.
std::uint32_t DosDateTimeFromTime(std::time_t moment);

// The moment of a DOS date and time read as local time; -1 when the value is
// 0 or names no valid date and time.
std::time_t TimeFromDosDateTime(std::uint32_t dosDateTime);

}  // namespace platform::zip
