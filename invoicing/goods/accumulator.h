#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/amount/amount.h"
#include "platform/dao/dao.h"

// Signed quantity changes of one document by goods code, checked against the
// goods table before a save and applied inside the save's transaction. A
// change is the quantity that enters the stock: a sold line is negative, and
// in reservation mode a reserving line is negative too (the reserved quantity
// grows by its size). Quantities are counted as the invoice lines hold them,
// in four decimals (InvLine::QuantityAsAmount), so 0,3 less three times 0,1
// is exactly 0.
class GoodsQtyAccumulator {
 public:
  static constexpr int kMaxEntries = 512;
  static constexpr std::size_t kMaxCodeBytes = 15;
  enum Mode { kReservation = 0, kStock = 1 };

  struct Entry {
    std::string code;
    CAmount change;  // four decimals
  };

  explicit GoodsQtyAccumulator(platform::dao::CdbDatabase* db = nullptr) : db_(db) {}

  void SetDatabase(platform::dao::CdbDatabase* db) { db_ = db; }
  void SetMode(Mode mode) { mode_ = mode; }
  Mode GetMode() const { return mode_; }

  // Empty, no overflow.
  void Reset();
  // Appends a change; once 512 entries are in use they are consolidated, and
  // when still full the accumulator overflows and takes no more changes.
  void Add(std::string_view code, CAmount change);
  // Adds every entry of the other (or takes its overflow).
  void AddAll(const GoodsQtyAccumulator& other);
  // Sorts by code, sums each code's changes and drops sums of exactly 0.
  void Consolidate();
  // True when the save may go on: a goods item missing or no longer kept in
  // stock, or whose stock less the reservations would fall below zero, is
  // confirmed with OK/Cancel; an overflowed accumulator refuses ("Dokument
  // zawiera zbyt wiele pozycji"). A database error is shown and refuses.
  bool Check();
  // Writes the changes into Qty (stock mode) or the reserved quantity
  // (reservation mode); codes not found are skipped. Database errors reach
  // the caller, who rolls its transaction back; so does a stored quantity
  // that is no number of four decimals, which no change is added to.
  void Apply();

  bool Overflowed() const { return overflow_; }
  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  platform::dao::CdbDatabase* db_;
  std::vector<Entry> entries_;
  bool overflow_ = false;
  bool consolidated_ = true;
  Mode mode_ = kStock;
};
