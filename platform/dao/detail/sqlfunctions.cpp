/*
 * Adds a Polish text collation and a set of scalar functions to one SQLite connection, so that
 * queries can call them by name. RegisterSqlFunctions ties names to callbacks through Add, and
 * SQLite then runs the callbacks while it evaluates a statement. A callback reads its arguments,
 * often through helpers such as ArgText or ArgDate, and leaves its answer in the context. Where
 * one callback serves several names, the pointer given at registration or a template number tells
 * it which was called. Dates go out as ISO text, and text positions count UTF-8 characters, not
 * bytes.
 */
#include "platform/dao/detail/sqlfunctions.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>

#include "platform/dao/variant.h"
#include "platform/win/collate.h"

namespace platform::dao::detail {
namespace {

// SQLite passes byte lengths and promises no closing zero, so the views are built from pointer and
// length. Indexes using this collation are stored in the order returned here; if that order
// changes, existing ones need a REINDEX.
int CollatePolish(void*, int lenA, const void* a, int lenB, const void* b) {
  return platform::win::ComparePolish(
      std::string_view(static_cast<const char*>(a), static_cast<std::size_t>(lenA)),
      std::string_view(static_cast<const char*>(b), static_cast<std::size_t>(lenB)), true);
}

// The text must be fetched before its length: sqlite3_value_text may convert the value to UTF-8,
// and the byte count then refers to the converted text. The view points into memory SQLite owns.
// NULL comes out as an empty view, so callers that must tell the two apart test the type first.
std::string_view ArgText(sqlite3_value* v) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
  return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_value_bytes(v)))
           : std::string_view();
}

// A date argument: ISO text, or a number taken as an OLE date.
bool ArgDate(sqlite3_value* v, int& y, int& m, int& d, int& h, int& mi, int& s) {
  double ole;
  // NULL and blobs leave through the default before ole is read. An OLE date counts days from
  // 1899-12-30 with the time as a fraction, so 1.5 is noon on 1899-12-31.
  switch (sqlite3_value_type(v)) {
    case SQLITE_TEXT:
      if (!OleDateFromIsoText(ArgText(v), ole)) return false;
      break;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
      ole = sqlite3_value_double(v);
      break;
    default:
      return false;
  }
  return OleDateToParts(ole, y, m, d, h, mi, s);
}

// Part indexes the array in the order ArgDate fills it: 0 year, 1 month, 2 day, 3 hour, 4 minute,
// 5 second. An argument that is no date gives NULL, not an error.
template <int Part>
void DatePartFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
  int p[6];
  if (!ArgDate(argv[0], p[0], p[1], p[2], p[3], p[4], p[5])) {
    sqlite3_result_null(ctx);
    return;
  }
  sqlite3_result_int(ctx, p[Part]);
}

// SQLITE_TRANSIENT makes SQLite take its own copy of the bytes, which lets callers pass
// temporaries.
void ResultText(sqlite3_context* ctx, const std::string& text) {
  sqlite3_result_text64(ctx, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void NowFn(sqlite3_context* ctx, int, sqlite3_value**) {
  const bool withTime = *static_cast<const bool*>(sqlite3_user_data(ctx));
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  const double ole = withTime ? OleDateFromParts(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                                                 tm.tm_hour, tm.tm_min, tm.tm_sec)
                              : OleDateFromParts(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  ResultText(ctx, IsoTextFromOleDate(ole));
}

// DateSerial: months and days outside their range roll into the next or the
// previous ones, as the designed function does.
void DateSerialFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
  for (int i = 0; i < 3; ++i) {
    if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
      sqlite3_result_null(ctx);
      return;
    }
  }
  const auto y = sqlite3_value_int64(argv[0]);
  const auto m = sqlite3_value_int64(argv[1]);
  const auto d = sqlite3_value_int64(argv[2]);
  // Year and month become one running count of months, so an odd month carries into the year by
  // itself: 2024 with month 0 gives 24287, which is year 2023, month 12.
  const std::int64_t months = y * 12 + (m - 1);
  // C++ division truncates towards zero, so a negative count is shifted by 11 to round down: -1
  // gives year -1, month 12, where plain division would give year 0, month 0.
  const int year = static_cast<int>(months >= 0 ? months / 12 : (months - 11) / 12);
  const int month = static_cast<int>(months - static_cast<std::int64_t>(year) * 12 + 1);
  // Days are simply added to the first of the month, so day 0 is the last day of the month before.
  const double ole = OleDateFromParts(year, month, 1) + static_cast<double>(d - 1);
  ResultText(ctx, IsoTextFromOleDate(ole));
}

void NzFn(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) != SQLITE_NULL)
    sqlite3_result_value(ctx, argv[0]);
  else if (argc > 1)
    sqlite3_result_value(ctx, argv[1]);
  else
    sqlite3_result_int(ctx, 0);
}

