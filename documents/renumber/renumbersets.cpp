#include "documents/renumber/renumbersets.h"

#include <algorithm>
#include <climits>
#include <numeric>

#include "base/dates/date.h"
#include "database/fields/fieldhelpers.h"
#include "documents/record/doctables.h"
#include "documents/record/fieldread.h"

namespace dao = platform::dao;

namespace {

bool SameMonth(std::int32_t a, std::int32_t b) { return (a >> 8) == (b >> 8); }

std::int32_t EndOfMonth(std::int32_t date) {
  const auto p = static_cast<PackedDate>(date);
  return static_cast<std::int32_t>(PackedLastDayOfMonth(PackedYear(p), PackedMonth(p)));
}

// A day 32 of the key's month: beyond every day of it.
std::int32_t Day32(std::int32_t date) { return (date & ~0xFF) | 32; }

void MergeRange(std::vector<RenumberRange>& ranges, RenumberKey start, RenumberKey end,
                std::int32_t number) {
  for (RenumberRange& r : ranges) {
    if (!SameMonth(r.start.date, start.date)) continue;
    if (start < r.start) {
      r.start = start;
      r.number = number;
    }
    if (r.end < end) r.end = end;
    return;
  }
  ranges.push_back({start, end, number});
}

// A date column's value for a seek: a day 0 (a whole month's start) seeks
// from day 1, which no earlier row of the month can follow.
dao::Variant DateKey(std::int32_t date) {
  const auto p = static_cast<PackedDate>(date);
  const CDate d(PackedYear(p), PackedMonth(p), PackedDay(p) ? PackedDay(p) : 1);
  return dao::Variant::Date(d.ToOleDateValue());
}

RenumberKey BookKey(dao::CdbRecordset& pkpir) {
  return {static_cast<std::int32_t>(docfield::Date(pkpir, "reg_date")),
          docfield::Long(pkpir, "doc_ord"), docfield::Long(pkpir, "doc_id")};
}

RenumberKey SalesKey(dao::CdbRecordset& sr) {
  return {docfield::Long(sr, "RegDate"), docfield::Long(sr, "DocOrd"), docfield::Long(sr, "DocID")};
}

// The rows whose number changes, found by a walk and written after it: a
// write in the middle of a walk would make every next step read the index
// anew from the current row.
struct NumberChange {
  std::vector<std::uint8_t> row;
  std::int32_t number;
};

void WriteNumbers(dao::CdbRecordset& rs, std::vector<NumberChange>& changes, const char* column) {
  for (const NumberChange& c : changes) {
    rs.SetBookmark(c.row);
    rs.Edit();
    rs.SetField(column, dao::Variant::Long(c.number));
    rs.Update();
  }
  changes.clear();
}

// The positions of keys in key order (equal keys in their given order).
std::vector<std::size_t> KeyOrder(std::span<const RenumberKey> keys) {
  std::vector<std::size_t> order(keys.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  return order;
}

// Rewrites the numbers of each range in the order of the index: from the
// start number, or one more than the row before the start in its month;
// rows of one key share their number. Rows still to be added (their keys in
// added) count in their places; numbers[i] becomes the number of added[i],
// 0 where no range covers it.
template <class KeyOf, class SeekKeyOf>
void RenumberRows(dao::CdbRecordset& rs, const std::vector<RenumberRange>& ranges,
                  const char* index, const char* usualIndex, const char* column, KeyOf keyOf,
                  SeekKeyOf seekKeyOf, std::span<const RenumberKey> added,
                  std::span<std::int32_t> numbers) {
  std::fill(numbers.begin(), numbers.end(), 0);
  const std::vector<std::size_t> order = KeyOrder(added);
  const auto keyLess = [&](std::size_t i, const RenumberKey& k) { return added[i] < k; };
  rs.SetIndex(index);
  const int columnOrd = rs.FieldIndex(column);
  std::vector<NumberChange> changes;
  for (const RenumberRange& range : ranges) {
    const std::vector<dao::Variant> start = seekKeyOf(range.start);
    std::int32_t number = range.number;
    if (number == 0) {
      rs.Seek("<", start);
      number = 1;
      if (!rs.GetNoMatch() && SameMonth(keyOf(rs).date, range.start.date))
        number = docfield::Long(rs, column) + 1;
    }
    RenumberKey previous;
    --number;
    const auto numberOf = [&](const RenumberKey& key) {
      if (key != previous) {
        ++number;
        previous = key;
      }
      return number;
    };
    // The added rows of the range, merged into the walk before the rows in
    // place of a greater key.
    auto next = std::lower_bound(order.begin(), order.end(), range.start, keyLess);
    // Those before a key, or all that are left with none.
    const auto addedBefore = [&](const RenumberKey* key) {
      for (; next != order.end() && !(range.end < added[*next]) && (!key || added[*next] < *key);
           ++next)
        numbers[*next] = numberOf(added[*next]);
    };
    rs.Seek(">=", start);
    for (; !rs.GetNoMatch() && !rs.GetEOF(); rs.MoveNext()) {
      const RenumberKey key = keyOf(rs);
      if (range.end < key) break;
      addedBefore(&key);
      const std::int32_t n = numberOf(key);
      if (docfield::Long(rs, columnOrd) != n) changes.push_back({rs.GetBookmark(), n});
    }
    addedBefore(nullptr);
    WriteNumbers(rs, changes, column);
  }
  rs.SetIndex(usualIndex);
}

}  // namespace

void BookRenumberSet::Add(RenumberKey key, std::int32_t number) {
  AddRange(key, {EndOfMonth(key.date), INT32_MAX, INT32_MAX}, number);
}

void RenumberRanges::AddRange(RenumberKey start, RenumberKey end, std::int32_t number) {
  MergeRange(ranges_, start, end, number);
}

void BookRenumberSet::Apply(dao::CdbRecordset& pkpir, std::span<const RenumberKey> added,
                            std::span<std::int32_t> numbers) const {
  RenumberRows(
      pkpir, ranges_, "reg", docindex::kPkpir, "reg_no", BookKey,
      [](const RenumberKey& k) {
        return std::vector<dao::Variant>{DateKey(k.date), dao::Variant::Long(k.order),
                                         dao::Variant::Long(k.id)};
      },
      added, numbers);
}

void SalesRenumberSet::Add(RenumberKey key, std::int32_t number) {
  if (key.date == 0) return;
  AddRange(key, {Day32(key.date), 0, 0}, number);
}

void SalesRenumberSet::Apply(dao::CdbRecordset& sr, std::span<const RenumberKey> added,
                             std::span<std::int32_t> numbers) const {
  RenumberRows(
      sr, ranges_, "Reg", docindex::kSr, "RegNum", SalesKey,
      [](const RenumberKey& k) {
        return std::vector<dao::Variant>{dao::Variant::Long(k.date), dao::Variant::Long(k.order),
                                         dao::Variant::Long(k.id)};
      },
      added, numbers);
}

void PurchaseRenumberSet::Add(int reg, PackedDate date, std::int32_t id, std::int32_t number) {
  if (reg < 0 || reg > 2) return;
  const RenumberKey key{static_cast<std::int32_t>(date), 0, id};
  const RenumberKey end{Day32(key.date), 0, 0};
  const CMonth month(PackedYear(date), PackedMonth(date));
  const std::uint16_t bit = static_cast<std::uint16_t>(1u << reg);
  for (Month& m : months_) {
    if (m.month != month) continue;
    Register& r = m.regs[reg];
    if (!(m.mask & bit) || key < r.start) {
      r.start = key;
      r.number = number;
    }
    if ((m.mask & bit) && !(r.end < end)) return;
    r.end = end;
    m.mask |= bit;
    return;
  }
  Month m;
  m.month = month;
  m.mask = bit;
  m.regs[reg] = {key, end, number};
  months_.push_back(m);
}

namespace {

// One pass over the purchase lines of a month: Ledger rows (index PR, only
// those with NPR false) before 2013, InputVAT lines (index Reg) from 2013.
class PurchaseRows {
 public:
  PurchaseRows(dao::CdbRecordset& ledger, dao::CdbRecordset& inputVat, bool early)
      : rs_(early ? ledger : inputVat), early_(early) {}

