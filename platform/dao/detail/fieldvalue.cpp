#include "platform/dao/detail/fieldvalue.h"

#include <sqlite3.h>

#include <array>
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

long FixedSize(short type) { return TypeRuleOf(type).size; }

std::string DeclaredType(const FieldDef& f) {
  if (f.IsCounter()) return "COUNTER";
  const TypeRule& t = TypeRuleOf(ValidFieldType(f.type) ? f.type : dbLongBinary);
  if (f.type == dbText || f.type == dbBinary)
    return std::string(t.declared) + "(" + std::to_string(f.size) + ")";
  return t.declared;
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
  // The name in capitals (ASCII letters only). Every recordset's columns are
  // parsed so: the names are compared as constants, not measured each time.
  // None of them is longer than LONGBINARY.
  char upper[10];
  std::string_view name;
  if (base.size() <= sizeof upper) {
    for (std::size_t i = 0; i < base.size(); ++i) {
      const char ch = base[i];
      upper[i] = ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 32) : ch;
    }
    name = std::string_view(upper, base.size());
  }
  // The types' own names, then the other names Jet gives them.
  auto found = [&](short t) {
    type = t;
    if (type == dbText && open == std::string_view::npos) type = dbMemo;  // TEXT without a size
    size = (type == dbText || type == dbBinary) && n > 0 ? n : FixedSize(type);
    return true;
  };
  static constexpr auto kDeclared = [] {
    std::array<std::string_view, dbMemo + 1> names{};
    for (short t = dbBoolean; t <= dbMemo; ++t)
      names[static_cast<std::size_t>(t)] = TypeRuleOf(t).declared;
    return names;
  }();
  using namespace std::string_view_literals;
  for (short t = dbBoolean; t <= dbMemo; ++t)
    if (name == kDeclared[static_cast<std::size_t>(t)]) return found(t);
  if (name == "COUNTER"sv) return counter = true, found(dbLong);
  if (name == "MEMO"sv) return found(dbMemo);
  // Columns made outside the layer (the catalog's own tables).
  if (name == "INTEGER"sv || name == "INT"sv) {
    type = dbLong;
  } else if (name == "REAL"sv) {
    type = dbDouble;
  } else if (name == "BLOB"sv) {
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
  const TypeRule& t = TypeRuleOf(f.type);
  switch (t.kind) {
    case TypeKind::kInteger: {
      if (t.vt != VT_BOOL) {
        out.SetInteger(t.vt, IntegerInRange(in, f, t.lo, t.hi));
        return;
      }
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
    case TypeKind::kCurrency: {
      std::int64_t cy;
      if (!in.ToCurrency(cy)) ThrowConversion(f);
      out.SetCurrency(cy);
      return;
    }
    case TypeKind::kReal: {
      double d;
      if (!in.ToDouble(d)) ThrowConversion(f);
      if (t.vt == VT_R4) {
        if (std::isfinite(d) && std::fabs(d) > t.maxAbs)
          ThrowDaoError(err::kNumericOverflow, f.name);
        out.SetSingle(static_cast<float>(d));
      } else {
        out.SetDouble(d);
      }
      return;
    }
    case TypeKind::kDate: {
      double ole;
      if (!in.ToOleDate(ole)) ThrowConversion(f);
      int y, m, d, h, mi, s;
      if (!OleDateToParts(ole, y, m, d, h, mi, s)) ThrowDaoError(err::kNumericOverflow, f.name);
      out.SetDate(ole);
      return;
    }
    case TypeKind::kText: {
      // A text is taken as it is (no copy made on the way).
      std::string converted;
      if (in.vt() != VT_BSTR && !in.ToText(converted)) ThrowConversion(f);
      const std::string& text = in.vt() == VT_BSTR ? in.bstrVal() : converted;
      if (f.type == dbText && f.size > 0 && Utf8Length(text) > static_cast<std::size_t>(f.size))
        ThrowDaoError(err::kFieldTooSmall, f.name);
      out.SetText(text);
      return;
    }
    case TypeKind::kBinary: {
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

StoredValue StoredValue::OfValue(const Variant& value) {
  StoredValue v;
  switch (value.vt()) {
    case VT_EMPTY:
    case VT_NULL:
      break;
    case VT_R4:
    case VT_R8:
      v.kind = Stored::kReal;
      v.d = value.dblVal();
      break;
    case VT_DATE:
      v.kind = Stored::kText;
      v.bytes = IsoTextFromOleDate(value.date());
      break;
    case VT_BSTR:
      v.kind = Stored::kText;
      v.bytes = value.bstrVal();
      break;
    case VT_BINARY:
      v.kind = Stored::kBlob;
      v.bytes.assign(value.bytes().begin(), value.bytes().end());
      break;
    default:
      v.kind = Stored::kInt;
      v.i = value.intVal();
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

bool WholeReal(double d, std::int64_t& out) {
  constexpr double kExact = 9007199254740992.0;  // 2^53
  if (!(std::fabs(d) <= kExact) || d != std::trunc(d)) return false;
  out = static_cast<std::int64_t>(d);
  return true;
}

bool ExactRealText(std::string_view text, double& out) {
  const char* const end = text.data() + text.size();
  const auto res = std::from_chars(text.data(), end, out, std::chars_format::general);
  return !text.empty() && res.ec == std::errc() && res.ptr == end && std::isfinite(out);
}

bool ExactWholeText(std::string_view text, std::int64_t& out) {
  const char* const end = text.data() + text.size();
  std::int64_t v;
  const auto res = std::from_chars(text.data(), end, v);
  if (!text.empty() && res.ec == std::errc() && res.ptr == end) return out = v, true;
  double d;
  return ExactRealText(text, d) && WholeReal(d, out);
}

namespace {

// A value of a field of the layer's types stored in any class: as its type
// holds it, exactly, or false.
bool DecodeStrict(Stored kind, std::int64_t i, double d, std::string_view bytes,
                  const ColumnRule& rule, Variant& out) {
  const TypeRule& t = TypeRuleOf(rule.type);
  switch (t.kind) {
    case TypeKind::kText:
      if (kind != Stored::kText) return false;
      if (rule.maxChars > 0 && bytes.size() > static_cast<std::size_t>(rule.maxChars) &&
          Utf8Length(bytes) > static_cast<std::size_t>(rule.maxChars))
        return false;
      out.SetText(bytes);
      return true;
    case TypeKind::kInteger:
    case TypeKind::kCurrency: {
      std::int64_t v = i;
      if (kind == Stored::kReal) {
        if (!WholeReal(d, v)) return false;
      } else if (kind == Stored::kText) {
        if (!ExactWholeText(bytes, v)) return false;
      } else if (kind != Stored::kInt) {
        return false;
      }
      if (v < t.lo || v > t.hi) return false;
      out.SetInteger(t.vt, v);
      return true;
    }
    case TypeKind::kReal: {
      double v = d;
      if (kind == Stored::kInt) {
        v = static_cast<double>(i);
      } else if (kind == Stored::kText) {
        if (!ExactRealText(bytes, v)) return false;
      } else if (kind != Stored::kReal) {
        return false;
      }
      if (!std::isfinite(v) || std::fabs(v) > t.maxAbs) return false;
      if (t.vt == VT_R4)
        out.SetSingle(static_cast<float>(v));
      else
        out.SetDouble(v);
      return true;
    }
    case TypeKind::kDate: {
      double ole;
      if (kind != Stored::kText || !OleDateFromIsoText(bytes, ole)) return false;
      out.SetDate(ole);
      return true;
    }
    case TypeKind::kBinary:
      // A text stored there is its bytes.
      if (kind != Stored::kBlob && kind != Stored::kText) return false;
      out.SetBinary(bytes.data(), bytes.size());
      return true;
    default:
      return false;
  }
}

// A value of a column of no type of the layer's (SQLite's own types, an
// expression): in the type's kind where it is one of them exactly, else as
// it is stored; false only for an integer no value holds whole.
bool DecodeAsStored(Stored kind, std::int64_t i, double d, std::string_view bytes, short type,
                    Variant& out) {
  const TypeRule& t = TypeRuleOf(type);
  // A whole number in an integer, currency or Yes/No kind (SQL's true is 1).
  const auto integer = [&](std::int64_t v) {
    if (t.vt == VT_BOOL) {
      out.SetBool(v != 0);
      return true;
    }
    if ((t.kind != TypeKind::kInteger && t.kind != TypeKind::kCurrency) || v < t.lo || v > t.hi)
      return false;
    out.SetInteger(t.vt, v);
    return true;
  };
  const auto real = [&](double v) {
    if (t.vt == VT_R4 && !(std::fabs(v) > t.maxAbs))
      out.SetSingle(static_cast<float>(v));
    else
      out.SetDouble(v);
  };
  std::int64_t whole;
  double number;
  switch (kind) {
    case Stored::kInt:
      if (integer(i)) return true;
      if (t.kind == TypeKind::kReal || (i >= INT32_MIN && i <= INT32_MAX)) {
        if (t.kind == TypeKind::kReal)
          real(static_cast<double>(i));
        else
          out.SetLong(static_cast<std::int32_t>(i));
        return true;
      }
      // Beyond 32 bits as a double, where it holds the integer whole.
      if (static_cast<double>(i) >= 9223372036854775807.0 ||
          static_cast<std::int64_t>(static_cast<double>(i)) != i)
        return false;
      out.SetDouble(static_cast<double>(i));
      return true;
    case Stored::kReal:
      if (WholeReal(d, whole) && integer(whole)) return true;
      real(d);
      return true;
    case Stored::kText: {
      if (t.kind == TypeKind::kDate && OleDateFromIsoText(bytes, number)) {
        out.SetDate(number);
        return true;
      }
      if (ExactWholeText(bytes, whole) && integer(whole)) return true;
      if (t.kind == TypeKind::kReal && ExactRealText(bytes, number)) {
        real(number);
        return true;
      }
      if (t.kind == TypeKind::kBinary)
        out.SetBinary(bytes.data(), bytes.size());
      else
        out.SetText(bytes);
      return true;
    }
    case Stored::kBlob:
      if (t.kind == TypeKind::kText)
        out.SetText(bytes);
      else
        out.SetBinary(bytes.data(), bytes.size());
      return true;
    default:
      out.SetNull();
      return true;
  }
}

}  // namespace

bool DecodeStored(Stored kind, std::int64_t i, double d, std::string_view bytes,
                  const ColumnRule& rule, Variant& out) {
  if (kind == Stored::kNull) {
    out.SetNull();
    return true;
  }
  return rule.strict ? DecodeStrict(kind, i, d, bytes, rule, out)
                     : DecodeAsStored(kind, i, d, bytes, rule.type, out);
}

bool ReadValue(sqlite3_value* value, const ColumnRule& rule, Variant& out) {
  const TypeRule& t = TypeRuleOf(rule.type);
  // Text comes without asking for the storage class first: its null pointer
  // is the database null.
  if (t.kind == TypeKind::kText) {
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
  const int storage = sqlite3_value_type(value);
  switch (storage) {
    case SQLITE_NULL:
      out.SetNull();
      return true;
    case SQLITE_INTEGER: {
      // The usual class of an integer, currency or Yes/No field at once.
      const std::int64_t i = sqlite3_value_int64(value);
      if (rule.strict && t.storage == Stored::kInt) {
        if (i < t.lo || i > t.hi) return false;
        out.SetInteger(t.vt, i);
        return true;
      }
      return DecodeStored(Stored::kInt, i, 0, {}, rule, out);
    }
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
