#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Days off of a year: 12 monthly masks, bit d-1 set when day d is off. Kept as
// the 48 mask bytes (little-endian) in "calendNN" (NN the year modulo 100):
// the common calendar in the database folder, a firm's in its folder.
struct Calendar {
  int year = 0;
  std::array<std::uint32_t, 12> masks{};

  // Writes the calendar of the firm (firmId 0: the common one), whole.
  // A file error is shown and gives false.
  bool Save(std::int32_t firmId) const;

  // Bit d-1 set for each working day d of the month (1 to 12): the days of
  // the month less the days off.
  std::uint32_t WorkdayMask(int month) const;
  bool IsDayOff(int month, int day) const { return (masks[month - 1] >> (day - 1)) & 1u; }
  // The statutory holidays of the month falling on a Saturday that is off
  // and not yet given back as another day off: each lowers the working-time
  // norm by a day of 8 hours (Labour Code art. 130 par. 2). A weekday the
  // calendar keeps off that is no holiday counts as one given back, within
  // the month.
  std::uint32_t SaturdayHolidayMask(int month) const;
  // The working-time norm of the month in days: the working days less those
  // Saturday holidays.
  int NormDays(int month) const;
};

// The statutory holidays of the year as (month, day): New Year, Epiphany
// (from 2011), Easter Sunday and Monday, 1 and 3 May, Pentecost, Corpus
// Christi, 15 August, 1 and 11 November, 24 December (from 2025), 25 and 26
// December.
std::vector<std::pair<int, int>> StatutoryHolidays(int year);

// The calendar a year has when no file was ever saved: Saturdays, Sundays and
// the statutory holidays (Epiphany from 2011, 24 December from 2025).
Calendar DefaultCalendar(int year);

// The path of a calendar file (firmId 0: the common one).
std::string CalendarFilePath(std::int32_t firmId, int year);

// What ReadCalendarFile read.
inline constexpr int kCalendarFromFile = 2;
inline constexpr int kCalendarDefault = 1;

// Reads the calendar of calendar.year for the firm (firmId 0: the common one).
// A firm without its own file reads the common one; without a common file the
// default calendar is taken (kCalendarDefault). kCalendarFromFile when a file
// was read. 0 after a failure, which is shown: a file shorter than 48 bytes is
// reported damaged, other errors with the file-error box.
int ReadCalendarFile(Calendar& calendar, std::int32_t firmId);
// The same for the firm and year given.
int ReadCalendarFile(std::int32_t firmId, int year, Calendar& calendar);

// After the common calendar changed from oldMasks to newMasks: in the year's
// file of every firm folder (names shorter than 9 characters), for each month
// the common calendar changed and the firm's mask does not already equal the
// new one, the changed days take their new value and the firm's other days
// stay. A folder without the file is skipped; a short file is reported
// damaged and left alone; other file errors are shown and the next firm
// follows. Runs under the wait cursor. Returns the number of firm files
// changed.
int MergeCommonCalendarIntoFirms(int year, const std::array<std::uint32_t, 12>& oldMasks,
                                 const std::array<std::uint32_t, 12>& newMasks);
