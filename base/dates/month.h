#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/dates/packeddate.h"

// A month of a year. The null month has year 0 and month 0; any other month has
// a month of 1 to 12 and a year of 0 to 9999. A month that cannot exist (month
// 13) is never held: building one gives the null month and the setters answer
// false.
class CMonth {
 public:
  CMonth() = default;
  // Month outside 1 to 12 or year outside 0 to 9999: the null month.
  CMonth(int year, int month);

  // Year index / 12, month index % 12 + 1; index 0 gives the null month.
  static CMonth FromMonthIndex(std::uint16_t index);

  int year() const { return year_; }
  int month() const { return month_; }

  // False, with the month unchanged, when the month cannot exist.
  bool Set(int year, int month);

  virtual bool IsNull() const { return year_ == 0 && month_ == 0; }
  virtual void SetNull();

  // Month and year (year first for year-month-day settings) joined by the date
  // separator. The empty text is the null month and succeeds. A year of one or
  // two digits is 2000 + year up to 30, else 1900 + year. False, with the month
  // unchanged, for anything else.
  virtual bool Parse(std::string_view text);

  // The month and the year in the regional order; the year in full when
  // four-digit years are set or fullYear is given. The empty text for the null
  // month. (CDate hides this with the text of the whole date; through a CMonth
  // reference a date shows its month.)
  std::string Format(bool fullYear = false) const;

  // Year * 12 + month - 1.
  virtual int ToSerial() const;
  // Year n / 12, month n % 12 + 1; a negative n or a year past 9999 gives the
  // null month and false.
  virtual bool FromSerial(int n);

  // This month serial minus the other's.
  int MonthsSince(const CMonth& other) const;
  // Moves the month n months; the null month stays null (false).
  bool AddMonths(int n);
  CMonth MinusMonths(int n) const;
  CMonth PostIncrement();
  CMonth PostDecrement();

  bool operator<(const CMonth& o) const { return MonthsSince(o) < 0; }
  bool operator==(const CMonth& o) const { return MonthsSince(o) == 0; }
  bool operator!=(const CMonth& o) const { return !(*this == o); }
  bool operator<=(const CMonth& o) const { return *this < o || *this == o; }
  bool operator>(const CMonth& o) const { return !(*this <= o); }
  bool operator>=(const CMonth& o) const { return !(*this < o); }

 protected:
  std::uint16_t year_ = 0;
  std::uint8_t month_ = 0;
};

// The stored form of a month: year * 12 + month - 1 in 16 bits, 0 for none.
struct MonthIndex {
  std::uint16_t value = 0;

  // Stores and returns year * 12 + month - 1; 0 when the year or the month is
  // 0, and also 0 (refused) for a month outside 1 to 12 or a year whose index
  // does not fit in 16 bits, which would otherwise land on another month.
  std::uint16_t Set(int year, int month);
  // Set with the year and month of a packed date or stored month; the day is
  // not read.
  std::uint16_t SetFromPackedDate(PackedDate packed);

  operator std::uint16_t() const { return value; }
};

// 0 for the null month, else MonthIndex::Set.
std::uint16_t MonthIndexFromMonth(const CMonth& month);

// The month of a packed date's year and month.
CMonth MonthOfPackedDate(PackedDate packed);

// (index / 12) * 13, plus index % 12 + 1 when withMonth is set: 13 slots per
// year, slot 0 standing for the whole year.
int MonthIndexTo13(bool withMonth, int index);
