#include "base/dates/clock.h"

#include <ctime>

CDate GetToday() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return CDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

CMonth GetCurrentMonth() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  return CMonth(tm.tm_year + 1900, tm.tm_mon + 1);
}

int DayOfTodayInMonth(int month) {
  const CDate today = GetToday();
  return today.month() == month ? today.day() : 0;
}
