#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/amount/amount.h"
#include "jpk/v7/v7data.h"

// The rows of a JPK_V7 kept out of memory: each row's bytes appended to a
// temporary spool file (mode 0600, made when the first bytes leave the
// write buffer, removed with the store), and only where each row lies kept
// here, 8 bytes a row. Four lists: the sales and purchase rows computed
// from the books and those read from a stored file. Rows are appended in
// register order; the writer and the staleness check read a list in order,
// the sheet's lists by position. A row replaced is appended anew (the file
// only grows). Each list's count and control sum (PodatekNalezny /
// PodatekNaliczony) are kept on append.
class V7RowStore {
 public:
  enum List { kBooksSales = 0, kBooksPurchases = 1, kFileSales = 2, kFilePurchases = 3 };
  static constexpr int kLists = 4;

  V7RowStore();
  ~V7RowStore();
  V7RowStore(const V7RowStore&) = delete;
  V7RowStore& operator=(const V7RowStore&) = delete;

  // False when the temporary file cannot be made or written (then every
  // append fails too).
  bool ok() const { return !failed_; }

  bool Append(List list, const SprzedazRow& row);
  bool Append(List list, const ZakupRow& row);
  // Replaces the row at a position (0-based) of a list.
  bool Replace(List list, std::int64_t pos, const SprzedazRow& row);
  bool Replace(List list, std::int64_t pos, const ZakupRow& row);
  // Removes the last row of a list.
  bool RemoveLast(List list);
  void Clear(List list);
  // Moves the rows of one list into another (emptied first).
  bool MoveList(List from, List to);

  // Rows made out of their order (a builder reading the books in file
  // order): Place puts a row at a place (from 0) counted from the list's
  // end, each place once, places rising in the list's order; AppendPlaced
  // then makes the rows placed the list's next rows in that order, gaps
  // closed. DropPlaced forgets placed rows not yet appended. Each list has
  // its placed rows of its own (rows of two lists may be placed at once).
  // ReservePlaces makes room for the places to come (0 to count - 1).
  void ReservePlaces(List list, std::int64_t count);
  bool Place(List list, std::int64_t place, const SprzedazRow& row);
  bool Place(List list, std::int64_t place, const ZakupRow& row);
  bool AppendPlaced(List list);
  void DropPlaced(List list);

  bool Get(List list, std::int64_t pos, SprzedazRow& row) const;
  bool Get(List list, std::int64_t pos, ZakupRow& row) const;
  // Calls fn for every row in order until it returns false; false when
  // reading failed.
  bool ForEachSales(List list, const std::function<bool(const SprzedazRow&)>& fn) const;
  bool ForEachPurchases(List list, const std::function<bool(const ZakupRow&)>& fn) const;
  // True when the two lists hold equal rows in the same order.
  bool SameRows(List a, List b) const;

  std::int64_t Count(List list) const { return static_cast<std::int64_t>(rows_[list].size()); }
  CAmount ControlSum(List list) const { return ctrl_[list]; }
  // The control sum written in a stored file (it replaces the sum of the rows).
  void SetControlSum(List list, CAmount sum) { ctrl_[list] = sum; }
  // The spool file, written out first (empty when it cannot be made).
  const std::string& path() const {
    Flush();
    return path_;
  }

 private:
  // Where a row's bytes lie in the spool: the offset above, the size in the
  // low kSizeBits (a row has at least one byte; 0 is no row).
  static constexpr int kSizeBits = 24;
  struct Ref {
    std::uint64_t bits = 0;
    std::int64_t offset() const { return static_cast<std::int64_t>(bits >> kSizeBits); }
    std::uint32_t size() const { return static_cast<std::uint32_t>(bits & ((1u << kSizeBits) - 1)); }
  };
  // The last stretch of the file read, for rows read in turn.
  struct Window {
    std::string bytes;
    std::int64_t at = -1;
  };
  // A row serialised straight into the write buffer; an empty Ref (and the
  // store failed) when it cannot be placed.
  template <class Row>
  Ref WriteRow(const Row& row);
  bool Place(List list, std::int64_t place, Ref ref, CAmount tax);
  bool Read(const Ref& ref, std::string& bytes, Window& window) const;
  // The write buffer into the file (made now when it is not yet there).
  bool Flush() const;
  bool Walk(List list, const std::function<bool(std::string_view)>& fn) const;

  std::array<std::vector<Ref>, kLists> rows_;
  // The placed rows of each list by their places; an empty Ref where none is.
  std::array<std::vector<Ref>, kLists> placed_;
  mutable int fd_ = -1;
  mutable std::string path_;
  mutable std::string pending_;  // bytes from flushed_ on, not yet written
  mutable std::int64_t flushed_ = 0;
  std::int64_t end_ = 0;
  mutable Window window_;
  mutable bool failed_ = false;
  std::array<CAmount, kLists> ctrl_{};
  std::array<CAmount, kLists> placedCtrl_{};
};
