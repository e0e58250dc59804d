#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dao/daoconst.h"
#include "platform/dao/detail/fieldvalue.h"
#include "platform/dao/variant.h"

struct sqlite3_stmt;
struct sqlite3_value;

namespace platform::dao::detail {

class RowBuffer;

// Names a damaged value of a row buffer: its table, field and row, as the
// buffer's holder knows them. Raises the damaged-value error.
class DamageReporter {
 public:
  [[noreturn]] virtual void ReportDamaged(const RowBuffer& rows, int row, int column,
                                          const StoredValue& value) const = 0;

 protected:
  ~DamageReporter() = default;
};

// Rows as SQLite gave them: each column's integer, real or bytes (kept in
// one arena), turned into a value of the field's type only when a caller
// asks for it. Reading a batch so costs a copy of what the row holds, not a
// value built (a date parsed, a text allocated) for every column of every
// row; callers mostly read a few columns of a wide row. A value its field
// cannot hold is kept as it is stored and reported when it is read
// (DamageReporter): judging it costs the comparison of its kind and, for an
// integer, its range.
class RowBuffer {
 public:
  // The columns' fields (type 0: by the stored kind) and who reports a
  // damaged value among them.
  void SetColumns(const std::vector<FieldDef>& fields, const DamageReporter* reporter);
  // No rows; the room already allocated is kept.
  void Clear();
  int Rows() const { return rows_; }
  int Columns() const { return static_cast<int>(columns_); }

  // Appends the statement's current row (its columns from first on).
  void Append(sqlite3_stmt* s, int first);
  // Reads the row's columns anew from the statement where take[c] is set.
  void Replace(int row, sqlite3_stmt* s, int first, const std::vector<char>& take);
  // Appends a row of nulls (a row added to a dynaset before it is read).
  void AppendNulls();
  void SwapRows(int a, int b);

  // The value of a cell, as ReadColumn reads it from a statement; texts,
  // nulls and integers of integer fields, the most read, without a call.
  void Decode(int row, int column, Variant& out) const {
    const Cell& cell = RowCells(row)[column];
    const Column& col = cols_[static_cast<std::size_t>(column)];
    switch (cell.kind) {
      case Kind::kText:
        if (col.text && cell.size <= col.maxBytes) {
          out.SetText(std::string_view(bytes_.get() + cell.i, cell.size));
          return;
        }
        break;
      case Kind::kInt:
        if (cell.i >= col.lo && cell.i <= col.hi) {
          switch (col.rule.type) {
            case dbLong:
              out.SetLong(static_cast<std::int32_t>(cell.i));
              return;
            case dbCurrency:
              out.SetCurrency(cell.i);
              return;
            case dbBoolean:
              out.SetBool(cell.i != 0);
              return;
            default:
              break;
          }
        }
        break;
      case Kind::kNull:
        out.SetNull();
        return;
      default:
        break;
    }
    DecodeOther(row, column, out);
  }
  // The cell as it is stored, as a value that binds as that stored value
  // (a key to read on from: what a decoded value would bind may differ).
  void StoredKey(int row, int column, Variant& out) const;
  // The cell as it is stored, for a report.
  StoredValue StoredAt(int row, int column) const;
  bool IsNull(int row, int column) const;

 private:
  enum class Kind : std::uint8_t { kNull, kInt, kReal, kText, kBlob, kValue };
  struct Cell {
    union {
      std::int64_t i;
      double d;
    };
    std::uint32_t size;  // bytes of kText and kBlob, at offset i of bytes_
    std::uint32_t room;  // bytes reserved there (a replacement may reuse them)
    Kind kind;
  };

  // How a column is taken from the statement, by its field type.
  enum class Take : std::uint8_t { kText, kNumber, kDate, kBinary, kAny };
  struct Column {
    ColumnRule rule;
    Take take = Take::kAny;
    bool text = false;  // a text cell is served as text
    std::uint32_t maxBytes = UINT32_MAX;  // texts of no more bytes are within the field's size
    std::int64_t lo = INT64_MIN, hi = INT64_MAX;  // integers served inline
  };

  void DecodeOther(int row, int column, Variant& out) const;
  static void DecodeNumber(const Cell& cell, short type, Variant& out);
  // The cells after the last row, room made and every cell null; the row
  // counts once its caller adds it to rows_.
  Cell* NextRow();
  void Capture(sqlite3_stmt* s, int c, std::size_t column, Cell& cell);
  void CaptureOther(sqlite3_value* v, int storage, std::size_t column, Cell& cell);
  void PutBytes(Cell& cell, Kind kind, const void* data, std::size_t size);
  Cell* RowCells(int row) { return cells_.get() + static_cast<std::size_t>(row) * columns_; }
  const Cell* RowCells(int row) const {
    return cells_.get() + static_cast<std::size_t>(row) * columns_;
  }

  std::vector<Column> cols_;
  const DamageReporter* reporter_ = nullptr;
  std::size_t columns_ = 0;
  int rows_ = 0;
  // Grown by hand: a batch refilled row after row neither zeroes nor moves
  // what it keeps.
  std::unique_ptr<Cell[]> cells_;
  std::size_t cellRoom_ = 0;
  std::unique_ptr<char[]> bytes_;
  std::size_t bytesUsed_ = 0;
  std::size_t bytesRoom_ = 0;
  // Values of columns read as SQLite gives them that are no plain number or
  // bytes of their type (a number stored as text in a numeric column),
  // converted when read.
  std::vector<Variant> values_;
};

}  // namespace platform::dao::detail
