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
  WorkYear = static_cast<std::int16_t>(year);
  WorkMonth = static_cast<std::uint8_t>(month);
}

void SaveDefaultMonth() {
  const std::string text = std::to_string(WorkMonth) + "/" + std::to_string(WorkYear);
  SetUserIniString(kDefaultMonthSection, DefaultMonthKey().c_str(), text.c_str());
}
