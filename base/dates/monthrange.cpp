#include "base/dates/monthrange.h"

const CMonth kEarliestMonth(1800, 1);
const CMonth kLatestMonth(2050, 12);

CMonthRange::CMonthRange() = default;

CMonthRange::CMonthRange(const CMonth& from, const CMonth& to) { Set(from, to); }

void CMonthRange::Set(const CMonth& from, const CMonth& to) {
  from_ = from.IsNull() ? kEarliestMonth : CMonth(from.year(), from.month());
  to_ = to.IsNull() ? kLatestMonth : CMonth(to.year(), to.month());
  single_ = from_ == to_;
}

bool CMonthRange::Contains(const CMonth& month) const { return from_ <= month && month <= to_; }

bool CMonthRange::Overlaps(const CMonthRange& other) const {
  return from_ <= other.to_ && other.from_ <= to_;
}

const CMonthRange& AllMonthsRange() {
  static const CMonthRange range(kEarliestMonth, kLatestMonth);
  return range;
}
