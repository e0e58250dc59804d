#pragma once

#include <functional>

#include "base/dates/date.h"
#include "base/dates/month.h"

// Today by the local clock.
CDate GetToday();

// The month of today by the clock in universal time (unlike GetToday, which
// takes local time).
CMonth GetCurrentMonth();

// Today's day of the month when month (1 to 12) is the current month, else 0;
// the year is not compared.
int DayOfTodayInMonth(int month);

// Replaces the clock behind GetToday and GetCurrentMonth (tests run on a chosen
// day); an empty source restores the clock. Returns the previous source.
using TodaySource = std::function<CDate()>;
TodaySource SetTodaySource(TodaySource source);
