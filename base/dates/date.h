#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/dates/month.h"
#include "base/dates/packeddate.h"

// A day: a CMonth with a day of 1 to 31. The null date has year, month and day
// all 0. Every other CDate is a date that exists, in the years 1 to 9999:
// building one from parts that cannot make a date (31 February, month 13, a
// packed date read from a damaged record) gives the null date, and the setters
// answer false, so an impossible date is never stored as a neighbouring one.
class CDate : public CMonth {
 public:
  // The null serial (day number) of the null date.
  static constexpr int kNullSerial = INT32_MIN;

  CDate() = default;
  // Parts that make no date: the null date (use Set to be told).
  CDate(int year, int month, int day);
  // From a packed date; 0 and impossible dates give the null date.
  explicit CDate(PackedDate packed) { SetPacked(packed); }

  int day() const { return day_; }

  // False, with the date unchanged, when the parts make no date.
  bool Set(int year, int month, int day);

  bool IsNull() const override { return year_ == 0 && month_ == 0 && day_ == 0; }
  void SetNull() override;

  // Day, month and year as digits joined by the date separator in the regional
  // order. The empty text is the null date and succeeds. A year of fewer than
  // three digits is refused when four-digit years are set; otherwise up to 30 is
  // 2000 + year, else 1900 + year. False, with the date unchanged, for a text of
  // another form or a date that does not exist.
  bool Parse(std::string_view text) override;

  // FormatWithYear(four-digit years set or fullYear).
  std::string Format(bool fullYear = false) const;
  // Year, month and day in the regional order with the separator; the year in
  // full only when fullYear is given. The empty text for the null date.
  std::string FormatWithYear(bool fullYear) const;

  // Days since 0001-01-01 (proleptic Gregorian); kNullSerial for the null date.
  int ToSerial() const override;
  // The date of a day number; kNullSerial, and numbers outside 0001-01-01 to
  // 9999-12-31, give the null date (false for the latter).
  bool FromSerial(int n) override;

  int DaysSince(const CDate& other) const;
  // Moves the date n days. False, with the date unchanged, for the null date or
  // a result outside the years 1 to 9999.
  bool AddDays(int n);
  CDate MinusDays(int n) const;
  CDate PostIncrement();
  CDate PostDecrement();
  // Moves the month n months, the day kept or cut to the length of the new
  // month (31 January + 1 month is the last day of February).
  bool AddMonths(int n);

  // 0 Sunday, 1 Monday, ..., 6 Saturday.
  int DayOfWeek() const;
  // from <= this <= to, both ends included.
  bool IsBetween(PackedDate from, PackedDate to) const;

  // The OLE date (day number - 693593); false for the null date and for years
  // outside 100 to 9999.
  bool ToOleDate(double* out) const;
  // That value, or 0.0 when ToOleDate refuses.
  double ToOleDateValue() const;
  // FromSerial of the whole part of the value + 693593; false (null date) when
  // it is outside the years 1 to 9999.
  bool FromOleDate(double value);

  // "%04d-%02d-%02d" (XML); the empty text for the null date.
  std::string ToIsoString() const;

  PackedDate ToPacked() const;
  // False (and the null date) for a packed date that is not a real date; 0
  // gives the null date and true.
  bool SetPacked(PackedDate packed);

  // Compare whole dates (the comparisons inherited from CMonth would compare
  // months only).
  bool operator==(const CDate& o) const { return ToPacked() == o.ToPacked(); }
  bool operator!=(const CDate& o) const { return ToPacked() != o.ToPacked(); }
  bool operator<(const CDate& o) const { return ToPacked() < o.ToPacked(); }
  bool operator<=(const CDate& o) const { return ToPacked() <= o.ToPacked(); }
  bool operator>(const CDate& o) const { return ToPacked() > o.ToPacked(); }
  bool operator>=(const CDate& o) const { return ToPacked() >= o.ToPacked(); }

 private:
  std::uint8_t day_ = 0;
};

// A date as it is typed into a date field: the regional form (CDate::Parse);
// its eight digits without separators in the regional order (05122026); the
// ISO form (2026-12-05); or a day and month alone, in the regional order with
// its separator (5.12), in the given year (none when it is 0). False, with the
// date unchanged, for anything else or a date that does not exist.
bool ParseTypedDate(std::string_view text, int year, CDate& date);
// Whether a text typed key by key is a whole date of one of these forms, no
// longer the first digits of another (see CDateCombo::IsComplete): the year
// written in full, all eight digits, or all ten characters of ISO. A day and
// month alone are never whole while typed.
bool IsWholeTypedDate(std::string_view text);

CDate MakeDateFromSerial(int n);
// Day 1 and the last day of a month (the null date for the null month).
CDate FirstDayOfMonth(const CMonth& month);
CDate LastDayOfMonth(const CMonth& month);
// The last day of the month of a MonthIndex (the null date for 0).
CDate EndOfMonthDate(std::uint16_t index);
// DaysInMonth of a CMonth.
int DaysInMonthOf(const CMonth& month);
// Easter Sunday of the Gregorian calendar (the year 1583 to 9999).
CDate EasterSunday(int year);
