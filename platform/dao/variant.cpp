/*
 * Converts tagged values between kinds and OLE dates to and from ISO text. A Variant's kind
 * decides which storage is valid: integers, booleans and currency share the integer half of a
 * union, floating kinds and dates the double half, while text and bytes have their own buffers.
 * The conversions therefore branch on the kind before they read anything, and report failure by
 * returning false. Dates pass through a count of civil days relative to 1970, shifted by the OLE
 * epoch.
 */
#include "platform/dao/variant.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace platform::dao {
namespace {

// Days from 0001-01-01 of a proleptic Gregorian date (month 1..12).
constexpr std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  // January and February are counted as the last months of the year before, which puts the leap
  // day at the year's end, where it shifts no later month.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  // Day of the year counted from 1 March. For 1899-12-30 this is 275 + 29 = 304; with era 4 and
  // year 299 of that era the result is 693899 - 719468 = -25569.
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;  // days since 1970-01-01
}

void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
  z += 719468;
  // Division truncates toward zero, so negative counts are shifted first to get the floor; the
  // remainder then stays within 0..146096.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // Takes out the leap days passed so far before dividing by 365, so that the last day of a leap
  // year does not spill into the next year.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

constexpr std::int64_t kOleEpoch = DaysFromCivil(1899, 12, 30);

// Accepts digits only, with no sign or blank, and a range past the end gives false, so callers may
// probe a field before checking the length. The output is written only on success.
bool ParseDigits(std::string_view text, std::size_t pos, std::size_t count, int& out) {
  if (pos + count > text.size()) return false;
  int v = 0;
  for (std::size_t i = pos; i < pos + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
  }
  out = v;
  return true;
}

int DaysInMonth(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
  // The month must already be 1 to 12; OleDateFromIsoText tests it earlier in the same condition.
  return kDays[m - 1];
}

bool ParseNumber(const std::string& text, double& out) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  while (begin < end && (*begin == ' ' || *begin == '\t')) ++begin;
  while (end > begin && (end[-1] == ' ' || end[-1] == '\t')) --end;
  if (begin == end) return false;
  // Both separators are accepted: the text may come from a Polish user.
  std::string copy(begin, end);
  for (char& c : copy)
    if (c == ',') c = '.';
  const char* p = copy.c_str();
  if (*p == '+') ++p;
  // from_chars ignores the locale and takes no leading plus, which is why one is skipped above.
  auto res = std::from_chars(p, copy.c_str() + copy.size(), out);
  // The whole text must be used up: "12x" fails, and so does "1.234,5", which has become
  // "1.234.5".
  return res.ec == std::errc() && res.ptr == copy.c_str() + copy.size();
}

}  // namespace

Variant Variant::Null() {
  Variant v;
  v.SetNull();
  return v;
}

Variant Variant::Currency(std::int64_t tenThousandths) {
  Variant v;
  v.SetCurrency(tenThousandths);
  return v;
}

Variant Variant::Date(double oleDate) {
  Variant v;
  v.SetDate(oleDate);
  return v;
}

Variant Variant::Binary(const void* data, std::size_t size) {
  Variant v;
  v.SetBinary(data, size);
  return v;
}

Variant Variant::Binary(std::vector<std::uint8_t> bytes) {
  Variant v;
  v.vt_ = VT_BINARY;
  v.bytes_ = std::move(bytes);
  return v;
}

// Neither the kind nor the range is checked; the value must already fit the kind.
Variant Variant::OfKind(VARTYPE vt, std::int64_t value) {
  Variant v;
  v.vt_ = vt;
  v.num_.i = value;
  return v;
}

void Variant::SetBinary(const void* data, std::size_t size) {
  vt_ = VT_BINARY;
  const auto* p = static_cast<const std::uint8_t*>(data);
  bytes_.assign(p, p + size);
}

// Currency is left out although it uses the integer storage, because its number is scaled by
// 10000. Booleans count, so true converts to -1.
bool Variant::IsIntegerKind() const {
  switch (vt_) {
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_UI2:
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_BOOL:
      return true;
    default:
      return false;
  }
}

bool Variant::IsNumericKind() const {
  return IsIntegerKind() || vt_ == VT_R4 || vt_ == VT_R8 || vt_ == VT_CY || vt_ == VT_DATE;
}

