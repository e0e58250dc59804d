#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/dates/date.h"
#include "base/dates/packeddate.h"

// The clock of the KSeF client: the current time (seconds since 1970 UTC),
// a millisecond tick for idle sessions, and the pauses the exchanges take.
// Tests replace them; empty members mean the system's.
struct KsefClock {
  std::function<std::int64_t()> now;
  std::function<std::uint64_t()> tick;
  std::function<void(int milliseconds)> pause;
};
KsefClock SetKsefClock(KsefClock clock);

std::int64_t KsefNow();
std::uint64_t KsefTick();
// Waits with the wait cursor.
void KsefPause(int milliseconds);

// The date of the time (seconds since 1970 UTC) by this machine's clock
// zone.
CDate KsefLocalDate(std::int64_t time);

// A KSeF timestamp ("2023-10-05T10:15:30.123Z") as seconds since 1970 UTC.
// The fraction may be left out and is cut to milliseconds; "Z" is universal
// time, an offset "+02:00" or "-01:00" is honoured, any other character after
// the time leaves it as local time of this machine. 0 when the text does not
// read, has no zone, or is before 1900.
std::int64_t ParseKsefTimestamp(std::string_view text);

// A challenge timestamp as milliseconds since 1970 UTC (no zone, or "Z":
// universal time; an offset is honoured); false when it does not read.
bool KsefTimestampMilliseconds(std::string_view text, std::uint64_t& milliseconds);

// The time of an answer's Date header as HTTP writes it (IMF-fixdate, RFC
// 7231: "Sun, 06 Nov 1994 08:49:37 GMT") in seconds since 1970; 0 when it
// is not one.
std::int64_t ParseHttpDate(std::string_view text);

// The local date and time of day in universal time,
// "YYYY-MM-DDTHH:MM:SS.mmmZ" (the zone rules of that date decide).
std::string FormatKsefTimestamp(PackedDate date, int hour, int minute, int second, int millisecond);

// The current time in universal time, "YYYY-MM-DDTHH:MM:SSZ".
std::string FormatKsefUtcNow();