  bool Seek(const char* comparison, const RenumberKey& key) {
    if (early_)
      rs_.Seek(comparison, {dao::Variant::Bool(false), dao::Variant::Long(key.date),
                            dao::Variant::Long(key.id)});
    else
      rs_.Seek(comparison, {dao::Variant::Long(key.date), dao::Variant::Long(key.id)});
    return !rs_.GetNoMatch() && !rs_.GetEOF() && !rs_.GetBOF() && InPart();
  }
  bool Next() {
    rs_.MoveNext();
    return !rs_.GetEOF() && InPart();
  }
  bool Previous() {
    rs_.MovePrevious();
    return !rs_.GetBOF() && InPart();
  }
  RenumberKey Key() {
    return early_ ? RenumberKey{docfield::Long(rs_, "DataVAT"), 0, docfield::Long(rs_, "ID")}
                  : RenumberKey{docfield::Long(rs_, "RegDate"), 0, docfield::Long(rs_, "DocID")};
  }
  std::int32_t Number(int reg) { return docfield::Long(rs_, kPurchaseRegisterColumns[reg]); }
  dao::CdbRecordset& rs() { return rs_; }

 private:
  // Before 2013 only the rows with NPR false count.
  bool InPart() {
    if (!early_) return true;
    return !docfield::Bool(rs_, "NPR");
  }

