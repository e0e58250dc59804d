/*
 * Converts database field values to the program's own types and back. On the way in, a reader
 * takes the value from a recordset and passes it to a shared converter, which returns a value of
 * the expected kind directly, gives a default for null or empty, and has the rest converted whole
 * or reported as damaged. An At travels along so that the error can name the field; it does not
 * affect the result. On the way out, a writer wraps its value in a Variant and sets the field by
 * name.
 */
#include "database/fields/fieldhelpers.h"

#include <ctime>

#include "platform/dao/damagedvalues.h"

namespace dao = platform::dao;
using dao::Variant;

namespace {

// Where a value was read, for the report of one no reader takes whole: the
// recordset and its field by ordinal or name, or nothing (a value fetched
// before).
struct At {
  dao::CdbRecordset* rs = nullptr;
  // Below 0 when the field is known by name.
  int ordinal = -1;
  std::string_view name;

  // The ordinal is tried before the name, since an At made from an ordinal has an empty name.
  // Without a recordset the value itself is all the error can tell.
  [[noreturn]] void Damaged(const Variant& v) const {
    if (rs && ordinal >= 0) rs->ThrowDamaged(ordinal);
    if (rs) rs->ThrowDamaged(name);
    dao::ThrowDamagedValue(v);
  }
};

// Keeps a view of the name, so the At must not outlive the caller's text.
At Named(dao::CdbRecordset& rs, std::string_view name) { return At{&rs, -1, name}; }

// The damaged-value error of a value read at at (null: a value fetched
// before, named by itself).
[[noreturn]] void Damaged(const Variant& v, const At* at) {
  if (at) at->Damaged(v);
  dao::ThrowDamagedValue(v);
}

// A value of another kind read as a field of type would read it; the
// damaged-value error where it holds none whole. Out of line, as all that
// is not a reader's own kind: those are read without the frame these need.
[[gnu::noinline]] std::int64_t WholeInteger(const Variant& v, short type, const At* at) {
  Variant out;
  // Damaged does not return, so out is read below only after a successful conversion.
  if (!dao::ReadWholeAs(v, type, out)) Damaged(v, at);
  return out.intVal();
}

[[gnu::noinline]] double WholeNumber(const Variant& v, short type, const At* at) {
  Variant out;
  if (!dao::ReadWholeAs(v, type, out)) Damaged(v, at);
  return out.dblVal();
}

[[gnu::noinline]] void WholeText(const Variant& v, std::string& text, const At* at) {
  Variant out;
  if (!dao::ReadWholeAs(v, dao::dbMemo, out)) Damaged(v, at);
  // Assigned after the conversion, so a damaged value leaves the caller's text as it was.
  text = out.bstrVal();
}

// An integer kind by its own width and sign; false for every other kind.
bool IntegerOf(const Variant& v, std::int64_t& out) {
  // The cast to the kind's own width settles the sign: the byte FF gives -1 as VT_I1 and 255 as
  // VT_UI1. Kinds not listed, such as booleans and currency, are left to the caller's conversion.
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

// A whole number within lo to hi: an integer of any kind, or a value of
// another kind read as a field of type (empty: 0).
[[gnu::noinline]] std::int64_t IntegerIn(const Variant& v, std::int64_t lo, std::int64_t hi,
                                         short type, const At* at) {
  std::int64_t n = 0;
  // Null and empty give 0 before the range is looked at.
  if (v.IsNull() || v.IsEmpty()) return 0;
  if (!IntegerOf(v, n)) n = WholeInteger(v, type, at);
  // Checked before the callers narrow the result. A VT_I4 of 40000 read as a short is reported as
  // damaged here instead of turning into -25536.
  if (n < lo || n > hi) Damaged(v, at);
  return n;
}

// Works on the raw currency integer throughout, without passing through a double. Null and empty
// differ: a database null gives a default-built amount, an empty Variant gives CAmount::Null().
inline CAmount AmountOf(const Variant& v, const At* at) {
  if (v.vt() == dao::VT_CY) return CAmount::FromRaw(v.cyVal());
  if (v.vt() == dao::VT_NULL) return CAmount();
  if (v.vt() == dao::VT_EMPTY) return CAmount::Null();
  return CAmount::FromRaw(WholeInteger(v, dao::dbCurrency, at));
}

// Null and empty give a default-built date. A number that FromOleDate refuses gives a null date,
// not an error; the damaged-value error is for values that cannot be read as a number at all.
inline CDate DateOf(const Variant& v, const At* at) {
  CDate date;
  if (v.vt() == dao::VT_NULL || v.vt() == dao::VT_EMPTY) return date;
  const double ole = v.vt() == dao::VT_DATE ? v.date() : WholeNumber(v, dao::dbDate, at);
  if (!date.FromOleDate(ole)) date.SetNull();
  return date;
}

// The two commonest cases are answered here; an empty value falls through to IntegerIn, which also
// gives 0.
inline std::int32_t LongOf(const Variant& v, const At* at) {
  if (v.vt() == dao::VT_I4) return v.lVal();
  if (v.vt() == dao::VT_NULL) return 0;
  return static_cast<std::int32_t>(IntegerIn(v, INT32_MIN, INT32_MAX, dao::dbLong, at));
}

inline std::int16_t ShortOf(const Variant& v, const At* at) {
  if (v.vt() == dao::VT_I2) return v.iVal();
  if (v.vt() == dao::VT_NULL) return 0;
  return static_cast<std::int16_t>(IntegerIn(v, INT16_MIN, INT16_MAX, dao::dbInteger, at));
}

// Unsigned, so the range is 0 to 255: an integer of -1 or 256 is reported and not wrapped.
inline std::uint8_t ByteOf(const Variant& v, const At* at) {
  if (v.vt() == dao::VT_UI1) return v.bVal();
  if (v.vt() == dao::VT_NULL) return 0;
  return static_cast<std::uint8_t>(IntegerIn(v, 0, 255, dao::dbByte, at));
}

// True is -1, as in a Variant boolean; after the conversion to a boolean field the same test
// applies.
inline bool BoolOf(const Variant& v, const At* at) {
  if (v.vt() == dao::VT_BOOL) return v.intVal() == -1;
  if (v.vt() == dao::VT_NULL || v.vt() == dao::VT_EMPTY) return false;
  return WholeInteger(v, dao::dbBoolean, at) == -1;
}

// Null and empty clear the text, so nothing from an earlier record stays in a reused string.
inline void TextOf(const Variant& v, std::string& out, const At* at) {
  if (v.vt() == dao::VT_BSTR)
    out = v.bstrVal();
  else if (v.vt() == dao::VT_NULL || v.vt() == dao::VT_EMPTY)
    out.clear();
  else
    WholeText(v, out, at);
}

}  // namespace

// This and the other FromVariant readers pass no At, as the value may come from anywhere; an error
// then names the value alone.
CAmount AmountFromVariant(const Variant& value) { return AmountOf(value, nullptr); }

CDate DateFromVariant(const Variant& value) { return DateOf(value, nullptr); }

std::int32_t LongFromVariant(const Variant& value) { return LongOf(value, nullptr); }

std::int16_t ShortFromVariant(const Variant& value) { return ShortOf(value, nullptr); }

std::uint8_t ByteFromVariant(const Variant& value) { return ByteOf(value, nullptr); }

bool BoolFromVariant(const Variant& value) { return BoolOf(value, nullptr); }

void TextFromVariant(const Variant& value, std::string& out) { TextOf(value, out, nullptr); }

namespace fieldread {

// Takes a value already read from the recordset; rs and ordinal serve the error report.
CAmount AmountOther(dao::CdbRecordset& rs, int ordinal, const Variant& v) {
  const At at{&rs, ordinal, {}};
  return AmountOf(v, &at);
}

std::int32_t LongOther(dao::CdbRecordset& rs, int ordinal, const Variant& v) {
  const At at{&rs, ordinal, {}};
  return LongOf(v, &at);
}

bool BoolOther(dao::CdbRecordset& rs, int ordinal, const Variant& v) {
  const At at{&rs, ordinal, {}};
  return BoolOf(v, &at);
}

}  // namespace fieldread

CDate DateAt(dao::CdbRecordset& rs, int ordinal) {
  const At at{&rs, ordinal, {}};
  return DateOf(rs.FieldValue(ordinal), &at);
}

// Looks the name up and records it with its ordinal in the slot at next_, then moves on. names_
// and at_ run in parallel and must stay the same length. With two slots filled and next_ back at
// 0, the next call overwrites slot 0 instead of adding a third.
int FieldOrdinals::Find(dao::CdbRecordset& rs, std::string_view name) {
  // Looked up before the lists are touched, so an exception from the lookup leaves them and next_
  // unchanged.
  const int ordinal = presentOnly_ ? rs.FindFieldIndex(name) : rs.FieldIndex(name);
  if (next_ == names_.size()) {
    names_.emplace_back(name);
    at_.push_back(ordinal);
  } else {
    names_[next_] = name;
    at_[next_] = ordinal;
  }
  ++next_;
  return ordinal;
}

std::int16_t ShortAt(dao::CdbRecordset& rs, int ordinal) {
  const At at{&rs, ordinal, {}};
  return ShortOf(rs.FieldValue(ordinal), &at);
}

std::uint8_t ByteAt(dao::CdbRecordset& rs, int ordinal) {
  const At at{&rs, ordinal, {}};
  return ByteOf(rs.FieldValue(ordinal), &at);
}

void TextAt(dao::CdbRecordset& rs, int ordinal, std::string& out) {
  const At at{&rs, ordinal, {}};
  TextOf(rs.FieldValue(ordinal), out, &at);
}

// For fields where no text is stored as null; SetFieldString stores an empty text as a text.
Variant TextToVariantOrNull(std::string_view text) {
  return text.empty() ? Variant::Null() : Variant(text);
}

void SetFieldString(dao::CdbRecordset& rs, std::string_view name, std::string_view text) {
  rs.SetField(name, Variant(text));
}

// Keeps the low 8 bits, so value should be within 0 to 255: 300 would be stored as 44.
void SetFieldByte(dao::CdbRecordset& rs, std::string_view name, int value) {
  rs.SetField(name, Variant(static_cast<std::uint8_t>(value)));
}

// Keeps the low 16 bits. An unsigned 40000 is stored as -25536, which ReadFieldUShort turns back
// into 40000.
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

// The pointer must not be null; this holds for the other writers that take one.
void WriteFieldLong(dao::CdbRecordset& rs, std::string_view name, const std::int32_t* value) {
  rs.SetField(name, Variant(*value));
}

void WriteFieldShort(dao::CdbRecordset& rs, std::string_view name, const std::int16_t* value) {
  rs.SetField(name, Variant(*value));
}

// A null amount is stored as a database null, which GetAmountField reads back as a default-built
// amount.
void WriteFieldAmount(dao::CdbRecordset& rs, std::string_view name, const CAmount* value) {
  rs.SetField(name, value->IsNull() ? Variant::Null() : Variant::Currency(value->GetRaw()));
}

void WriteFieldDate(dao::CdbRecordset& rs, std::string_view name, const CDate* value) {
  double ole = 0;
  // ole is used only after ToOleDate has succeeded; a null date, or one it cannot convert, is
  // stored as null.
  rs.SetField(name,
              !value->IsNull() && value->ToOleDate(&ole) ? Variant::Date(ole) : Variant::Null());
}

Variant TimeToVariant(std::int64_t time) {
  // 0 stands for no time, and negative times are treated alike; ReadFieldTime turns the null back
  // into 0.
  if (time <= 0) return Variant::Null();
  const auto t = static_cast<std::time_t>(time);
  std::tm tm{};
  // Stored as local time, which ReadFieldTime undoes with mktime. The same moment is therefore
  // stored differently under another time zone.
  localtime_r(&t, &tm);
  return Variant::Date(dao::OleDateFromParts(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                                             tm.tm_hour, tm.tm_min, tm.tm_sec));
}

void WriteFieldTime(dao::CdbRecordset& rs, std::string_view name, const std::int64_t* value) {
  rs.SetField(name, TimeToVariant(*value));
}

void GetAmountField(dao::CdbRecordset& rs, std::string_view name, CAmount& out) {
  const At at = Named(rs, name);
  out = AmountOf(rs.FieldValue(name), &at);
}

void GetDateField(dao::CdbRecordset& rs, std::string_view name, CDate& out) {
  const At at = Named(rs, name);
  out = DateOf(rs.FieldValue(name), &at);
}

void ReadFieldByte(dao::CdbRecordset& rs, std::string_view name, std::uint8_t* out) {
  const At at = Named(rs, name);
  *out = ByteOf(rs.FieldValue(name), &at);
}

void ReadFieldAsShort(dao::CdbRecordset& rs, std::string_view name, std::int16_t* out) {
  const At at = Named(rs, name);
  // Goes straight to IntegerIn, with the same results as ReadFieldShort: a VT_I2 value passes
  // IntegerOf and is within the range.
  const Variant& v = rs.FieldValue(name);
  *out = static_cast<std::int16_t>(IntegerIn(v, INT16_MIN, INT16_MAX, dao::dbInteger, &at));
}

void ReadFieldAsLong(dao::CdbRecordset& rs, std::string_view name, std::int32_t* out) {
  const At at = Named(rs, name);
  *out = LongOf(rs.FieldValue(name), &at);
}

void ReadFieldLong(dao::CdbRecordset& rs, std::string_view name, std::int32_t* out) {
  const At at = Named(rs, name);
  *out = LongOf(rs.FieldValue(name), &at);
}

void ReadFieldShort(dao::CdbRecordset& rs, std::string_view name, std::int16_t* out) {
  const At at = Named(rs, name);
  *out = ShortOf(rs.FieldValue(name), &at);
}

// A VT_I2 of -1 is read as 65535, its bits taken as unsigned. In a wider kind the number itself
// counts, so a VT_I4 of -1 is out of range and reported.
void ReadFieldUShort(dao::CdbRecordset& rs, std::string_view name, std::uint16_t* out) {
  const At at = Named(rs, name);
  const Variant& v = rs.FieldValue(name);
  // An Integer field holds the 16 bits of an unsigned number.
  *out = v.vt() == dao::VT_I2
             ? static_cast<std::uint16_t>(v.iVal())
             : static_cast<std::uint16_t>(IntegerIn(v, 0, UINT16_MAX, dao::dbLong, &at));
}

void ReadFieldFloat(dao::CdbRecordset& rs, std::string_view name, float* out) {
  const At at = Named(rs, name);
  const Variant& v = rs.FieldValue(name);
  // A double is not taken directly but converted as a Single field would be.
  if (v.vt() == dao::VT_R4)
    *out = v.fltVal();
  else if (v.IsNull() || v.IsEmpty())
    *out = 0.0f;
  else
    *out = static_cast<float>(WholeNumber(v, dao::dbSingle, &at));
}

void ReadFieldDouble(dao::CdbRecordset& rs, std::string_view name, double* out) {
  const At at = Named(rs, name);
  const Variant& v = rs.FieldValue(name);
  // Both kinds fit a double exactly, so neither needs the conversion.
  if (v.vt() == dao::VT_R4 || v.vt() == dao::VT_R8)
    *out = v.dblVal();
  else if (v.IsNull() || v.IsEmpty())
    *out = 0.0;
  else
    *out = WholeNumber(v, dao::dbDouble, &at);
}

void ReadFieldString(dao::CdbRecordset& rs, std::string_view name, std::string* out) {
  const At at = Named(rs, name);
  TextOf(rs.FieldValue(name), *out, &at);
}

// Writes exactly 1 or 0, whatever kind the value had.
void ReadFieldBool(dao::CdbRecordset& rs, std::string_view name, std::uint8_t* out) {
  const At at = Named(rs, name);
  *out = BoolOf(rs.FieldValue(name), &at) ? 1 : 0;
}

void ReadFieldBoolInt(dao::CdbRecordset& rs, std::string_view name, int* out) {
  std::uint8_t b = 0;
  ReadFieldBool(rs, name, &b);
  *out = b;
}

void ReadFieldTime(dao::CdbRecordset& rs, std::string_view name, std::int64_t* out) {
  const At at = Named(rs, name);
  const Variant& v = rs.FieldValue(name);
  if (v.IsNull() || v.IsEmpty()) {
    *out = 0;
    return;
  }
  const double ole = v.vt() == dao::VT_DATE ? v.date() : WholeNumber(v, dao::dbDate, &at);
  int y, m, d, h, mi, s;
  // A date that cannot be split, or any hour of 1 January 1970, counts as no time. A real moment
  // on that day thus reads as 0 too.
  if (!dao::OleDateToParts(ole, y, m, d, h, mi, s) || (y == 1970 && m == 1 && d == 1)) {
    *out = 0;
    return;
  }
  std::tm tm{};
  // struct tm counts years from 1900 and months from 0, the reverse of the shifts in
  // TimeToVariant: March 2024 is 124 and 2.
  tm.tm_year = y - 1900;
  tm.tm_mon = m - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  tm.tm_isdst = -1;  // the daylight-saving state the run time finds for that moment
  *out = static_cast<std::int64_t>(std::mktime(&tm));
}
