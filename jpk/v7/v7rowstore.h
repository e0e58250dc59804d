#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/amount/amount.h"
#include "jpk/v7/v7data.h"

struct sqlite3;
struct sqlite3_stmt;

// The rows of a JPK_V7 kept out of memory: a temporary SQLite file (mode
// 0600, removed with the store) holding four lists, the sales and purchase
// rows computed from the books and those read from a stored file. Rows are
// appended in register order; the writer and the staleness check read a
// list in order, the sheet's lists by position. Each list's count and control
// sum (PodatekNalezny / PodatekNaliczony) are kept on append.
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
  bool ok() const { return db_ != nullptr && !failed_; }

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
  // end, places rising in the list's order; AppendPlaced(span) then makes
  // the rows placed in [0, span) the list's next rows in that order, gaps
  // closed. DropPlaced forgets placed rows not yet appended. Each list has
  // its placed rows of its own (rows of two lists may be placed at once).
  bool Place(List list, std::int64_t place, const SprzedazRow& row);
  bool Place(List list, std::int64_t place, const ZakupRow& row);
  bool AppendPlaced(List list, std::int64_t span);
  void DropPlaced(List list);

  bool Get(List list, std::int64_t pos, SprzedazRow& row) const;
  bool Get(List list, std::int64_t pos, ZakupRow& row) const;
  // Calls fn for every row in order until it returns false; false when
  // reading failed.
  bool ForEachSales(List list, const std::function<bool(const SprzedazRow&)>& fn) const;
  bool ForEachPurchases(List list, const std::function<bool(const ZakupRow&)>& fn) const;
  // True when the two lists hold equal rows in the same order.
  bool SameRows(List a, List b) const;

  std::int64_t Count(List list) const { return count_[list]; }
  CAmount ControlSum(List list) const { return ctrl_[list]; }
  // The control sum written in a stored file (it replaces the sum of the rows).
  void SetControlSum(List list, CAmount sum) { ctrl_[list] = sum; }
  const std::string& path() const { return path_; }

 private:
  bool Put(List list, std::int64_t pos, const std::string& bytes, bool replace);
  bool Fetch(List list, std::int64_t pos, std::string& bytes) const;
  bool Walk(List list, const std::function<bool(std::string_view)>& fn) const;
  // Writes go in transactions of many rows; a reader ends the open one.
  void Begin();
  void Commit() const;

  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  std::string path_;
  mutable bool failed_ = false;
  mutable bool inTransaction_ = false;
  int pending_ = 0;
  std::array<std::int64_t, kLists> count_{};
  std::array<CAmount, kLists> ctrl_{};
  std::array<std::int64_t, kLists> placed_{};
  std::array<CAmount, kLists> placedCtrl_{};
};
