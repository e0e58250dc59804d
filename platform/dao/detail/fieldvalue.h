#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dao/daoconst.h"
#include "platform/dao/variant.h"

struct sqlite3_stmt;
struct sqlite3_value;

namespace platform::dao::detail {

// What the catalog knows of one column.
struct FieldDef {
  std::string name;
  short type = 0;  // dbText ...; 0 for an expression column without a type
  long size = 0;
  long attributes = 0;
  bool required = false;
  bool allowZeroLength = false;
  std::string defaultValue;  // the expression as set, empty for none
  // Declared in SQLite's own words (a table made outside the layer) or an
  // expression of a query: its values are read as SQLite gives them, never
  // judged by the field's type.
  bool untyped = false;

  bool IsCounter() const;
  bool IsText() const;
};

// The declared SQLite column type of a field ("TEXT(50)", "COUNTER", ...).
std::string DeclaredType(const FieldDef& f);
// Reads a declared type back; false when it is none of the layer's (the
// type then follows SQLite's own names: INTEGER, REAL, TEXT, BLOB).
bool ParseDeclaredType(std::string_view decl, short& type, long& size, bool& counter);
// The size a field of that type reports; for text and binary the size given
// at creation, 50 and 255 when none was given.
long FixedSize(short type);
bool ValidFieldType(short type);

// Converts a value for storage in the field: its own kind, or null. Throws the
// conversion (3421), overflow (3349) or too-long (3163) error.
void ConvertForField(const Variant& in, const FieldDef& f, Variant& out);

// Whether ConvertForField would give the value itself: one of the field's
// own kind and within it (a text of no more bytes than the field's size). A
// sought key of that kind is used as it is, not copied.
inline bool HoldsAsIs(const Variant& in, const FieldDef& f) {
  const std::int64_t i = in.intVal();
  switch (f.type) {
    case dbText:
      return in.vt() == VT_BSTR &&
             (f.size <= 0 || in.bstrVal().size() <= static_cast<std::size_t>(f.size));
    case dbMemo:
      return in.vt() == VT_BSTR;
    case dbBoolean:
      return in.vt() == VT_BOOL && (i == 0 || i == -1);
    case dbByte:
      return in.vt() == VT_UI1 && i >= 0 && i <= 255;
    case dbInteger:
      return in.vt() == VT_I2 && i >= -32768 && i <= 32767;
    case dbLong:
      return in.vt() == VT_I4 && i >= INT32_MIN && i <= INT32_MAX;
    case dbCurrency:
      return in.vt() == VT_CY;
    case dbDouble:
      return in.vt() == VT_R8;
    default:
      return false;
  }
}

// How SQLite holds a stored value.
enum class Stored : std::uint8_t { kNull, kInt, kReal, kText, kBlob };

// A stored value as SQLite holds it, copied: what a report of a damaged
// value shows and what finds its row again.
struct StoredValue {
  Stored kind = Stored::kNull;
  std::int64_t i = 0;
  double d = 0;
  std::string bytes;

  static StoredValue Of(sqlite3_value* value);
  // As a report shows it: the number, the text, or the bytes in hex.
  std::string Text() const;
};

// What reading a column needs of its field. A field of the layer's types
// (strict) holds only what that type can hold: a whole number within its
// width (Yes/No -1 or 0, Byte 0 to 255, Integer 16 bits, Long 32 bits,
// Currency 64 bits), a finite real within its range (Single, Double), a
// readable date text (Date/Time), text within its size, bytes. Any other
// stored value is a damaged one. Other columns are read as SQLite gives them.
struct ColumnRule {
  short type = 0;
  bool strict = false;
  long maxChars = 0;  // Text(n) read strictly; 0 for no bound

  static ColumnRule Of(const FieldDef& f);
};

// The integers a field of an integer type (Long, Integer, Byte, Yes/No)
// holds: the value kind they read into and lo to lo + span (as unsigned,
// so one subtraction and comparison tests a value). False for other types.
struct IntegerSpan {
  VARTYPE vt = 0;
  std::uint64_t lo = 0;
  std::uint64_t span = 0;
};
bool IntegerSpanOf(short type, IntegerSpan& out);

// A stored value as a value of the column's type; false when the column
// cannot hold it (read strictly).
bool DecodeStored(Stored kind, std::int64_t i, double d, std::string_view bytes,
                  const ColumnRule& rule, Variant& out);
// Column c of the current row as a value of the field type (0: by the stored
// kind); false for a damaged value (out is then left as it was).
bool ReadColumn(sqlite3_stmt* stmt, int c, const ColumnRule& rule, Variant& out);
// The same of a column's value (sqlite3_column_value).
bool ReadValue(sqlite3_value* value, const ColumnRule& rule, Variant& out);

// Evaluates a default-value expression ("0", "\"PL\"", "Yes", "False",
// "Now()", "Date()", ...) into the field's kind. False when there is no default.
bool EvaluateDefault(const FieldDef& f, Variant& out);
// The SQL DEFAULT clause of a field whose default is a constant; empty otherwise.
std::string DefaultClause(const FieldDef& f);
// The SQL literal of a value (bound values are preferred; this serves the
// layer's own schema text).
std::string SqlLiteral(const Variant& v);

// Characters of UTF-8 text.
std::size_t Utf8Length(std::string_view text);

}  // namespace platform::dao::detail
