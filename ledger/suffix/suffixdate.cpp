#include "ledger/suffix/suffixdate.h"

#include <cstdio>

namespace {

std::string TwoDigits(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", n % 100);
  return buf;
}

}  // namespace

std::string UpdateSuffixDate(std::string_view suffix, PackedDate oldDate, PackedDate newDate) {
  if (oldDate == 0 || newDate == 0) return std::string(suffix);
  const int oldMonth = PackedMonth(oldDate);
  const int newMonth = PackedMonth(newDate);
  const int oldYear = PackedYear(oldDate);
  const int newYear = PackedYear(newDate);
  const std::string oldYearText = std::to_string(oldYear);
  const std::string oldYear2 = TwoDigits(oldYear);
  std::string out;
  out.reserve(suffix.size() + 2);
  bool monthDone = false;
  std::size_t i = 0;
  while (i < suffix.size()) {
    const char c = suffix[i];
    if (c < '0' || c > '9') {
      out += c;
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < suffix.size() && suffix[j] >= '0' && suffix[j] <= '9') ++j;
    const std::string_view group = suffix.substr(i, j - i);
    i = j;
    if (!monthDone && group.size() <= 2) {
      const int value = group.size() == 1 ? group[0] - '0' : (group[0] - '0') * 10 + group[1] - '0';
      if (value == oldMonth) {
        out += group.size() == 2 ? TwoDigits(newMonth) : std::to_string(newMonth);
        monthDone = true;
        continue;
      }
    }
    if (group.size() == 2 && group == oldYear2) {
      out += TwoDigits(newYear);
    } else if (group == oldYearText) {
      out += std::to_string(newYear);
    } else {
      out += group;
    }
  }
  return out;
}
