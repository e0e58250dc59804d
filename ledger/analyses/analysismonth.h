#pragma once

#include "base/dates/clock.h"

// The month of an analysis started without one (month 0): today's month, or
// the month before while today is the 20th or earlier.
inline void DefaultAnalysisMonth(int& year, int& month) {
  if (month != 0) return;
  const CDate today = GetToday();
  year = today.year();
  month = today.month();
  if (today.day() <= 20 && --month == 0) {
    month = 12;
    --year;
  }
}
