#include "database/fields/fieldhelpers.h"

#include <ctime>

namespace dao = platform::dao;
using dao::Variant;

CAmount AmountFromVariant(const Variant& value) {
  if (value.vt() == dao::VT_CY) return CAmount::FromRaw(value.cyVal());
  if (value.vt() == dao::VT_NULL) return CAmount();
  return CAmount::Null();
}

CDate DateFromVariant(const Variant& value) {
  CDate date;
  if (value.vt() == dao::VT_DATE && !date.FromOleDate(value.date())) date.SetNull();
  return date;
}

Variant TextToVariantOrNull(std::string_view text) {
  return text.empty() ? Variant::Null() : Variant(text);
}

void SetFieldString(dao::CdbRecordset& rs, std::string_view name, std::string_view text) {
  rs.SetField(name, Variant(text));
}

void SetFieldByte(dao::CdbRecordset& rs, std::string_view name, int value) {
  rs.SetField(name, Variant(static_cast<std::uint8_t>(value)));
}

void SetFieldShort(dao::CdbRecordset& rs, std::string_view name, int value) {
  rs.SetField(name, Variant(static_cast<std::int16_t>(value)));
}

void SetFieldInt16(dao::CdbRecordset& rs, std::string_view name, std::int16_t value) {
  rs.SetField(name, Variant(value));
}

void SetFieldLong(dao::CdbRecordset& rs, std::string_view name, std::int32_t value) {
  rs.SetField(name, Variant(value));
}

void SetFieldDouble(dao::CdbRecordset& rs, std::string_view name, double value) {
  rs.SetField(name, Variant(value));
}

void WriteFieldBool(dao::CdbRecordset& rs, std::string_view name, bool value) {
  rs.SetField(name, Variant(value));
}

void WriteFieldLong(dao::CdbRecordset& rs, std::string_view name, const std::int32_t* value) {
  rs.SetField(name, Variant(*value));
}

void WriteFieldShort(dao::CdbRecordset& rs, std::string_view name, const std::int16_t* value) {
  rs.SetField(name, Variant(*value));
}

void WriteFieldAmount(dao::CdbRecordset& rs, std::string_view name, const CAmount* value) {
  rs.SetField(name, value->IsNull() ? Variant::Null() : Variant::Currency(value->GetRaw()));
}

void WriteFieldDate(dao::CdbRecordset& rs, std::string_view name, const CDate* value) {
  double ole = 0;
  rs.SetField(name,
              !value->IsNull() && value->ToOleDate(&ole) ? Variant::Date(ole) : Variant::Null());
}

Variant TimeToVariant(std::int64_t time) {
  if (time <= 0) return Variant::Null();
  const auto t = static_cast<std::time_t>(time);
  std::tm tm{};
  localtime_r(&t, &tm);
  return Variant::Date(dao::OleDateFromParts(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                                             tm.tm_hour, tm.tm_min, tm.tm_sec));
}

void WriteFieldTime(dao::CdbRecordset& rs, std::string_view name, const std::int64_t* value) {
  rs.SetField(name, TimeToVariant(*value));
}

void GetAmountField(dao::CdbRecordset& rs, std::string_view name, CAmount& out) {
  out = AmountFromVariant(rs.FieldValue(name));
}

void GetDateField(dao::CdbRecordset& rs, std::string_view name, CDate& out) {
  out = DateFromVariant(rs.FieldValue(name));
}

namespace {

// An integer kind by its own width and sign; false for every other kind.
bool IntegerOf(const Variant& v, std::int64_t& out) {
  switch (v.vt()) {
    case dao::VT_I1:
      out = static_cast<std::int8_t>(v.intVal());
      return true;
    case dao::VT_UI1:
      out = static_cast<std::uint8_t>(v.intVal());
      return true;
    case dao::VT_I2:
      out = static_cast<std::int16_t>(v.intVal());
      return true;
    case dao::VT_UI2:
      out = static_cast<std::uint16_t>(v.intVal());
      return true;
    case dao::VT_I4:
    case dao::VT_INT:
      out = static_cast<std::int32_t>(v.intVal());
      return true;
    case dao::VT_UI4:
    case dao::VT_UINT:
      out = static_cast<std::uint32_t>(v.intVal());
      return true;
    default:
      return false;
  }
}

}  // namespace

