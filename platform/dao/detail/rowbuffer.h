#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dao/daoconst.h"
#include "platform/dao/variant.h"

struct sqlite3_stmt;
struct sqlite3_value;

namespace platform::dao::detail {

// Rows as SQLite gave them: each column's integer, real or bytes (kept in
// one arena), turned into a value of the field's type only when a caller
// asks for it. Reading a batch so costs a copy of what the row holds, not a
// value built (a date parsed, a text allocated) for every column of every
// row; callers mostly read a few columns of a wide row.
class RowBuffer {
 public:
  // The declared field types of the columns (0: by the stored kind).
  void SetTypes(const std::vector<short>& types);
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

  // The value of a cell, as ReadColumn reads it from a statement; texts and
  // integers of integer fields, the most read, without a call.
  void Decode(int row, int column, Variant& out) const {
    const Cell& cell = RowCells(row)[column];
    const short type = types_[static_cast<std::size_t>(column)];
    if (cell.kind == Kind::kText && type != dbDate) {
      out.SetText(std::string_view(bytes_.get() + cell.i, cell.size));
      return;
    }
    if (cell.kind == Kind::kInt) {
      switch (type) {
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
    DecodeOther(cell, type, out);
  }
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

  void DecodeOther(const Cell& cell, short type, Variant& out) const;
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

  std::vector<short> types_;
  std::vector<Take> takes_;
  std::size_t columns_ = 0;
  int rows_ = 0;
  // Grown by hand: a batch refilled row after row neither zeroes nor moves
  // what it keeps.
  std::unique_ptr<Cell[]> cells_;
  std::size_t cellRoom_ = 0;
  std::unique_ptr<char[]> bytes_;
  std::size_t bytesUsed_ = 0;
  std::size_t bytesRoom_ = 0;
  // Values that are no plain number or bytes of their field (a number
  // stored as text in a numeric field), converted when read.
  std::vector<Variant> values_;
};

}  // namespace platform::dao::detail
