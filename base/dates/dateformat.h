#pragma once

#include <string>
#include <string_view>

// How dates and months are shown and read: the short-date settings of the
// user's regional settings, process-wide, loaded at start-up and again when the
// system announces a change of its settings.
struct DateFormatSettings {
  // One character (UTF-8) between the parts of a date or month.
  std::string separator = "-";
  // 0 month-day-year, 1 day-month-year, 2 year-month-day.
  int order = 2;
  // Dates shown with four-digit years; two-digit years refused for full dates.
  bool fourDigitYear = true;
  bool dayLeadingZero = true;
  bool monthLeadingZero = true;
};

const DateFormatSettings& GetDateFormatSettings();
void SetDateFormatSettings(const DateFormatSettings& settings);

// Reads sDate, iDate and sShortDate of the [intl] section of the Windows
// profile into the process-wide settings.
void LoadDateFormatSettings();

// The hint shown where a month is typed: "rrrr" or "rr" for the year, "mm" or
// "m" for the month, joined by the separator in the date order (rrrr-mm with the
// settings before loading, mm.rrrr for day-month-year settings with '.').
std::string GetDateInputMask();

// The length of the first run of the letter in the text, 0 when it does not
// occur.
int CountRunOfChar(std::string_view text, char letter);

// Splits a text of exactly count groups of digits joined by the separator, each
// group non-empty and at most nine digits; false for anything else (blanks,
// signs, other separators, text after the last group).
bool SplitDigitGroups(std::string_view text, std::string_view separator, int count, int* values,
                      int* lengths);