  dao::CdbRecordset& rs_;
  bool early_;
};

}  // namespace

void PurchaseRenumberSet::Apply(dao::CdbRecordset& ledger, dao::CdbRecordset& inputVat,
                                std::span<AddedLine> added) const {
  std::vector<RenumberKey> addedKeys;
  for (const AddedLine& line : added)
    addedKeys.push_back({static_cast<std::int32_t>(line.date), 0, line.id});
  const std::vector<std::size_t> order = KeyOrder(addedKeys);
  bool ledgerMoved = false, inputMoved = false;
  for (const Month& m : months_) {
    const bool early = m.month.year() < 2013;
    if (early && !ledgerMoved) {
      ledger.SetIndex("PR");
      ledgerMoved = true;
    }
    if (!early && !inputMoved) {
      inputVat.SetIndex("Reg");
      inputMoved = true;
    }
    PurchaseRows rows(ledger, inputVat, early);
    const std::int32_t firstDay =
        static_cast<std::int32_t>(MakePackedDate(m.month.year(), m.month.month(), 1));

    std::array<std::int32_t, 3> counter{};
    std::array<bool, 3> active{}, started{};
    int leading = -1;
    for (int r = 0; r < 3; ++r) {
      if (!(m.mask & (1u << r))) continue;
      active[r] = true;
      counter[r] = m.regs[r].number;
      if (leading < 0 || m.regs[r].start < m.regs[leading].start) leading = r;
      if (counter[r] != 0) continue;
      // One more than the register's last number before its own start in
      // the month (a scan from another register's start would count the
      // rows in between twice).
      counter[r] = 1;
      for (bool ok = rows.Seek("<", m.regs[r].start); ok && rows.Key().date >= firstDay;
           ok = rows.Previous()) {
        const std::int32_t n = rows.Number(r);
        if (n != 0) {
          counter[r] = n + 1;
          break;
        }
      }
    }
    if (leading < 0) continue;

    // Numbers one line in its place (numbers: its marks or numbers, 0 where
    // it is not in a register); false once it lies beyond every range.
    const auto place = [&](const RenumberKey& key, std::array<std::int32_t, 3>& numbers) {
      bool any = false;
      for (int r = 0; r < 3; ++r) {
        if (active[r] && m.regs[r].end < key) active[r] = false;
        any = any || active[r];
      }
      if (!any) return false;
      for (int r = 0; r < 3; ++r) {
        if (!active[r] || numbers[r] == 0) continue;
        if (!started[r] && !(key < m.regs[r].start)) started[r] = true;
        if (started[r]) numbers[r] = counter[r]++;
      }
      return true;
    };
    // The added lines of the month (InputVAT only) before a key, or all that
    // are left with none.
    auto next =
        std::lower_bound(order.begin(), order.end(), RenumberKey{firstDay & ~0xFF, 0, 0},
                         [&](std::size_t i, const RenumberKey& k) { return addedKeys[i] < k; });
    const auto placeAdded = [&](const RenumberKey* key) {
      if (early) return true;
      for (; next != order.end() && SameMonth(addedKeys[*next].date, firstDay) &&
             (!key || addedKeys[*next] < *key);
           ++next)
        if (!place(addedKeys[*next], added[*next].numbers)) return false;
      return true;
    };

    struct Change {
      std::vector<std::uint8_t> row;
      std::array<std::int32_t, 3> numbers;  // 0: this register's number stays
    };
    std::vector<Change> changes;
    for (bool ok = rows.Seek(">=", m.regs[leading].start); ok; ok = rows.Next()) {
      const RenumberKey key = rows.Key();
      if (!placeAdded(&key)) break;
      const std::array<std::int32_t, 3> old = {rows.Number(0), rows.Number(1), rows.Number(2)};
      std::array<std::int32_t, 3> numbers = old;
      if (!place(key, numbers)) break;
      if (numbers == old) continue;
      for (int r = 0; r < 3; ++r)
        if (numbers[r] == old[r]) numbers[r] = 0;
      changes.push_back({rows.rs().GetBookmark(), numbers});
    }
    placeAdded(nullptr);
    // Written after the walk (see WriteNumbers).
    for (const Change& c : changes) {
      rows.rs().SetBookmark(c.row);
      rows.rs().Edit();
      for (int r = 0; r < 3; ++r)
        if (c.numbers[r])
          rows.rs().SetField(kPurchaseRegisterColumns[r], dao::Variant::Long(c.numbers[r]));
      rows.rs().Update();
    }
  }
  if (ledgerMoved) ledger.SetIndex(docindex::kLedger);
  if (inputMoved) inputVat.SetIndex(docindex::kInputVat);
}
