#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "bank/currency/currencyrate.h"
#include "base/amount/amount.h"
#include "base/amount/ratio.h"
#include "exchange/kdx/filecolumns.h"
#include "exchange/kdx/tsvline.h"

// The columns of a table file whose lines go through a record of the program
// (or a struct of the line's values) rather than straight from the table's
// fields: each column declared once with the member it carries, so that one
// list writes the line (Write) and reads it back (Read), and a column cannot
// be written without being read. columns() is the file's FileColumns, which
// the writer's TsvLine checks against and the reader's layout reads by.

namespace kdx {

// A value of a column's kind into the line, and out of field i (the
// column's width and bits applied); ColumnMismatch for a kind the value's
// type has no form in. Integers cover dates, flags and bit sets.
void PutColumnValue(TsvLine& line, const FileColumn& column, std::int64_t value);
void PutColumnValue(TsvLine& line, const FileColumn& column, const std::string& value);
void PutColumnValue(TsvLine& line, const FileColumn& column, CAmount value);
void PutColumnValue(TsvLine& line, const FileColumn& column, CRatio value);
void PutColumnValue(TsvLine& line, const FileColumn& column, double value);
void PutColumnValue(TsvLine& line, const FileColumn& column, const CurrencyRate& value);
std::int64_t TakeColumnInteger(const TsvFields& fields, int i, const FileColumn& column);
void TakeColumnValue(const TsvFields& fields, int i, const FileColumn& column, std::string& value);
void TakeColumnValue(const TsvFields& fields, int i, const FileColumn& column, CAmount& value);
void TakeColumnValue(const TsvFields& fields, int i, const FileColumn& column, CRatio& value);
void TakeColumnValue(const TsvFields& fields, int i, const FileColumn& column, double& value);
void TakeColumnValue(const TsvFields& fields, int i, const FileColumn& column, CurrencyRate& value);

// An integer column of a member of T: an 8- or 16-bit member reads within
// its range (written signed or unsigned), as TsvFields::Byte and Short do.
template <class T>
FileColumn SizedColumn(FileColumn column) {
  using V = std::remove_cvref_t<T>;
  const bool sized = column.kind == ColumnKind::Number || column.kind == ColumnKind::Integer ||
                     column.kind == ColumnKind::Hex;
  if constexpr (std::is_integral_v<V> && !std::is_same_v<V, bool>)
    if (sized && column.bits == 0 && sizeof(V) < 4) column.bits = sizeof(V) == 1 ? 8 : 16;
  if constexpr (std::is_same_v<V, CRatio>)
    if (column.bits == 0) column.bits = 16;
  return column;
}

template <class T>
void PutMember(TsvLine& line, const FileColumn& column, const T& value) {
  if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
    PutColumnValue(line, column, static_cast<std::int64_t>(value));
  else
    PutColumnValue(line, column, value);
}

template <class T>
void TakeMember(const TsvFields& fields, int i, const FileColumn& column, T& value) {
  if constexpr (std::is_same_v<T, bool>)
    value = TakeColumnInteger(fields, i, column) != 0;
  else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
    value = static_cast<T>(TakeColumnInteger(fields, i, column));
  else
    TakeColumnValue(fields, i, column, value);
}

template <class R>
class RecordColumns {
 public:
  using Put = std::function<void(const R&, TsvLine&)>;
  using Take = std::function<void(const TsvFields&, int, R&)>;

  // A member of the record: a pointer to it, or an accessor that gives it
  // from the record (a generic lambda of auto&, for a member of a member or
  // an element of an array).
  template <class Access>
  RecordColumns& Add(FileColumn column, Access access) {
    using T = std::remove_cvref_t<decltype(std::invoke(access, std::declval<R&>()))>;
    const FileColumn sized = SizedColumn<T>(std::move(column));
    return Own(
        sized, [sized, access](const R& r, TsvLine& line) { PutMember(line, sized, std::invoke(access, r)); },
        [sized, access](const TsvFields& f, int i, R& r) { TakeMember(f, i, sized, std::invoke(access, r)); });
  }

  // A value the record keeps behind a getter and a setter.
  template <class Get, class Set>
  RecordColumns& Add(FileColumn column, Get get, Set set) {
    using T = std::remove_cvref_t<decltype(std::invoke(get, std::declval<const R&>()))>;
    const FileColumn sized = SizedColumn<T>(std::move(column));
    return Own(
        sized, [sized, get](const R& r, TsvLine& line) { PutMember(line, sized, std::invoke(get, r)); },
        [sized, set](const TsvFields& f, int i, R& r) {
          T value{};
          TakeMember(f, i, sized, value);
          std::invoke(set, r, std::move(value));
        });
  }

  // A column the file's own code writes and reads (a value kept in another
  // form, one written but not read).
  RecordColumns& Own(FileColumn column, Put put, Take take) {
    columns_.push_back(column);
    list_.push_back({std::move(column), std::move(put), std::move(take)});
    return *this;
  }

  const FileColumns& columns() const { return columns_; }

  // The record's line, each column in its kind (a line declared against
  // columns() checks them).
  void Write(const R& record, TsvLine& line) const {
    for (const Column& c : list_) c.put(record, line);
  }

  // Every column of the line into the record, in order; a value that does
  // not read throws UnreadField, so that the record is used only whole.
  void Read(const TsvFields& fields, R& record) const {
    int i = 0;
    for (const Column& c : list_) {
      c.take(fields, i, record);
      i += ColumnWidthOf(c.column.kind);
    }
  }

 private:
  struct Column {
    FileColumn column;
    Put put;
    Take take;
  };
  std::vector<Column> list_;
  FileColumns columns_;
};

}  // namespace kdx