bool Variant::ToInt64(std::int64_t& out) const {
  if (IsIntegerKind()) {
    out = num_.i;
    return true;
  }
  double d;
  if (vt_ == VT_CY) {
    d = static_cast<double>(num_.i) / 10000.0;
  } else if (vt_ == VT_R4 || vt_ == VT_R8 || vt_ == VT_DATE) {
    d = num_.d;
  } else if (vt_ == VT_BSTR) {
    if (!ParseNumber(text_, d)) return false;
  } else {
    return false;
  }
  // The limit lies just under 2^63 (about 9.223e18), which keeps the cast below defined;
  // infinities and NaN are refused here too.
  if (!std::isfinite(d) || std::fabs(d) > 9.2e18) return false;
  // nearbyint follows the rounding mode in force, by default ties to even: currency 25000 is 2.5
  // and gives 2.
  out = static_cast<std::int64_t>(
      std::nearbyint(d));  // half to even, as the designed conversions round
  return true;
}

bool Variant::ToDouble(double& out) const {
  if (IsIntegerKind()) {
    out = static_cast<double>(num_.i);
  } else if (vt_ == VT_CY) {
    out = static_cast<double>(num_.i) / 10000.0;
  } else if (vt_ == VT_R4 || vt_ == VT_R8 || vt_ == VT_DATE) {
    out = num_.d;
  } else if (vt_ == VT_BSTR) {
    return ParseNumber(text_, out);
  } else {
    return false;
  }
  return true;
}

bool Variant::ToCurrency(std::int64_t& out) const {
  if (vt_ == VT_CY) {
    out = num_.i;
    return true;
  }
  if (IsIntegerKind()) {
    // The largest count of units that can be multiplied by 10000 without overflowing 64 bits.
    if (num_.i > 922337203685477LL || num_.i < -922337203685477LL) return false;
    out = num_.i * 10000;
    return true;
  }
  double d;
  if (!ToDouble(d)) return false;
  const double scaled = d * 10000.0;
  if (!std::isfinite(scaled) || std::fabs(scaled) > 9.2e18) return false;
  // llround takes halves away from zero, unlike ToInt64: a scaled 0.5 becomes 1 and -0.5 becomes
  // -1.
  out = static_cast<std::int64_t>(std::llround(scaled));
  return true;
}

bool Variant::ToOleDate(double& out) const {
  // Text has to be an ISO date here; a text such as "45358" is refused, while the integer 45358 is
  // taken as a day number.
  if (vt_ == VT_BSTR) return OleDateFromIsoText(text_, out);
  if (vt_ == VT_CY) {
    out = static_cast<double>(num_.i) / 10000.0;
    return true;
  }
  return ToDouble(out);
}

bool Variant::ToText(std::string& out) const {
  char buf[64];
  switch (vt_) {
    case VT_BSTR:
      out = text_;
      return true;
    case VT_BOOL:
      out = num_.i ? "True" : "False";
      return true;
    case VT_CY: {
      const std::int64_t v = num_.i;
      // Negating in unsigned arithmetic keeps the most negative value defined, as it has no
      // positive counterpart in 64 bits.
      const std::uint64_t a =
          v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
      // The sign comes from the original value, not from the whole part, so -5000 gives "-0.5"
      // rather than "0.5".
      std::snprintf(buf, sizeof buf, "%s%llu", v < 0 ? "-" : "",
                    static_cast<unsigned long long>(a / 10000));
      out = buf;
      std::uint64_t frac = a % 10000;
      if (frac != 0) {
        // Padding to four digits keeps the leading zeros: 12300 leaves 2300, ".2300", then ".23".
        // The trimming loop stops because the fraction is not zero.
        std::snprintf(buf, sizeof buf, ".%04llu", static_cast<unsigned long long>(frac));
        std::string f = buf;
        while (f.back() == '0') f.pop_back();
        out += f;
      }
      return true;
    }
    case VT_R4:
    case VT_R8:
      // Seven or fifteen significant digits, so not every double survives a round trip; large
      // values take exponent form, as 1e15 gives "1e+15".
      std::snprintf(buf, sizeof buf, "%.*g", vt_ == VT_R4 ? 7 : 15, num_.d);
      out = buf;
      return true;
    case VT_DATE:
      out = IsoTextFromOleDate(num_.d);
      return true;
    case VT_BINARY:
      out.assign(bytes_.begin(), bytes_.end());
      return true;
    default:
      if (IsIntegerKind()) {
        out = std::to_string(num_.i);
        return true;
      }
      // Empty and null end here with the output untouched.
      return false;
  }
}

bool Variant::operator==(const Variant& other) const {
  if (vt_ != other.vt_) return false;
  switch (vt_) {
    case VT_EMPTY:
    case VT_NULL:
      return true;
    case VT_R4:
    case VT_R8:
    case VT_DATE:
      // Plain floating comparison: a NaN is unequal even to itself.
      return num_.d == other.num_.d;
    case VT_BSTR:
      return text_ == other.text_;
    case VT_BINARY:
      return bytes_ == other.bytes_;
    default:
      return num_.i == other.num_.i;
  }
}

