#pragma once

#include <cstdint>
#include <string>

// Contribution holidays: from 2024 an owner may mark one month of a year, kept
// in holidays of the main database (one row per owner and year).

struct HolidayRow {
  int month = 0;          // 1..12; 0 none
  std::string code;       // insurance title code reported for the month, 4 characters
  bool noChorob = false;  // the holidays leave the sickness insurance untouched
  bool operator==(const HolidayRow&) const = default;
};

// 1 when the owner's holiday month of the year is the month (code and flag
// filled), -1 when there is none or it is another month (a stored month
// outside 1..12 counts as none), 0 after a database error (shown).
int GetContributionHoliday(std::int32_t ownerId, int year, int month, std::string& code, bool& noChorob);

// The owner's row of the year; month 0 when none. False after a database
// error (shown).
bool LoadHolidayRow(std::int32_t ownerId, int year, HolidayRow& row);

// The code proposed for a year without a row, by the owner's insurance title:
// "0574" for titles beginning "057", "0594" for "059", else "0514".
std::string ProposeHolidayCode(const std::string& ownerTitleCode);

// The dialog's checks of a chosen month (1..12): its message, empty when it
// may be stored.
std::string CheckHolidayRow(int year, const HolidayRow& row);

// Stores the row of the year (month 0 deletes it). False after a database
// error (shown).
bool SaveHolidayRow(std::int32_t ownerId, int year, const HolidayRow& row);
