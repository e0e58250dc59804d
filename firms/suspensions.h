#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "base/dates/packeddate.h"
#include "platform/dao/dao.h"

// Periods of suspended activity of a firm (table suspens of its database) or
// of a separate income source (table suspensi of the main database), as
// (from, thru) pairs ordered by date; 2200-12-31 in thru is an open end.
class SuspensionList {
 public:
  static constexpr int kDefaultCapacity = 256;
  using Period = std::pair<PackedDate, PackedDate>;

  SuspensionList() : capacity_(kDefaultCapacity) {}
  explicit SuspensionList(int capacity) : capacity_(capacity > 0 ? capacity : kDefaultCapacity) {}

  // The periods of a firm (its database) or of a separate source; false after
  // a database error, which is shown.
  bool Load(std::int32_t id, bool isFirm);
  // The periods of table suspens of an open firm database.
  bool LoadFromDatabase(platform::dao::CdbDatabase& firmDb);
  void Clear() { periods_.clear(); }

  const std::vector<Period>& Periods() const { return periods_; }
  void Add(PackedDate from, PackedDate thru);

  // True when the month lies wholly inside one period.
  bool SuspendedWholeMonth(int year, int month) const;
  // Bit i (0 = January of the year ... 12 = January of the next) cleared for
  // every month a period covers wholly.
  std::uint16_t NotSuspendedMonths(int year) const;

 private:
  bool ReadTable(platform::dao::CdbDatabase& db, const char* table, std::int32_t sourceId);
  std::vector<Period> periods_;
  int capacity_;
};
