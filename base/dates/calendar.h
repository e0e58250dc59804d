#pragma once

// The Gregorian calendar rules every date type relies on.

// Divisible by 4 and not by 100, or by 400 (year 0 counts as leap).
bool IsLeapYear(int year);

// 28 to 31 for months 1 to 12; 0 for a month outside 1 to 12.
int DaysInMonth(int year, int month);

// True when the day exists: year 1 to 9999, month 1 to 12 and day 1 to the
// length of that month. Dates that cannot exist are refused wherever a date is
// built, so they never turn into a neighbouring date when stored.
bool IsValidDate(int year, int month, int day);
