#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/dao/detail/fieldvalue.h"
#include "platform/dao/variant.h"

struct sqlite3_stmt;

namespace platform::dao::detail {

// The rows of a table-type recordset's batch, each column read from the
// statement straight into a value of its field's type. A walk reads nearly
// every field of every row it meets (a document's 36), so a value made once,
// as the row arrives, costs less than a copy of what SQLite holds made into a
// value later; the values keep their room from batch to batch. A batch is
// bounded (about 8,192 values), so this holds for the table recordset only:
// a snapshot keeps its rows as SQLite gave them (RowBuffer).
//
// A value its field cannot hold is kept as it is stored and left empty: it
// is reported when it is read. The index fields are kept as stored too: a
// walk reads on from the key as it is stored (what a value would bind as may
// differ).
class ValueRows {
 public:
  // The columns, by how each is read (ColumnRule::Of of its field).
  void SetColumns(std::vector<ColumnRule> rules);
  // The columns of the index walked (their stored values kept).
  void SetKey(std::vector<int> columns);
  // No rows; the values keep their room.
  void Clear();
  int Rows() const { return rows_; }

  // Appends the statement's current row: the row id in column 0, the
  // fields from column 1 on. Returns the row id.
  std::int64_t Append(sqlite3_stmt* s);
  // Appends the statement's current row of fields alone, from column first
  // on (a query's walk, its row served whole).
  void AppendFields(sqlite3_stmt* s, int first);
  void SwapRows(int a, int b);

  // The row's values; an empty one is a damaged value (StoredAt).
  const Variant* Row(int row) const {
    return values_.data() + static_cast<std::size_t>(row) * columns_;
  }
  // The row's k-th index field as a value that binds as it is stored.
  void Key(int row, int k, Variant& out) const;
  // A damaged value as it is stored.
  StoredValue StoredAt(int row, int column) const;

 private:
  // How a column is read: the kinds most stored at once, the rest (a column
  // read as SQLite gives it, a value of another kind) by ReadWhole.
  enum class Read : std::uint8_t { kText, kInteger, kCurrency, kDouble, kDate, kBytes, kOther };
  static constexpr int kReads = 7;
  struct Column {
    Read read = Read::kOther;
    VARTYPE vt = 0;                       // the kind of an integer
    std::uint32_t at = 0;                 // the column
    std::uint64_t lo = 0, span = 0;       // integers lo to lo + span
    std::uint32_t maxBytes = UINT32_MAX;  // texts of no more bytes are within the field's size
  };
  // A row's columns read kind by kind (byKind_), each kind's in a loop of
  // its own: no jump on the kind at each value (an indirect jump, before
  // the hottest instruction of a walk's reading by the processor's count).
  template <class At>
  void ReadRow(At at, Variant* out);
  void ReadText(sqlite3_value* v, const Column& c, Variant& out);
  template <class Make>
  void ReadStored(sqlite3_value* v, int storage, const Column& c, Variant& out, Make make);
  void ReadWhole(sqlite3_value* v, const Column& c, Variant& out);
  void LearnLayout(sqlite3_stmt* s, sqlite3_value* column0, int first);
  // The fields of the row from column first on; column0 is column 0's value.
  void ReadFields(sqlite3_stmt* s, sqlite3_value* column0, int first);
  void KeepStoredKeys(sqlite3_stmt* s);
  void Damaged(sqlite3_value* v, std::size_t cell);
  static void AsStored(const StoredValue& v, Variant& out);
  // Whether the column's value binds as it is stored (else the stored value
  // is kept beside it, for a key).
  bool BindsAsStored(std::size_t column) const;

  std::vector<Column> read_;
  std::vector<Column> byKind_;        // read_ by kind, each kind's in column order
  std::size_t kindEnd_[kReads] = {};  // where each kind's columns end in byKind_
  std::vector<ColumnRule> rules_;
  std::size_t columns_ = 0;
  std::vector<int> keyColumns_;
  std::vector<int> storedKeys_;  // per key field: its place in a row's keys_, or -1
  std::size_t storedCount_ = 0;  // key fields kept as stored, a row
  int rows_ = 0;
  // rows_ x columns_ values, and as many rows' keys; more kept for reuse.
  std::vector<Variant> values_;
  std::vector<Variant> keys_;
  // The damaged values of the batch: the cell and the value as stored.
  std::vector<std::pair<std::size_t, StoredValue>> damaged_;
  // A statement's result values are one array: sqlite3_column_value(s, c)
  // is its c-th element. Where that was seen of every column of the
  // statement, and column 0 still lies where it did, the other columns are
  // taken at their distance from it instead of by a call each (some 50
  // instructions: the connection's mutex and error state, for each of a
  // row's values). Any other layout is read call by call. What was seen is
  // kept from batch to batch (a seek reads one row); values found elsewhere
  // (a statement made again when the schema changed) are looked at again.
  const sqlite3_stmt* layoutStmt_ = nullptr;
  const char* layoutFirst_ = nullptr;
  int layoutFields_ = 0;             // the column of the first field
  std::ptrdiff_t layoutStride_ = 0;  // 0: call by call
};

}  // namespace platform::dao::detail
