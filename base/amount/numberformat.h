#pragma once

#include <string>

// The process-wide number-format settings of the regional settings, read at
// start-up and again when the system settings change. Separators are UTF-8 texts
// of one character (the Polish grouping separator, the no-break space, takes two
// bytes). Before they are loaded: '.', no grouping, leading zero on.
struct NumberFormatSettings {
  std::string decimalSeparator = ".";
  std::string groupingSeparator;  // empty: no grouping at all
  bool leadingZero = true;        // a double below 1 shows "0" before the separator
};

const NumberFormatSettings& GetNumberFormatSettings();
// Sets all three at once (the shell after a settings change, and tests).
void SetNumberFormatSettings(NumberFormatSettings settings);

const std::string& GetDecimalSeparator();
const std::string& GetGroupingSeparator();
bool GetLeadingZero();

// Reads iLZero, sDecimal, sGrouping and sThousand of the user's regional settings
// (HKEY_CURRENT_USER\Control Panel\International): leading zero on unless iLZero
// is there and does not begin with '1'; decimal separator ',' or the first
// character of sDecimal; grouping by the first character of sThousand when
// sGrouping begins with '3', else none. Values that are not strings count as
// missing.
void LoadNumberFormatSettings();

// A double with exactly `decimals` fraction digits (rounded half away from zero
// on its exact value), the decimal separator, grouped integer digits, and a zero
// before the separator only with the leading-zero setting.
std::string FormatDoubleLocale(double value, int decimals);
