#include "platform/dao/detail/fieldvalue.h"

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

#include "platform/dao/daoconst.h"
#include "platform/dao/detail/sqlite.h"
#include "platform/dao/exception.h"

namespace platform::dao::detail {
namespace {

bool EqualsNoCaseAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x -= 32;
    if (y >= 'a' && y <= 'z') y -= 32;
    if (x != y) return false;
  }
  return true;
}

std::string_view TrimView(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Yes/No from a text: the words of the designed engine, or a number.
bool TextToBool(const std::string& text, bool& out) {
  const std::string_view t = TrimView(text);
  for (const char* yes : {"True", "Yes", "On", "Prawda", "Tak"})
    if (EqualsNoCaseAscii(t, yes)) return out = true, true;
  for (const char* no : {"False", "No", "Off", "Fałsz", "Nie"})
    if (EqualsNoCaseAscii(t, no)) return out = false, true;
  double d;
  if (!Variant(t).ToDouble(d)) return false;
  out = d != 0;
  return true;
}

[[noreturn]] void ThrowConversion(const FieldDef& f) { ThrowDaoError(err::kConversion, f.name); }

std::int64_t IntegerInRange(const Variant& in, const FieldDef& f, std::int64_t lo,
                            std::int64_t hi) {
  std::int64_t v;
  if (in.vt() == VT_BSTR) {
    bool b;
    if (!in.ToInt64(v)) {
      if (!TextToBool(in.bstrVal(), b)) ThrowConversion(f);
      v = b ? -1 : 0;
    }
  } else if (!in.ToInt64(v)) {
    ThrowConversion(f);
  }
  if (v < lo || v > hi) ThrowDaoError(err::kNumericOverflow, f.name);
  return v;
}

// A Jet date literal #m/d/yyyy# (the designed defaults may use one).
bool ParseHashDate(std::string_view t, double& ole) {
  if (t.size() < 7 || t.front() != '#' || t.back() != '#') return false;
  int m = 0, d = 0, y = 0;
  char tail = 0;
  const std::string body(t.substr(1, t.size() - 2));
  if (std::sscanf(body.c_str(), "%d/%d/%d%c", &m, &d, &y, &tail) != 3) return false;
  if (m < 1 || m > 12 || d < 1 || d > 31 || y < 100) return false;
  ole = OleDateFromParts(y, m, d);
  return true;
}

double LocalNowOle(bool withTime) {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return withTime ? OleDateFromParts(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                                     tm.tm_min, tm.tm_sec)
                  : OleDateFromParts(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

// The value of a default expression before it meets the field's type;
// constant tells whether it is the same at every evaluation.
bool ParseDefault(std::string_view expr, Variant& out, bool& constant) {
  constant = true;
  std::string_view t = TrimView(expr);
  if (!t.empty() && t.front() == '=') t = TrimView(t.substr(1));
  if (t.empty() || EqualsNoCaseAscii(t, "Null")) return false;
  if (t.size() >= 2 && (t.front() == '"' || t.front() == '\'') && t.back() == t.front()) {
    const char q = t.front();
    std::string text;
    for (std::size_t i = 1; i + 1 < t.size(); ++i) {
      text.push_back(t[i]);
      if (t[i] == q && i + 2 < t.size() && t[i + 1] == q) ++i;
    }
    out.SetText(text);
    return true;
  }
  bool b;
  for (const char* word : {"True", "Yes", "On", "False", "No", "Off"}) {
    if (EqualsNoCaseAscii(t, word)) {
      TextToBool(word, b);
      out.SetBool(b);
      return true;
    }
  }
  if (EqualsNoCaseAscii(t, "Now()") || EqualsNoCaseAscii(t, "Date()")) {
    constant = false;
    out.SetDate(LocalNowOle(EqualsNoCaseAscii(t, "Now()")));
    return true;
  }
  double ole;
  if (ParseHashDate(t, ole)) {
    out.SetDate(ole);
    return true;
  }
  double d;
  if (Variant(t).ToDouble(d)) {
    if (d == std::trunc(d) && std::fabs(d) < 9e15 &&
        t.find_first_of(".eE") == std::string_view::npos)
      out = Variant::OfKind(VT_I4, static_cast<std::int64_t>(d));
    else
      out.SetDouble(d);
    return true;
  }
  // Anything else is kept as the text of the default.
  out.SetText(t);
  return true;
}

}  // namespace

bool FieldDef::IsCounter() const { return type == dbLong && (attributes & dbAutoIncrField) != 0; }

bool FieldDef::IsText() const { return type == dbText || type == dbMemo; }

std::size_t Utf8Length(std::string_view text) {
  std::size_t n = 0;
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

bool ValidFieldType(short type) { return type >= dbBoolean && type <= dbMemo; }

long FixedSize(short type) {
  switch (type) {
    case dbBoolean:
    case dbByte:
      return 1;
    case dbInteger:
      return 2;
    case dbLong:
    case dbSingle:
      return 4;
    case dbCurrency:
    case dbDouble:
    case dbDate:
      return 8;
    case dbText:
      return 50;
    case dbBinary:
      return 255;
    default:
      return 0;
  }
}

std::string DeclaredType(const FieldDef& f) {
  switch (f.type) {
    case dbBoolean:
      return "BIT";
    case dbByte:
      return "BYTE";
    case dbInteger:
      return "SHORT";
    case dbLong:
      return f.IsCounter() ? "COUNTER" : "LONG";
    case dbCurrency:
      return "CURRENCY";
    case dbSingle:
      return "SINGLE";
    case dbDouble:
      return "DOUBLE";
    case dbDate:
      return "DATETIME";
    case dbText:
      return "TEXT(" + std::to_string(f.size) + ")";
    case dbMemo:
      // Jet's own synonym of MEMO: a column declared MEMO would get SQLite's
      // numeric affinity and turn a memo "007" into 7.
      return "LONGTEXT";
    case dbBinary:
      return "BINARY(" + std::to_string(f.size) + ")";
    default:
      return "LONGBINARY";
  }
}

bool ParseDeclaredType(std::string_view decl, short& type, long& size, bool& counter) {
  counter = false;
  size = 0;
  std::string_view base = TrimView(decl);
  long n = 0;
  const auto open = base.find('(');
  if (open != std::string_view::npos) {
    for (std::size_t i = open + 1; i < base.size() && base[i] >= '0' && base[i] <= '9'; ++i)
      n = n * 10 + (base[i] - '0');
    base = TrimView(base.substr(0, open));
  }
  struct Name {
    const char* name;
    short type;
  };
  static const Name kNames[] = {
      {"BIT", dbBoolean},   {"BYTE", dbByte},
      {"SHORT", dbInteger}, {"LONG", dbLong},
      {"COUNTER", dbLong},  {"CURRENCY", dbCurrency},
      {"SINGLE", dbSingle}, {"DOUBLE", dbDouble},
      {"DATETIME", dbDate}, {"TEXT", dbText},
      {"LONGTEXT", dbMemo}, {"MEMO", dbMemo},
      {"BINARY", dbBinary}, {"LONGBINARY", dbLongBinary},
  };
  for (const Name& nm : kNames) {
    if (!EqualsNoCaseAscii(base, nm.name)) continue;
    type = nm.type;
    counter = EqualsNoCaseAscii(base, "COUNTER");
    if (type == dbText && open == std::string_view::npos) type = dbMemo;  // TEXT without a size
    size = (type == dbText || type == dbBinary) ? (n > 0 ? n : FixedSize(type)) : FixedSize(type);
    return true;
  }
  // Columns made outside the layer (the catalog's own tables).
  if (EqualsNoCaseAscii(base, "INTEGER") || EqualsNoCaseAscii(base, "INT")) {
    type = dbLong;
  } else if (EqualsNoCaseAscii(base, "REAL")) {
    type = dbDouble;
  } else if (EqualsNoCaseAscii(base, "BLOB")) {
    type = dbLongBinary;
  } else {
    type = dbMemo;
  }
  size = FixedSize(type);
  return false;
}

void ConvertForField(const Variant& in, const FieldDef& f, Variant& out) {
  if (in.IsNull() || in.IsEmpty()) {
    out.SetNull();
    return;
  }
  switch (f.type) {
    case dbBoolean: {
      bool b;
      double d;
      if (in.vt() == VT_BSTR) {
        if (!TextToBool(in.bstrVal(), b)) ThrowConversion(f);
      } else if (in.ToDouble(d)) {
        b = d != 0;
      } else {
        ThrowConversion(f);
      }
      out.SetBool(b);
      return;
    }
    case dbByte:
      out.SetByte(static_cast<std::uint8_t>(IntegerInRange(in, f, 0, 255)));
      return;
    case dbInteger:
      out.SetShort(static_cast<std::int16_t>(IntegerInRange(in, f, -32768, 32767)));
      return;
    case dbLong:
      out.SetLong(
          static_cast<std::int32_t>(IntegerInRange(in, f, std::numeric_limits<std::int32_t>::min(),
                                                   std::numeric_limits<std::int32_t>::max())));
      return;
    case dbCurrency: {
      std::int64_t cy;
      if (!in.ToCurrency(cy)) ThrowConversion(f);
      out.SetCurrency(cy);
      return;
    }
    case dbSingle:
    case dbDouble: {
      double d;
      if (!in.ToDouble(d)) ThrowConversion(f);
      if (f.type == dbSingle) {
        if (std::isfinite(d) && std::fabs(d) > 3.402823466e38)
          ThrowDaoError(err::kNumericOverflow, f.name);
        out.SetSingle(static_cast<float>(d));
      } else {
        out.SetDouble(d);
      }
      return;
    }
    case dbDate: {
      double ole;
      if (!in.ToOleDate(ole)) ThrowConversion(f);
      int y, m, d, h, mi, s;
      if (!OleDateToParts(ole, y, m, d, h, mi, s)) ThrowDaoError(err::kNumericOverflow, f.name);
      out.SetDate(ole);
      return;
    }
    case dbText:
    case dbMemo: {
      // A text is taken as it is (no copy made on the way).
      std::string converted;
      if (in.vt() != VT_BSTR && !in.ToText(converted)) ThrowConversion(f);
      const std::string& text = in.vt() == VT_BSTR ? in.bstrVal() : converted;
      if (f.type == dbText && f.size > 0 && Utf8Length(text) > static_cast<std::size_t>(f.size))
        ThrowDaoError(err::kFieldTooSmall, f.name);
      out.SetText(text);
      return;
    }
    case dbBinary:
    case dbLongBinary: {
      if (in.vt() == VT_BINARY) {
        out.SetBinary(in.bytes().data(), in.bytes().size());
      } else if (in.vt() == VT_BSTR) {
        out.SetBinary(in.bstrVal().data(), in.bstrVal().size());
      } else {
        ThrowConversion(f);
      }
      if (f.type == dbBinary && f.size > 0 && out.bytes().size() > static_cast<std::size_t>(f.size))
        ThrowDaoError(err::kFieldTooSmall, f.name);
      return;
    }
    default:
      out = in;
      return;
  }
}

namespace {

// A value as SQLite gives it to a column of that type: numbers cut to the
// type's width, text in a numeric column by its leading digits. For columns
// that are no field of the layer's types.
void ReadAsSqliteGives(sqlite3_value* value, short type, Variant& out) {
  // Text comes without asking for the storage class first: its null pointer
  // is the database null.
  if (type == dbText || type == dbMemo) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(value));
    if (!p) {
      out.SetNull();
      return;
    }
    out.SetText(std::string_view(p, static_cast<std::size_t>(sqlite3_value_bytes(value))));
    return;
  }
  const int storage = sqlite3_value_type(value);
  if (storage == SQLITE_NULL) {
    out.SetNull();
    return;
  }
  auto integer = [&]() -> std::int64_t {
    if (storage == SQLITE_FLOAT)
      return static_cast<std::int64_t>(std::nearbyint(sqlite3_value_double(value)));
    return sqlite3_value_int64(value);
  };
  switch (type) {
    case dbBoolean:
      out.SetBool(integer() != 0);
      return;
    case dbByte:
      out.SetByte(static_cast<std::uint8_t>(integer()));
      return;
    case dbInteger:
      out.SetShort(static_cast<std::int16_t>(integer()));
      return;
    case dbLong:
      out.SetLong(static_cast<std::int32_t>(integer()));
      return;
    case dbCurrency:
      out.SetCurrency(storage == SQLITE_FLOAT ? std::llround(sqlite3_value_double(value))
                                              : sqlite3_value_int64(value));
      return;
    case dbSingle:
      out.SetSingle(static_cast<float>(sqlite3_value_double(value)));
      return;
    case dbDouble:
      out.SetDouble(sqlite3_value_double(value));
      return;
    case dbDate: {
      double ole;
      if (storage == SQLITE_TEXT) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(value));
        if (!OleDateFromIsoText(
                std::string_view(p, static_cast<std::size_t>(sqlite3_value_bytes(value))),
                ole)) {
          out.SetNull();
          return;
        }
      } else {
        ole = sqlite3_value_double(value);
      }
      out.SetDate(ole);
      return;
    }
    case dbText:
    case dbMemo: {
      const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(value));
      out.SetText(std::string_view(p, static_cast<std::size_t>(sqlite3_value_bytes(value))));
      return;
    }
    case dbBinary:
    case dbLongBinary:
      out.SetBinary(sqlite3_value_blob(value),
                    static_cast<std::size_t>(sqlite3_value_bytes(value)));
      return;
    default:
      break;
  }
  switch (storage) {
    case SQLITE_INTEGER: {
      const std::int64_t v = sqlite3_value_int64(value);
      if (v >= std::numeric_limits<std::int32_t>::min() &&
          v <= std::numeric_limits<std::int32_t>::max())
        out.SetLong(static_cast<std::int32_t>(v));
      else
        out.SetDouble(static_cast<double>(v));
      return;
    }
    case SQLITE_FLOAT:
      out.SetDouble(sqlite3_value_double(value));
      return;
    case SQLITE_TEXT: {
      const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(value));
      out.SetText(std::string_view(p, static_cast<std::size_t>(sqlite3_value_bytes(value))));
      return;
    }
    default:
      out.SetBinary(sqlite3_value_blob(value),
                    static_cast<std::size_t>(sqlite3_value_bytes(value)));
      return;
  }
}

}  // namespace

