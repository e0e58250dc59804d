#pragma once

#include <memory>
#include <vector>

#include "base/dates/month.h"

// The open ends of a month range: January 1800 and December 2050.
extern const CMonth kEarliestMonth;
extern const CMonth kLatestMonth;

// A closed range of months. A null end stands for the open end. The third
// month is left null here; derived ranges (the shares of income sources) use it.
class CMonthRange {
 public:
  // All three months null, single true.
  CMonthRange();
  CMonthRange(const CMonth& from, const CMonth& to);
  virtual ~CMonthRange() = default;

  // A null from becomes the earliest month, a null to the latest.
  void Set(const CMonth& from, const CMonth& to);
  // from <= month <= to.
  bool Contains(const CMonth& month) const;
  // from <= other.to and other.from <= to.
  bool Overlaps(const CMonthRange& other) const;

  const CMonth& From() const { return from_; }
  const CMonth& To() const { return to_; }
  // True when the range is one month (from equals to).
  bool IsSingle() const { return single_; }

 protected:
  CMonth from_;
  CMonth to_;
  CMonth extra_;
  bool single_ = true;
};

// The range from the earliest to the latest month, for callers that need every
// month.
const CMonthRange& AllMonthsRange();

// A list of ranges that owns them.
class CMRList {
 public:
  CMRList() = default;
  CMRList(const CMRList&) = delete;
  CMRList& operator=(const CMRList&) = delete;
  virtual ~CMRList() = default;

  void AddTail(std::unique_ptr<CMonthRange> range) { ranges_.push_back(std::move(range)); }
  void RemoveAll() { ranges_.clear(); }
  int GetCount() const { return static_cast<int>(ranges_.size()); }
  bool IsEmpty() const { return ranges_.empty(); }
  CMonthRange* GetAt(int index) const { return ranges_[static_cast<std::size_t>(index)].get(); }
  auto begin() const { return ranges_.begin(); }
  auto end() const { return ranges_.end(); }

 private:
  std::vector<std::unique_ptr<CMonthRange>> ranges_;
};