// Byte offset of the n-th character (0-based) of UTF-8 text.
std::size_t Utf8Offset(std::string_view s, std::int64_t n) {
  // Bytes of the form 10xxxxxx continue a character and are skipped with its first byte: in "żab",
  // character 1 starts at offset 2. An n past the end stops at s.size(), which keeps the callers'
  // substr in range.
  std::size_t i = 0;
  while (i < s.size() && n > 0) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    --n;
  }
  return i;
}

std::int64_t Utf8Chars(std::string_view s) {
  std::int64_t n = 0;
  for (const char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

void LeftFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  const std::string_view s = ArgText(argv[0]);
  // A negative count acts as 0, and so does NULL, which sqlite3_value_int64 reads as 0.
  const auto n = std::max<std::int64_t>(0, sqlite3_value_int64(argv[1]));
  ResultText(ctx, std::string(s.substr(0, Utf8Offset(s, n))));
}

void RightFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  const std::string_view s = ArgText(argv[0]);
  const auto n = std::max<std::int64_t>(0, sqlite3_value_int64(argv[1]));
  const std::int64_t total = Utf8Chars(s);
  // For "abcde" and 2 the cut falls at character 5 - 2 = 3, giving "de". A count above the length
  // gives the whole text.
  ResultText(ctx, std::string(s.substr(Utf8Offset(s, std::max<std::int64_t>(0, total - n)))));
}

void MidFn(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  const std::string_view s = ArgText(argv[0]);
  const auto start = std::max<std::int64_t>(1, sqlite3_value_int64(argv[1]));
  const std::size_t from = Utf8Offset(s, start - 1);
  std::size_t to = s.size();
  // The length is measured on the remainder, from the cut onwards: "abcdef" with 2 and 3 has from
  // = 1 and to = 1 + 3 = 4, giving "bcd".
  if (argc > 2)
    to = from + Utf8Offset(s.substr(from), std::max<std::int64_t>(0, sqlite3_value_int64(argv[2])));
  ResultText(ctx, std::string(s.substr(from, to - from)));
}

void LenFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  sqlite3_result_int64(ctx, Utf8Chars(ArgText(argv[0])));
}

void CaseFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  const bool upper = *static_cast<const bool*>(sqlite3_user_data(ctx));
  const std::string_view s = ArgText(argv[0]);
  ResultText(ctx, upper ? platform::win::ToUpperPl(s) : platform::win::ToLowerPl(s));
}

// InStr([start,] text, sought): the 1-based character position, 0 when absent;
// letters compared without regard to case.
void InStrFn(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  const int first = argc == 3 ? 1 : 0;
  if (sqlite3_value_type(argv[first]) == SQLITE_NULL ||
      sqlite3_value_type(argv[first + 1]) == SQLITE_NULL)
    return sqlite3_result_null(ctx);
  const std::int64_t start =
      argc == 3 ? std::max<std::int64_t>(1, sqlite3_value_int64(argv[0])) : 1;
  // Both texts are folded the same way, so find can compare plain bytes. Positions are counted in
  // the folded text: 3, "abcabc", "B" searches from byte 2, finds byte 4 and returns 5.
  const std::string text = platform::win::ToUpperPl(ArgText(argv[first]));
  const std::string sought = platform::win::ToUpperPl(ArgText(argv[first + 1]));
  const std::size_t from = Utf8Offset(text, start - 1);
  const std::size_t at = text.find(sought, from);
  sqlite3_result_int64(
      ctx, at == std::string::npos ? 0 : Utf8Chars(std::string_view(text).substr(0, at)) + 1);
}

bool ArgNumber(sqlite3_value* v, double& out) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
      out = sqlite3_value_double(v);
      return true;
    case SQLITE_TEXT:
      return Variant(ArgText(v)).ToDouble(out);
    default:
      return false;
  }
}

