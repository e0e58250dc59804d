#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/amount/amount.h"
#include "base/dates/date.h"
#include "platform/dao/dao.h"

// Reading and writing one named field of the current row of a recordset as
// the program's own types, with one rule per type for the database null and
// for values of another kind. Failures of the recordset (an unknown field, no
// current row, no Edit or AddNew, a value the field refuses) pass to the
// caller as CdbException.

// The amount of a value read from a database field: currency copies, a
// database null is zero, any other kind the null amount.
CAmount AmountFromVariant(const platform::dao::Variant& value);
// The date of a value: a date value through its OLE date, anything else the
// null date.
CDate DateFromVariant(const platform::dao::Variant& value);
// The readers below on a value already fetched (by ordinal, say): any
// integer kind cut to 32 bits, else 0; an Integer, else 0; a Byte (or an
// Integer, cut), else 0; Yes only as true; a text, else empty.
std::int32_t LongFromVariant(const platform::dao::Variant& value);
std::int16_t ShortFromVariant(const platform::dao::Variant& value);
std::uint8_t ByteFromVariant(const platform::dao::Variant& value);
bool BoolFromVariant(const platform::dao::Variant& value);
void TextFromVariant(const platform::dao::Variant& value, std::string& out);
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

// Readers. A database null and any kind not named give 0, the empty text or
// the null date; GetAmountField gives zero for a null.
void GetAmountField(platform::dao::CdbRecordset& rs, std::string_view name, CAmount& out);
void GetDateField(platform::dao::CdbRecordset& rs, std::string_view name, CDate& out);
// Byte, and also the low byte of a VT_I1 or VT_I2 value.
void ReadFieldByte(platform::dao::CdbRecordset& rs, std::string_view name, std::uint8_t* out);
// Any integer kind by its own width and sign, then cut to 16 bits (32 bits).
void ReadFieldAsShort(platform::dao::CdbRecordset& rs, std::string_view name, std::int16_t* out);
void ReadFieldAsLong(platform::dao::CdbRecordset& rs, std::string_view name, std::int32_t* out);
// Exactly the field's own kind: Long, Integer (signed or its 16 bits), Single.
void ReadFieldLong(platform::dao::CdbRecordset& rs, std::string_view name, std::int32_t* out);
void ReadFieldShort(platform::dao::CdbRecordset& rs, std::string_view name, std::int16_t* out);
void ReadFieldUShort(platform::dao::CdbRecordset& rs, std::string_view name, std::uint16_t* out);
void ReadFieldFloat(platform::dao::CdbRecordset& rs, std::string_view name, float* out);
// Single (widened) or Double.
void ReadFieldDouble(platform::dao::CdbRecordset& rs, std::string_view name, double* out);
void ReadFieldString(platform::dao::CdbRecordset& rs, std::string_view name, std::string* out);
// 1 only for Yes; No, null and other kinds 0.
void ReadFieldBool(platform::dao::CdbRecordset& rs, std::string_view name, std::uint8_t* out);
void ReadFieldBoolInt(platform::dao::CdbRecordset& rs, std::string_view name, int* out);
// A date and time taken as local time, as a 64-bit time; 0 for a value on
// 1970-01-01 and for anything but a date.
void ReadFieldTime(platform::dao::CdbRecordset& rs, std::string_view name, std::int64_t* out);
