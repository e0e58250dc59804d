#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/amount/amount.h"
#include "base/dates/date.h"
#include "platform/dao/dao.h"

// Reading and writing one named field of the current row of a recordset as
// the program's own types, with one rule per type for the database null and
// for values of another kind. Failures of the recordset (an unknown field, no
// current row, no Edit or AddNew, a value the field refuses) pass to the
// caller as CdbException.
//
// A value of another kind than a reader's (a field another program declared
// anew: a Long read from a column now declared TEXT or REAL) is read whole
// where it holds exactly the reader's value as that field would store it
// (platform::dao::ReadWholeAs: the text "20240305" or the real 6.0 as a
// Long, the text "10005000" as the amount of those ten-thousandths, the text
// "2024-03-05" as a date), and otherwise is a damaged value: error 3049
// naming table, field, row and value where the recordset is known (the
// readers below by name or ordinal), the value alone for a value fetched
// before (the *FromVariant readers). Never 0, the null amount, the null
// date or the empty text; nor a number cut to the reader's width.

// The amount of a value read from a database field: currency copies, a
// database null is zero (an empty value the null amount).
CAmount AmountFromVariant(const platform::dao::Variant& value);
// The date of a value: a date value through its OLE date; a null the null date.
CDate DateFromVariant(const platform::dao::Variant& value);
// The readers below on a value already fetched (by ordinal, say): an
// integer of any kind within 32 bits; an Integer; a Byte (or an integer
// 0 to 255); Yes only as true (No and null false); a text. A null gives 0,
// false or the empty text.
std::int32_t LongFromVariant(const platform::dao::Variant& value);
std::int16_t ShortFromVariant(const platform::dao::Variant& value);
std::uint8_t ByteFromVariant(const platform::dao::Variant& value);
bool BoolFromVariant(const platform::dao::Variant& value);
void TextFromVariant(const platform::dao::Variant& value, std::string& out);
// The same of the field at an ordinal (CdbRecordset::FieldIndex) of the
// current row: a value of another kind that is not read whole names its
// table, field and row. The field's own kind is read inline.
namespace fieldread {
CAmount AmountOther(platform::dao::CdbRecordset& rs, int ordinal, const platform::dao::Variant& v);
std::int32_t LongOther(platform::dao::CdbRecordset& rs, int ordinal,
                       const platform::dao::Variant& v);
bool BoolOther(platform::dao::CdbRecordset& rs, int ordinal, const platform::dao::Variant& v);
}  // namespace fieldread
inline CAmount AmountAt(platform::dao::CdbRecordset& rs, int ordinal) {
  const platform::dao::Variant& v = rs.FieldValue(ordinal);
  return v.vt() == platform::dao::VT_CY ? CAmount::FromRaw(v.cyVal())
                                        : fieldread::AmountOther(rs, ordinal, v);
}
CDate DateAt(platform::dao::CdbRecordset& rs, int ordinal);
std::int16_t ShortAt(platform::dao::CdbRecordset& rs, int ordinal);
std::uint8_t ByteAt(platform::dao::CdbRecordset& rs, int ordinal);
void TextAt(platform::dao::CdbRecordset& rs, int ordinal, std::string& out);
inline std::int32_t LongAt(platform::dao::CdbRecordset& rs, int ordinal) {
  const platform::dao::Variant& v = rs.FieldValue(ordinal);
  return v.vt() == platform::dao::VT_I4 ? v.lVal() : fieldread::LongOther(rs, ordinal, v);
}
inline bool BoolAt(platform::dao::CdbRecordset& rs, int ordinal) {
  const platform::dao::Variant& v = rs.FieldValue(ordinal);
  return v.vt() == platform::dao::VT_BOOL ? v.intVal() == -1 : fieldread::BoolOther(rs, ordinal, v);
}
// The ordinals of the fields a record's reader takes from the rows of one
// recordset, in the order it takes them: found by name on the first row,
// then taken without a look-up. A name other than the one taken at that
// place before (a reader that skips a field on some rows) is found anew.
// A field the recordset lacks is error 3265, or with presentOnly -1: a
// statement of some columns fills only those of the record.
class FieldOrdinals {
 public:
  explicit FieldOrdinals(bool presentOnly = false) : presentOnly_(presentOnly) {}
  int operator()(platform::dao::CdbRecordset& rs, std::string_view name) {
    if (next_ < names_.size() && names_[next_] == name) return at_[next_++];
    return Find(rs, name);
  }
  // The reader has taken the row's last field.
  void RowDone() { next_ = 0; }