ColumnRule ColumnRule::Of(const FieldDef& f) {
  ColumnRule r;
  r.type = f.type;
  r.strict = !f.untyped && f.type != 0;
  r.maxChars = r.strict && f.type == dbText && f.size > 0 ? f.size : 0;
  return r;
}

StoredValue StoredValue::Of(sqlite3_value* value) {
  StoredValue v;
  switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
      v.kind = Stored::kInt;
      v.i = sqlite3_value_int64(value);
      break;
    case SQLITE_FLOAT:
      v.kind = Stored::kReal;
      v.d = sqlite3_value_double(value);
      break;
    case SQLITE_TEXT:
      v.kind = Stored::kText;
      v.bytes.assign(reinterpret_cast<const char*>(sqlite3_value_text(value)),
                     static_cast<std::size_t>(sqlite3_value_bytes(value)));
      break;
    case SQLITE_BLOB: {
      v.kind = Stored::kBlob;
      const auto* p = static_cast<const char*>(sqlite3_value_blob(value));
      v.bytes.assign(p ? p : "", p ? static_cast<std::size_t>(sqlite3_value_bytes(value)) : 0);
      break;
    }
    default:
      break;
  }
  return v;
}

std::string StoredValue::Text() const {
  switch (kind) {
    case Stored::kInt:
      return std::to_string(i);
    case Stored::kReal: {
      char buf[40];
      const auto res = std::to_chars(buf, buf + sizeof buf, d);
      return std::string(buf, res.ptr);
    }
    case Stored::kText:
      return bytes;
    case Stored::kBlob: {
      static const char kHex[] = "0123456789ABCDEF";
      std::string hex = "X'";
      for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        hex += kHex[b >> 4];
        hex += kHex[b & 15];
      }
      return hex + "'";
    }
    default:
      return {};
  }
}

