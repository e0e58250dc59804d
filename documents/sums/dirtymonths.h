#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/dates/packeddate.h"
#include "platform/dao/database.h"

// The months whose cached sums (sums2) a change touched. It grows as needed:
// a month left out would keep stale sums.
class DirtyMonthSet {
 public:
  void Clear(std::int32_t firmId = 0) {
    months_.clear();
    firmId_ = firmId;
  }
  // A month index; 0 and months already present change nothing.
  void Add(std::uint16_t monthIndex);
  // The month of a date (0: nothing).
  void AddDate(PackedDate date);
  // Sets ver = 0 in the sums2 row of every month; runs inside the caller's
  // transaction, and its database failures reach the caller.
  void MarkStale(platform::dao::CdbDatabase& db) const;
  // The months sorted and grouped by year: "STY-MAR, MAJ 2024" with runs of
  // three or more months as first-last, years on lines of their own.
  std::string ToText() const;

  const std::vector<std::uint16_t>& months() const { return months_; }
  std::int32_t firmId() const { return firmId_; }
  bool IsEmpty() const { return months_.empty(); }

 private:
  std::vector<std::uint16_t> months_;
  std::int32_t firmId_ = 0;
};