std::string Variant::Describe() const {
  if (vt_ == VT_EMPTY) return "Empty";
  if (vt_ == VT_NULL) return "Null";
  std::string text;
  // The result can be ignored: a kind without a text form leaves the text empty and still shows
  // its number, as in "vt8:abc" for text.
  ToText(text);
  return "vt" + std::to_string(vt_) + ":" + text;
}

double OleDateFromParts(int year, int month, int day, int hour, int minute, int second) {
  const double days = static_cast<double>(DaysFromCivil(year, month, day) - kOleEpoch);
  const double frac = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
  // Below day zero the time moves the number away from zero: 29 December 1899 at 06:00 is day -1
  // and 0.25, giving -1.25. The parts are not range-checked here.
  return days >= 0 ? days + frac : days - frac;
}

bool OleDateToParts(double ole, int& year, int& month, int& day, int& hour, int& minute,
                    int& second) {
  // The bounds are 0100-01-01 and the day after 9999-12-31.
  if (!std::isfinite(ole) || ole < -657434.0 || ole >= 2958466.0) return false;
  double whole = std::trunc(ole);
  double frac = std::fabs(ole - whole);
  auto secs = static_cast<std::int64_t>(std::llround(frac * 86400.0));
  auto days = static_cast<std::int64_t>(whole);
  // Rounding can fill up the day: 45358.9999999 gives 86400 seconds, which becomes day 45359 at
  // 00:00:00.
  if (secs >= 86400) {
    secs -= 86400;
    days += ole < 0 ? -1 : 1;
  }
  CivilFromDays(days + kOleEpoch, year, month, day);
  hour = static_cast<int>(secs / 3600);
  minute = static_cast<int>(secs / 60 % 60);
  second = static_cast<int>(secs % 60);
  // Repeats the range check because that carry can leave it: 2958465.9999999 lands in year 10000.
  // The fields are already written when this returns false.
  return year >= 100 && year <= 9999;
}

std::string IsoTextFromOleDate(double ole) {
  int y, m, d, h, mi, s;
  if (!OleDateToParts(ole, y, m, d, h, mi, s)) {
    // A number outside the range is written as day zero, so its text equals that of 0.0.
    y = 1899, m = 12, d = 30, h = mi = s = 0;
  }
  // "%04d-%02d-%02d" and " %02d:%02d:%02d" by hand: dates are bound as text
  // at every seek on a date key. The parts are in range (years 100 to 9999).
  char buf[19];
  // Fills the digits from right to left, with leading zeros. The buffer has no terminator, so the
  // strings below are built with explicit lengths.
  auto put = [&buf](std::size_t at, int value, int digits) {
    for (int i = digits - 1; i >= 0; --i, value /= 10)
      buf[at + static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
  };
  put(0, y, 4);
  buf[4] = '-';
  put(5, m, 2);
  buf[7] = '-';
  put(8, d, 2);
  if (h == 0 && mi == 0 && s == 0) return std::string(buf, 10);
  buf[10] = ' ';
  put(11, h, 2);
  buf[13] = ':';
  put(14, mi, 2);
  buf[16] = ':';
  put(17, s, 2);
  return std::string(buf, 19);
}

bool OleDateFromIsoText(std::string_view text, double& ole) {
  // Takes the ten-character form away, so once shorter texts are refused below, text[10] exists.
  if (text.size() == 10) return OleDateFromIsoDay(text.data(), text.size(), ole);
  int y, m, d, h = 0, mi = 0, s = 0;
  if (text.size() < 10 || !ParseDigits(text, 0, 4, y) || text[4] != '-' ||
      !ParseDigits(text, 5, 2, m) || text[7] != '-' || !ParseDigits(text, 8, 2, d))
    return false;
  if (m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m) || y < 100) return false;
  // The order matters: the length is tested before text[13] is read, and ParseDigits checks its
  // own bounds.
  if ((text[10] != ' ' && text[10] != 'T') || !ParseDigits(text, 11, 2, h) || text.size() < 16 ||
      text[13] != ':' || !ParseDigits(text, 14, 2, mi))
    return false;
  if (text.size() > 16) {
    if (text[16] != ':' || !ParseDigits(text, 17, 2, s)) return false;
    std::size_t end = 19;
    if (end < text.size() && text[end] == '.') {  // fractions of a second are dropped
      ++end;
      while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    }
    if (end != text.size()) return false;
  }
  if (h > 23 || mi > 59 || s > 59) return false;
  // Reached only with all parts in range; on every failure the output keeps its old value.
  ole = OleDateFromParts(y, m, d, h, mi, s);
  return true;
}

}  // namespace platform::dao
