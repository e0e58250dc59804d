#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/dates/packeddate.h"

// A set of calendar days over the hundred years ending with a base year: a
// mask a month (bit d-1 is day d). What a work certificate counts and lists.
class DaySet {
 public:
  explicit DaySet(int baseYear = 2000) { Clear(baseYear); }

  void Clear(int baseYear);
  // Adds the days from..thru, clipped to the set's years.
  void Add(PackedDate from, PackedDate thru);
  // Everything up to the day (from the set's first year).
  void AddUpTo(PackedDate day);
  // The days of a mask of the month (bit d-1 is day d).
  void AddMask(int year, int month, std::uint32_t mask);
  DaySet& Unite(const DaySet& other);
  DaySet& Intersect(const DaySet& other);
  int Count() const;
  // The runs of consecutive days, "od <first> do <last>", joined by ", ".
  std::string Text() const;

 private:
  static constexpr int kMonths = 100 * 12;
  // The mask of the month as an index into masks_, or -1 outside the years.
  int Slot(int year, int month) const;
  std::uint32_t Other(const DaySet& other, int slot) const;

  int firstYear_ = 0;
  std::array<std::uint32_t, kMonths> masks_{};
};
