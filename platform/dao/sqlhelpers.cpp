#include "platform/dao/sqlhelpers.h"

#include <cstdio>

namespace platform::dao {

std::string SqlDateLiteral(int year, int month, int day) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "'%04d-%02d-%02d'", year, month, day);
  return buf;
}

std::string SqlDateTimeLiteral(int year, int month, int day, int hour, int minute, int second) {
  if (hour == 0 && minute == 0 && second == 0) return SqlDateLiteral(year, month, day);
  char buf[48];
  std::snprintf(buf, sizeof buf, "'%04d-%02d-%02d %02d:%02d:%02d'", year, month, day, hour, minute,
                second);
  return buf;
}

}  // namespace platform::dao