std::uint8_t ByteFromVariant(const Variant& v) {
  return v.vt() == dao::VT_UI1 || v.vt() == dao::VT_I1 || v.vt() == dao::VT_I2
             ? static_cast<std::uint8_t>(v.intVal())
             : 0;
}

void ReadFieldByte(dao::CdbRecordset& rs, std::string_view name, std::uint8_t* out) {
  *out = ByteFromVariant(rs.FieldValue(name));
}

void ReadFieldAsShort(dao::CdbRecordset& rs, std::string_view name, std::int16_t* out) {
  std::int64_t n = 0;
  *out = IntegerOf(rs.FieldValue(name), n) ? static_cast<std::int16_t>(n) : 0;
}

std::int32_t LongFromVariant(const Variant& value) {
  std::int64_t n = 0;
  return IntegerOf(value, n) ? static_cast<std::int32_t>(n) : 0;
}

void ReadFieldAsLong(dao::CdbRecordset& rs, std::string_view name, std::int32_t* out) {
  *out = LongFromVariant(rs.FieldValue(name));
}

void ReadFieldLong(dao::CdbRecordset& rs, std::string_view name, std::int32_t* out) {
  const Variant& v = rs.FieldValue(name);
  *out = v.vt() == dao::VT_I4 ? v.lVal() : 0;
}

std::int16_t ShortFromVariant(const Variant& value) {
  return value.vt() == dao::VT_I2 ? value.iVal() : 0;
}

void ReadFieldShort(dao::CdbRecordset& rs, std::string_view name, std::int16_t* out) {
  *out = ShortFromVariant(rs.FieldValue(name));
}

void ReadFieldUShort(dao::CdbRecordset& rs, std::string_view name, std::uint16_t* out) {
  const Variant& v = rs.FieldValue(name);
  *out = v.vt() == dao::VT_I2 ? static_cast<std::uint16_t>(v.iVal()) : 0;
}

void ReadFieldFloat(dao::CdbRecordset& rs, std::string_view name, float* out) {
  const Variant& v = rs.FieldValue(name);
  *out = v.vt() == dao::VT_R4 ? v.fltVal() : 0.0f;
}

void ReadFieldDouble(dao::CdbRecordset& rs, std::string_view name, double* out) {
  const Variant& v = rs.FieldValue(name);
  *out = v.vt() == dao::VT_R4 || v.vt() == dao::VT_R8 ? v.dblVal() : 0.0;
}

void TextFromVariant(const Variant& value, std::string& out) {
  if (value.vt() == dao::VT_BSTR)
    out = value.bstrVal();
  else
    out.clear();
}

void ReadFieldString(dao::CdbRecordset& rs, std::string_view name, std::string* out) {
  TextFromVariant(rs.FieldValue(name), *out);
}

bool BoolFromVariant(const Variant& value) {
  return value.vt() == dao::VT_BOOL && value.intVal() == -1;
}

void ReadFieldBool(dao::CdbRecordset& rs, std::string_view name, std::uint8_t* out) {
  *out = BoolFromVariant(rs.FieldValue(name)) ? 1 : 0;
}

void ReadFieldBoolInt(dao::CdbRecordset& rs, std::string_view name, int* out) {
  std::uint8_t b = 0;
  ReadFieldBool(rs, name, &b);
  *out = b;
}

void ReadFieldTime(dao::CdbRecordset& rs, std::string_view name, std::int64_t* out) {
  const Variant& v = rs.FieldValue(name);
  int y, m, d, h, mi, s;
  if (v.vt() != dao::VT_DATE || !dao::OleDateToParts(v.date(), y, m, d, h, mi, s) ||
      (y == 1970 && m == 1 && d == 1)) {
    *out = 0;
    return;
  }
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = m - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  tm.tm_isdst = -1;  // the daylight-saving state the run time finds for that moment
  *out = static_cast<std::int64_t>(std::mktime(&tm));
}
