#pragma once

#include <cstdint>
#include <string>

// The stored form of a date: year << 16 | month << 8 | day, 0 for no date.
// Ordering packed dates as numbers orders the dates.
using PackedDate = std::uint32_t;

constexpr PackedDate MakePackedDate(int year, int month, int day) {
  return static_cast<PackedDate>(year) << 16 | static_cast<PackedDate>(month) << 8 |
         static_cast<PackedDate>(day);
}
constexpr int PackedYear(PackedDate p) { return static_cast<int>(p >> 16); }
constexpr int PackedMonth(PackedDate p) { return static_cast<int>((p >> 8) & 0xFF); }
constexpr int PackedDay(PackedDate p) { return static_cast<int>(p & 0xFF); }

// The OLE date of a packed date (0.0 when it has none, as CDate::ToOleDateValue).
double PackedDateToOleDate(PackedDate packed);

// Day number of a minus that of b.
int PackedDateDiffDays(PackedDate a, PackedDate b);

// Moves the date n days. False, with the date unchanged, when it holds no real
// date or the result would leave the years 1 to 9999.
bool PackedDateAddDays(PackedDate& packed, int n);

// Return the old value and move the date one day.
PackedDate PackedDatePostIncrement(PackedDate& packed);
PackedDate PackedDatePostDecrement(PackedDate& packed);

// CDate::Format and CDate::FormatWithYear of a packed date.
std::string FormatPackedDate(PackedDate packed, bool fullYear = false);
std::string PackedDateFormatWithYear(PackedDate packed, bool fullYear);

// The packed date of the last day of the month; 0 for a month that does not exist.
PackedDate PackedLastDayOfMonth(int year, int month);

// True when the packed date is a real date (not 0, not 31 February).
bool IsValidPackedDate(PackedDate packed);