bool IntegerSpanOf(short type, IntegerSpan& out) {
  auto span = [&out](VARTYPE vt, std::int64_t lo, std::int64_t hi) {
    out.vt = vt;
    out.lo = static_cast<std::uint64_t>(lo);
    out.span = static_cast<std::uint64_t>(hi) - out.lo;
    return true;
  };
  switch (type) {
    case dbLong:
      return span(VT_I4, INT32_MIN, INT32_MAX);
    case dbInteger:
      return span(VT_I2, INT16_MIN, INT16_MAX);
    case dbByte:
      return span(VT_UI1, 0, 255);
    case dbBoolean:
      return span(VT_BOOL, -1, 0);
    default:
      return false;
  }
}

bool DecodeStored(Stored kind, std::int64_t i, double d, std::string_view bytes,
                  const ColumnRule& rule, Variant& out) {
  if (kind == Stored::kNull) {
    out.SetNull();
    return true;
  }
  const bool whole = kind == Stored::kInt;
  auto within = [&](std::int64_t lo, std::int64_t hi) { return whole && i >= lo && i <= hi; };
  switch (rule.type) {
    case dbText:
    case dbMemo:
      if (kind != Stored::kText) return false;
      if (rule.maxChars > 0 && bytes.size() > static_cast<std::size_t>(rule.maxChars) &&
          Utf8Length(bytes) > static_cast<std::size_t>(rule.maxChars))
        return false;
      out.SetText(bytes);
      return true;
    case dbBoolean:
      if (!within(-1, 0)) return false;
      out.SetBool(i != 0);
      return true;
    case dbByte:
      if (!within(0, 255)) return false;
      out.SetByte(static_cast<std::uint8_t>(i));
      return true;
    case dbInteger:
      if (!within(-32768, 32767)) return false;
      out.SetShort(static_cast<std::int16_t>(i));
      return true;
    case dbLong:
      if (!within(std::numeric_limits<std::int32_t>::min(),
                  std::numeric_limits<std::int32_t>::max()))
        return false;
      out.SetLong(static_cast<std::int32_t>(i));
      return true;
    case dbCurrency:
      if (!whole) return false;
      out.SetCurrency(i);
      return true;
    case dbSingle:
      if (whole) {
        out.SetSingle(static_cast<float>(i));
        return true;
      }
      if (kind != Stored::kReal || !std::isfinite(d) || std::fabs(d) > 3.402823466e38)
        return false;
      out.SetSingle(static_cast<float>(d));
      return true;
    case dbDouble:
      if (whole) {
        out.SetDouble(static_cast<double>(i));
        return true;
      }
      if (kind != Stored::kReal || !std::isfinite(d)) return false;
      out.SetDouble(d);
      return true;
    case dbDate: {
      double ole;
      if (kind != Stored::kText || !OleDateFromIsoText(bytes, ole)) return false;
      out.SetDate(ole);
      return true;
    }
    case dbBinary:
    case dbLongBinary:
      if (kind != Stored::kBlob && kind != Stored::kText) return false;
      out.SetBinary(bytes.data(), bytes.size());
      return true;
    default:
      break;
  }
  // No type: the value as it is stored.
  switch (kind) {
    case Stored::kInt:
      if (i >= std::numeric_limits<std::int32_t>::min() &&
          i <= std::numeric_limits<std::int32_t>::max())
        out.SetLong(static_cast<std::int32_t>(i));
      else
        out.SetDouble(static_cast<double>(i));
      return true;
    case Stored::kReal:
      out.SetDouble(d);
      return true;
    case Stored::kText:
      out.SetText(bytes);
      return true;
    default:
      out.SetBinary(bytes.data(), bytes.size());
      return true;
  }
}