 private:
  int Find(platform::dao::CdbRecordset& rs, std::string_view name);
  std::vector<std::string> names_;
  std::vector<int> at_;
  std::size_t next_ = 0;
  bool presentOnly_;
};

// A text for a database field, or the database null for the empty text.
platform::dao::Variant TextToVariantOrNull(std::string_view text);
// A 64-bit time (seconds since 1970-01-01 UTC) as a Date value of the local
// date and time; the database null for 0 or less.
platform::dao::Variant TimeToVariant(std::int64_t time);

// Writers of values.
void SetFieldString(platform::dao::CdbRecordset& rs, std::string_view name, std::string_view text);
void SetFieldByte(platform::dao::CdbRecordset& rs, std::string_view name,
                  int value);  // the low byte
void SetFieldShort(platform::dao::CdbRecordset& rs, std::string_view name,
                   int value);  // the low 16 bits
void SetFieldInt16(platform::dao::CdbRecordset& rs, std::string_view name, std::int16_t value);
void SetFieldLong(platform::dao::CdbRecordset& rs, std::string_view name, std::int32_t value);
void SetFieldDouble(platform::dao::CdbRecordset& rs, std::string_view name, double value);
void WriteFieldBool(platform::dao::CdbRecordset& rs, std::string_view name, bool value);

// Writers through pointers. The null amount, the null date and a time of 0
// or less are written as database nulls.
void WriteFieldLong(platform::dao::CdbRecordset& rs, std::string_view name,
                    const std::int32_t* value);
void WriteFieldShort(platform::dao::CdbRecordset& rs, std::string_view name,
                     const std::int16_t* value);
void WriteFieldAmount(platform::dao::CdbRecordset& rs, std::string_view name, const CAmount* value);
void WriteFieldDate(platform::dao::CdbRecordset& rs, std::string_view name, const CDate* value);
// A 64-bit time (seconds since 1970-01-01 UTC) as the local date and time.
void WriteFieldTime(platform::dao::CdbRecordset& rs, std::string_view name,
                    const std::int64_t* value);

// Readers. A database null gives 0, the empty text or the null date;
// GetAmountField gives zero for a null.
void GetAmountField(platform::dao::CdbRecordset& rs, std::string_view name, CAmount& out);
void GetDateField(platform::dao::CdbRecordset& rs, std::string_view name, CDate& out);
// Byte, and also an Integer or any integer of 0 to 255.
void ReadFieldByte(platform::dao::CdbRecordset& rs, std::string_view name, std::uint8_t* out);
// Any integer kind by its own width and sign, within 16 bits (32 bits).
void ReadFieldAsShort(platform::dao::CdbRecordset& rs, std::string_view name, std::int16_t* out);
void ReadFieldAsLong(platform::dao::CdbRecordset& rs, std::string_view name, std::int32_t* out);
// The field's own kind: Long, Integer (signed or its 16 bits), Single; the
// same number of another kind within the reader's range.
void ReadFieldLong(platform::dao::CdbRecordset& rs, std::string_view name, std::int32_t* out);
void ReadFieldShort(platform::dao::CdbRecordset& rs, std::string_view name, std::int16_t* out);
void ReadFieldUShort(platform::dao::CdbRecordset& rs, std::string_view name, std::uint16_t* out);
void ReadFieldFloat(platform::dao::CdbRecordset& rs, std::string_view name, float* out);
// Single (widened) or Double.
void ReadFieldDouble(platform::dao::CdbRecordset& rs, std::string_view name, double* out);
void ReadFieldString(platform::dao::CdbRecordset& rs, std::string_view name, std::string* out);
// 1 only for Yes; No and null 0.
void ReadFieldBool(platform::dao::CdbRecordset& rs, std::string_view name, std::uint8_t* out);
void ReadFieldBoolInt(platform::dao::CdbRecordset& rs, std::string_view name, int* out);
// A date and time taken as local time, as a 64-bit time; 0 for a value on
// 1970-01-01 and for a null.
void ReadFieldTime(platform::dao::CdbRecordset& rs, std::string_view name, std::int64_t* out);