// CLng and CInt round half to even; CCur gives the ten-thousandths a currency
// column holds; CDbl a double; Val the leading number of a text or 0.
void ConvertFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const char kind = *static_cast<const char*>(sqlite3_user_data(ctx));
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
    if (kind == 'v')
      sqlite3_result_int(ctx, 0);
    else
      sqlite3_result_null(ctx);
    return;
  }
  double d = 0;
  if (kind == 'v') {
    const std::string text(ArgText(argv[0]));
    // strtod reads the longest numeric start and gives 0 if there is none, so "12abc" yields 12.
    // It needs a closing zero, hence the copy into a string.
    d = std::strtod(text.c_str(), nullptr);
    sqlite3_result_double(ctx, d);
    return;
  }
  if (!ArgNumber(argv[0], d)) {
    // The message has the "dao:<number>:<argument>" shape that ThrowTriggerMessage in sqlite.cpp
    // takes apart, so the failure surfaces as DAO error 3421. Keep the two in step.
    sqlite3_result_error(ctx, "dao:3421:conversion", -1);
    return;
  }
  switch (kind) {
    case 'l':
    case 'i':
      sqlite3_result_int64(ctx, static_cast<std::int64_t>(std::nearbyint(d)));
      return;
    case 'c':
      // llround takes halves away from zero, unlike nearbyint above. 12.34 becomes 123400.
      sqlite3_result_int64(ctx, std::llround(d * 10000.0));
      return;
    default:
      sqlite3_result_double(ctx, d);
      return;
  }
}

void CStrFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  ResultText(ctx, std::string(ArgText(argv[0])));
}

using ScalarFn = void (*)(sqlite3_context*, int, sqlite3_value**);

// A name with an optional argument is registered once per argument count. SQLite keeps data as a
// bare pointer with no destructor, so it must outlive the connection. Deterministic functions may
// be evaluated once for constant arguments, which is why those reading the clock pass false.
void Add(sqlite3* db, const char* name, int args, ScalarFn fn, void* data = nullptr,
         bool deterministic = true) {
  sqlite3_create_function_v2(db, name, args,
                             SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0), data, fn,
                             nullptr, nullptr, nullptr);
}

// Handed to SQLite by address and shared by all connections, so their values must not change. They
// aren't const because Add takes a plain void*.
bool kSqlFnTrue = true;
bool kSqlFnFalse = false;
char kSqlFnLong = 'l', kSqlFnInt = 'i', kSqlFnCur = 'c', kSqlFnDbl = 'd', kSqlFnVal = 'v';

}  // namespace

// Registrations belong to the connection, so a newly opened one needs this call before it runs SQL
// that uses these names.
void RegisterSqlFunctions(sqlite3* db) {
  sqlite3_create_collation_v2(db, kTextCollation, SQLITE_UTF8, nullptr, CollatePolish, nullptr);
  Add(db, "Nz", 1, NzFn);
  Add(db, "Nz", 2, NzFn);
  Add(db, "Year", 1, DatePartFn<0>);
  Add(db, "Month", 1, DatePartFn<1>);
  Add(db, "Day", 1, DatePartFn<2>);
  Add(db, "Hour", 1, DatePartFn<3>);
  Add(db, "Minute", 1, DatePartFn<4>);
  Add(db, "Second", 1, DatePartFn<5>);
  Add(db, "Now", 0, NowFn, &kSqlFnTrue, false);
  // Function names ignore case and an exact argument count wins, so this answers date() without
  // arguments, while SQLite's own date still answers calls that have them.
  Add(db, "Date", 0, NowFn, &kSqlFnFalse, false);
  Add(db, "DateSerial", 3, DateSerialFn);
  Add(db, "Left", 2, LeftFn);
  Add(db, "Right", 2, RightFn);
  Add(db, "Mid", 2, MidFn);
  Add(db, "Mid", 3, MidFn);
  Add(db, "Len", 1, LenFn);
  Add(db, "UCase", 1, CaseFn, &kSqlFnTrue);
  Add(db, "LCase", 1, CaseFn, &kSqlFnFalse);
  Add(db, "InStr", 2, InStrFn);
  Add(db, "InStr", 3, InStrFn);
  Add(db, "CLng", 1, ConvertFn, &kSqlFnLong);
  Add(db, "CInt", 1, ConvertFn, &kSqlFnInt);
  Add(db, "CCur", 1, ConvertFn, &kSqlFnCur);
  Add(db, "CDbl", 1, ConvertFn, &kSqlFnDbl);
  Add(db, "Val", 1, ConvertFn, &kSqlFnVal);
  Add(db, "CStr", 1, CStrFn);
}

}  // namespace platform::dao::detail
