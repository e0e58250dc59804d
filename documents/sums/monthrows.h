#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include <string>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "documents/record/docblock.h"
#include "documents/record/docrecord.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"

// A registration's document, amount and day of the register month, kept
// for every line of a month: 9 bytes.
struct [[gnu::packed]] Registration {
  static constexpr std::uint8_t kMet = 0x80;  // in day: a reader's mark of its own
  static constexpr std::int32_t kWide = INT32_MIN;  // the amount kept apart
  std::int32_t grosze;  // the amount in grosze, or kWide
  std::int32_t id;
  std::uint8_t day;
  int Day() const { return day & ~kMet; }
};

// The registrations of a register in its order, with the few amounts that
// are no whole grosze or too large for the compact form kept apart.
class Registrations {
 public:
  void Add(CAmount amount, std::int32_t id, int day) {
    const std::int64_t raw = amount.GetRaw();
    std::int32_t grosze = Registration::kWide;
    if (raw % 100 == 0 && raw / 100 > INT32_MIN && raw / 100 <= INT32_MAX)
      grosze = static_cast<std::int32_t>(raw / 100);
    else
      wide_.emplace_back(static_cast<std::int32_t>(all_.size()), raw);
    all_.push_back({grosze, id, static_cast<std::uint8_t>(day)});
  }
  void Close() { all_.shrink_to_fit(); }
  void Clear() {
    all_.clear();
    wide_.clear();
  }
  std::size_t size() const { return all_.size(); }
  Registration& operator[](std::size_t place) { return all_[place]; }
  const Registration& operator[](std::size_t place) const { return all_[place]; }
  CAmount AmountAt(std::int32_t place) const {
    const Registration& r = all_[static_cast<std::size_t>(place)];
    if (r.grosze != Registration::kWide) return CAmount::FromRaw(std::int64_t{r.grosze} * 100);
    const auto it = std::lower_bound(wide_.begin(), wide_.end(), std::make_pair(place, INT64_MIN));
    return CAmount::FromRaw(it->second);
  }

 private:
  std::vector<Registration> all_;
  std::vector<std::pair<std::int32_t, std::int64_t>> wide_;  // by place
};

// Where in Ledger the documents dated from one day to another lie: a
// month's documents mostly lie together, typed in turn, and are then read
// as a stretch of the file; else as the set of their row ids (a set that
// SQLite holds while the walk goes on). What the documents read give alike
// in any walk of the same file.
struct LedgerStretch {
  PackedDate from = 0, to = 0;
  bool dense = false;
  std::int64_t low = 0, high = 0;  // the row ids, when dense
  std::int64_t count = 0;
};

// The documents' row ids read and their span counted here: SQLite's MIN
// and MAX cost more a row than stepping the index does.
LedgerStretch FindLedgerStretch(platform::dao::CdbDatabase& db, PackedDate from, PackedDate to);
// The documents in file order, by a select list of Ledger's columns.
platform::dao::CdbRecordset OpenLedgerStretch(platform::dao::CdbDatabase& db,
                                              const LedgerStretch& stretch,
                                              const std::string& selectList);

// What the month sums' walk of one month read, kept for a later use of the
// same reading while the file is unchanged (a month-end's JPK_V7 built from
// its VAT-7's): the month's registrations of both registers in their order,
// and the documents dated in the month as their figures were read, in file
// order (stretch: the same walk gives them again), with the packed block
// whole (its texts, and what else of a row only the later use takes, are
// left to it). Whole only when complete; a month of more documents than
// kMaxDocuments keeps none.
struct MonthRows {
  static constexpr std::size_t kMaxDocuments = 20000;

  // A document of the month, its figures as DocRecord::ReadLedgerFigures
  // read them.
  struct Document {
    docblock::Block block;
    LedgerFigureValues figures;
    // DocDate and proc as their stored values give them plainly
    // (Variant::lVal, a null as 0), which choosing by the block reads.
    std::int32_t storedDate = 0;
    std::int32_t storedProc = 0;
  };

  int year = 0;
  int month = 0;
  bool complete = false;
  Registrations sales;      // SR by date, order and document, one such run of lines one
  Registrations purchases;  // InputVAT by date and document, each line
  LedgerStretch stretch;
  std::vector<Document> documents;  // in file order

  bool Of(int y, int m) const { return complete && year == y && month == m; }
  void Clear() {
    complete = false;
    sales.Clear();
    purchases.Clear();
    documents.clear();
    documents.shrink_to_fit();
  }
};
