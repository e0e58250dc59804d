#pragma once

#include <string>
#include <string_view>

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
// Column c of the current row as a value of the field type (0: by the stored kind).
void ReadColumn(sqlite3_stmt* stmt, int c, short type, Variant& out);
// The same of a column's value (sqlite3_column_value).
void ReadValue(sqlite3_value* value, short type, Variant& out);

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