bool ReadValue(sqlite3_value* value, const ColumnRule& rule, Variant& out) {
  // Text comes without asking for the storage class first: its null pointer
  // is the database null.
  if (rule.type == dbText || rule.type == dbMemo) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(value));
    if (!p) {
      out.SetNull();
      return true;
    }
    const std::string_view text(p, static_cast<std::size_t>(sqlite3_value_bytes(value)));
    if (rule.maxChars > 0 && text.size() > static_cast<std::size_t>(rule.maxChars) &&
        Utf8Length(text) > static_cast<std::size_t>(rule.maxChars))
      return false;
    out.SetText(text);
    return true;
  }
  if (!rule.strict) {
    ReadAsSqliteGives(value, rule.type, out);
    return true;
  }
  switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
      out.SetNull();
      return true;
    case SQLITE_INTEGER:
      return DecodeStored(Stored::kInt, sqlite3_value_int64(value), 0, {}, rule, out);
    case SQLITE_FLOAT:
      return DecodeStored(Stored::kReal, 0, sqlite3_value_double(value), {}, rule, out);
    case SQLITE_TEXT:
      return DecodeStored(
          Stored::kText, 0, 0,
          std::string_view(reinterpret_cast<const char*>(sqlite3_value_text(value)),
                           static_cast<std::size_t>(sqlite3_value_bytes(value))),
          rule, out);
    default: {
      const auto* p = static_cast<const char*>(sqlite3_value_blob(value));
      return DecodeStored(
          Stored::kBlob, 0, 0,
          std::string_view(p ? p : "", p ? static_cast<std::size_t>(sqlite3_value_bytes(value)) : 0),
          rule, out);
    }
  }
}

