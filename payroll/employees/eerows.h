#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dao/dao.h"

class EeRec;

// One employee as the employee list keeps him in memory. Surname, first name,
// PESEL and ID are the person part other windows receive.
struct EeListRow {
  std::string surname;    // 30
  std::string firstName;  // 15
  std::string pesel;      // 11
  std::int32_t id = 0;
  std::string group;  // one letter
  bool polishAddress = true;
  std::uint8_t marking = 0;

  static EeListRow FromRecord(const EeRec& record, std::int32_t id);
};

// The order of person lists: surname and first name without regard to case
// (Polish order), then the PESEL with regard to case.
int ComparePersonKeys(const EeListRow& a, const EeListRow& b);
// In sorted rows: the place after the last row equal to the row, else where
// it keeps the order.
std::size_t FindEeRowInsertPosition(const EeListRow& row, const std::vector<EeListRow>& rows);

// Every employee of the table ee (index id), sorted. Database failures pass
// to the caller.
std::vector<EeListRow> LoadEeListRows(platform::dao::CdbRecordset& ee);

// The group filter of a firm's employee lists, kept in business.ini
// [EeFilter] "set", "exclusive", "groups".
struct EeFilter {
  bool on = false;
  bool exclusive = false;  // only the listed groups (else all but them)
  std::string groups;      // at most 32 letters

  bool Matches(const EeListRow& row) const;
  // " (tylko AB)" or " (oprócz AB)" while on, else empty.
  std::string CaptionSuffix() const;
  static EeFilter Load(std::int32_t firmId);
  void Save(std::int32_t firmId) const;
};

// The rows of the list with the filter: every row sorted, and while the filter
// is on the ascending indexes of the rows it lets through, each with its own
// current position.
class EeRowSet {
 public:
  void Reset(std::vector<EeListRow> rows, const EeFilter& filter);

  const std::vector<EeListRow>& Rows() const { return rows_; }
  const EeFilter& Filter() const { return filter_; }
  // The rows shown: the filtered ones while the filter is on.
  int ShownCount() const;
  // The shown row at a position (null outside).
  const EeListRow* ShownAt(int position) const;
  const EeListRow* Current() const { return ShownAt(position_); }
  EeListRow* MutableCurrent();
  int Position() const { return position_; }
  void SetPosition(int position) { position_ = position; }
  // Moves the current position to the row of the ID among the shown ones.
  bool SelectId(std::int32_t id);

  // Adds the row at its sorted place as the current row; while the filter is
  // on and the row passes, it joins the filtered rows too.
  void Insert(const EeListRow& row);
  // Takes the current row out of the list (and of the filtered rows).
  void RemoveCurrent();
  // The current row changed: replaced where it stands when its key is the
  // same, else moved to its sorted place. False while the filter is on and
  // the row no longer passes it (the caller switches the filter off).
  bool ReplaceCurrent(const EeListRow& row);

  // Switches the filter on (with its groups) or off, keeping the current row
  // where it can.
  void SetFilter(const EeFilter& filter);

 private:
  int RowIndexAt(int position) const;

  std::vector<EeListRow> rows_;
  EeFilter filter_;
  std::vector<int> filtered_;
  int position_ = 0;
};
