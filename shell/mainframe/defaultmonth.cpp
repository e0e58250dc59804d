/*
 * Carries the working month to and from the user's ini file as month/year text, and skips stored
 * text that does not read as a plausible date.
 */
#include "shell/mainframe/defaultmonth.h"

#include <cstdio>
#include <string>

#include "base/app/workmonth.h"
#include "base/settings/profiles.h"

namespace {

constexpr const char* kDefaultMonthSection = "Default Month";

std::string DefaultMonthKey() { return std::to_string(kFirstListYear) + "+"; }

}  // namespace

void LoadDefaultMonth() {
  const std::string text = GetUserIniString(kDefaultMonthSection, DefaultMonthKey(), "");
  int month = 0;
  int year = 0;
  if (text.empty() || std::sscanf(text.c_str(), "%d/%d", &month, &year) != 2) return;
  if (year < kFirstListYear || month < 1 || month > 12) return;
  SetWorkMonth(year, month);
}

void SaveDefaultMonth() {
  short year = 0;
  std::uint8_t month = 0;
  GetWorkMonth(&year, &month);
  // The uint8_t promotes to int here, so month 3 is written as the digit 3, not as a control
  // character.
  const std::string text = std::to_string(month) + "/" + std::to_string(year);
  SetUserIniString(kDefaultMonthSection, DefaultMonthKey().c_str(), text.c_str());
}