bool ReadColumn(sqlite3_stmt* stmt, int c, const ColumnRule& rule, Variant& out) {
  // One call for the column; the value's own readers take no lock.
  return ReadValue(sqlite3_column_value(stmt, c), rule, out);
}

bool EvaluateDefault(const FieldDef& f, Variant& out) {
  Variant raw;
  bool constant;
  if (!ParseDefault(f.defaultValue, raw, constant)) return false;
  try {
    ConvertForField(raw, f, out);
  } catch (const CdbException&) {
    return false;  // a default the field cannot hold gives none, as the engine ignores it at entry
  }
  return !out.IsNull();
}

std::string DefaultClause(const FieldDef& f) {
  Variant raw;
  bool constant;
  if (!ParseDefault(f.defaultValue, raw, constant) || !constant) return {};
  Variant v;
  if (!EvaluateDefault(f, v)) return {};
  return " DEFAULT " + SqlLiteral(v);
}

std::string SqlLiteral(const Variant& v) {
  char buf[64];
  switch (v.vt()) {
    case VT_EMPTY:
    case VT_NULL:
      return "NULL";
    case VT_R4:
    case VT_R8:
      std::snprintf(buf, sizeof buf, "%.17g", v.dblVal());
      return buf;
    case VT_DATE:
      return QuoteLiteral(IsoTextFromOleDate(v.date()));
    case VT_BSTR:
      return QuoteLiteral(v.bstrVal());
    case VT_BINARY: {
      std::string hex = "X'";
      for (const std::uint8_t b : v.bytes()) {
        std::snprintf(buf, sizeof buf, "%02X", b);
        hex += buf;
      }
      return hex + "'";
    }
    default:
      return std::to_string(v.intVal());
  }
}

}  // namespace platform::dao::detail
