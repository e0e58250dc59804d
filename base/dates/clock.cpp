#include "base/dates/clock.h"

#include <ctime>
#include <utility>

namespace {
TodaySource& TodayOverride() {
  static TodaySource source;
  return source;
}
}  // namespace

TodaySource SetTodaySource(TodaySource source) {
  return std::exchange(TodayOverride(), std::move(source));
}

CDate GetToday() {
  if (TodayOverride()) return TodayOverride()();
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return CDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

CMonth GetCurrentMonth() {
  if (TodayOverride()) {
    const CDate today = TodayOverride()();
    return CMonth(today.year(), today.month());
  }
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  return CMonth(tm.tm_year + 1900, tm.tm_mon + 1);
}

int DayOfTodayInMonth(int month) {
  const CDate today = GetToday();
  return today.month() == month ? today.day() : 0;
}
