#include "base/dates/date.h"

#include <cmath>
#include <cstdio>

#include "base/dates/calendar.h"
#include "base/dates/dateformat.h"

namespace {

constexpr int kOleOffset = 693593;    // day number of 1899-12-30
constexpr int kLastSerial = 3652058;  // 9999-12-31

constexpr int kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

}  // namespace

CDate::CDate(int year, int month, int day) { Set(year, month, day); }

bool CDate::Set(int year, int month, int day) {
  if (!IsValidDate(year, month, day)) return false;
  year_ = static_cast<std::uint16_t>(year);
  month_ = static_cast<std::uint8_t>(month);
  day_ = static_cast<std::uint8_t>(day);
  return true;
}

void CDate::SetNull() {
  year_ = 0;
  month_ = 0;
  day_ = 0;
}

bool CDate::Parse(std::string_view text) {
  if (text.empty()) {
    SetNull();
    return true;
  }
  const DateFormatSettings& s = GetDateFormatSettings();
  int v[3];
  int len[3];
  if (!SplitDigitGroups(text, s.separator, 3, v, len)) return false;
  int d, m, y;
  switch (s.order) {
    case 0:
      m = 0, d = 1, y = 2;
      break;
    case 1:
      d = 0, m = 1, y = 2;
      break;
    default:
      y = 0, m = 1, d = 2;
      break;
  }
  int year = v[y];
  if (len[y] < 3) {
    if (s.fourDigitYear) return false;
    year += year <= 30 ? 2000 : 1900;
  }
  return Set(year, v[m], v[d]);
}

namespace {

// Day, month and year in the regional order: which of the three groups is
// which.
struct PartOrder {
  int day, month, year;
};
PartOrder RegionalOrder() {
  switch (GetDateFormatSettings().order) {
    case 0:
      return {1, 0, 2};
    case 1:
      return {0, 1, 2};
    default:
      return {2, 1, 0};
  }
}

bool AllDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

int Number(std::string_view digits) {
  int value = 0;
  for (const char c : digits) value = value * 10 + (c - '0');
  return value;
}

bool IsIsoDateForm(std::string_view text) {
  return text.size() == 10 && text[4] == '-' && text[7] == '-' && AllDigits(text.substr(0, 4)) &&
         AllDigits(text.substr(5, 2)) && AllDigits(text.substr(8, 2));
}

}  // namespace

bool ParseTypedDate(std::string_view text, int year, CDate& date) {
  if (date.Parse(text)) return true;
  if (text.size() == 8 && AllDigits(text)) {
    // The groups of the regional order, the year in four digits.
    const PartOrder o = RegionalOrder();
    int at[3], len[3] = {2, 2, 2};
    len[o.year] = 4;
    for (int g = 0, pos = 0; g < 3; pos += len[g++]) at[g] = pos;
    const auto part = [&](int g) { return Number(text.substr(static_cast<std::size_t>(at[g]),
                                                             static_cast<std::size_t>(len[g]))); };
    return date.Set(part(o.year), part(o.month), part(o.day));
  }
  if (IsIsoDateForm(text))
    return date.Set(Number(text.substr(0, 4)), Number(text.substr(5, 2)), Number(text.substr(8, 2)));
  int v[2], len[2];
  if (year > 0 && SplitDigitGroups(text, GetDateFormatSettings().separator, 2, v, len) && len[0] <= 2 &&
      len[1] <= 2) {
    // Day and month in their regional order (month first only in 0).
    const bool monthFirst = GetDateFormatSettings().order != 1;
    return date.Set(year, v[monthFirst ? 0 : 1], v[monthFirst ? 1 : 0]);
  }
  return false;
}

bool IsWholeTypedDate(std::string_view text) {
  CDate date;
  if ((text.size() == 8 && AllDigits(text)) || IsIsoDateForm(text)) return ParseTypedDate(text, 0, date);
  if (!date.Parse(text) || text.empty()) return false;
  const DateFormatSettings& s = GetDateFormatSettings();
  if (s.order == 2) return text.size() >= 10;
  const std::size_t at = text.rfind(s.separator);
  return at != std::string_view::npos && text.size() - at - s.separator.size() >= 4;
}

std::string CDate::Format(bool fullYear) const {
  return FormatWithYear(GetDateFormatSettings().fourDigitYear || fullYear);
}

std::string CDate::FormatWithYear(bool fullYear) const {
  if (IsNull()) return {};
  const DateFormatSettings& s = GetDateFormatSettings();
  char day[8], month[8], year[8];
  std::snprintf(day, sizeof day, s.dayLeadingZero ? "%02d" : "%d", day_);
  std::snprintf(month, sizeof month, s.monthLeadingZero ? "%02d" : "%d", month_);
  if (fullYear)
    std::snprintf(year, sizeof year, "%d", year_);
  else
    std::snprintf(year, sizeof year, "%02d", year_ % 100);
  const std::string& sep = s.separator;
  switch (s.order) {
    case 0:
      return month + sep + day + sep + year;
    case 1:
      return day + sep + month + sep + year;
    default:
      return year + sep + month + sep + day;
  }
}

int CDate::ToSerial() const {
  if (IsNull()) return kNullSerial;
  const int y = year_;
  const int beforeYear = 365 * y + (y - 1) / 4 - (y - 1) / 100 + (y - 1) / 400;
  int beforeMonth = kDaysBeforeMonth[month_ - 1];
  if (month_ > 2 && IsLeapYear(y)) ++beforeMonth;
  return beforeYear + beforeMonth + day_ - 366;
}

bool CDate::FromSerial(int n) {
  if (n == kNullSerial) {
    SetNull();
    return true;
  }
  if (n < 0 || n > kLastSerial) {
    SetNull();
    return false;
  }
  const int k = n / 146097;
  int years = 400 * k;
  int r = n - 146097 * k;
  if (r > 0) {
    if (r >= 73048) r -= 73048, years += 200;
    if (r >= 36524) r -= 36524, years += 100;
  }
  if (r > 0) {
    const int q = r / 1461;
    years += 4 * q;
    r -= 1461 * q;
    if (r > 0) {
      if (r >= 730) r -= 730, years += 2;
      if (r >= 365) r -= 365, years += 1;
    }
  }
  const int year = years + 1;
  int month = 1;
  while (r >= DaysInMonth(year, month)) r -= DaysInMonth(year, month++);
  return Set(year, month, r + 1);
}

int CDate::DaysSince(const CDate& other) const {
  const long long diff = static_cast<long long>(ToSerial()) - other.ToSerial();
  if (diff > INT32_MAX) return INT32_MAX;
  if (diff < INT32_MIN) return INT32_MIN;
  return static_cast<int>(diff);
}

bool CDate::AddDays(int n) {
  if (IsNull()) return false;
  const long long serial = static_cast<long long>(ToSerial()) + n;
  if (serial < 0 || serial > kLastSerial) return false;
  return FromSerial(static_cast<int>(serial));
}

CDate CDate::MinusDays(int n) const {
  CDate d = *this;
  d.AddDays(-n);
  return d;
}

CDate CDate::PostIncrement() {
  const CDate old = *this;
  AddDays(1);
  return old;
}

CDate CDate::PostDecrement() {
  const CDate old = *this;
  AddDays(-1);
  return old;
}

bool CDate::AddMonths(int n) {
  if (IsNull()) return false;
  CMonth m(year_, month_);
  if (!m.AddMonths(n) || m.year() < 1) return false;
  const int days = DaysInMonth(m.year(), m.month());
  return Set(m.year(), m.month(), day_ < days ? day_ : days);
}

int CDate::DayOfWeek() const { return (ToSerial() + 1) % 7; }

bool CDate::IsBetween(PackedDate from, PackedDate to) const {
  const PackedDate p = ToPacked();
  return from <= p && p <= to;
}

bool CDate::ToOleDate(double* out) const {
  if (IsNull() || year_ < 100 || year_ > 9999) return false;
  *out = static_cast<double>(ToSerial() - kOleOffset);
  return true;
}

double CDate::ToOleDateValue() const {
  double value = 0.0;
  return ToOleDate(&value) ? value : 0.0;
}

bool CDate::FromOleDate(double value) {
  // Whole part by truncation, as the conversion to an integer does.
  if (!(std::fabs(value) < 1e7)) {
    SetNull();
    return false;
  }
  return FromSerial(static_cast<int>(value) + kOleOffset);
}

std::string CDate::ToIsoString() const {
  if (IsNull()) return {};
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year_, month_, day_);
  return buf;
}

PackedDate CDate::ToPacked() const { return MakePackedDate(year_, month_, day_); }

bool CDate::SetPacked(PackedDate packed) {
  SetNull();
  if (packed == 0) return true;
  return Set(PackedYear(packed), PackedMonth(packed), PackedDay(packed));
}

CDate MakeDateFromSerial(int n) {
  CDate d;
  d.FromSerial(n);
  return d;
}

CDate FirstDayOfMonth(const CMonth& month) {
  if (month.IsNull()) return CDate();
  return CDate(month.year(), month.month(), 1);
}

CDate LastDayOfMonth(const CMonth& month) {
  if (month.IsNull()) return CDate();
  return CDate(month.year(), month.month(), DaysInMonth(month.year(), month.month()));
}

CDate EndOfMonthDate(std::uint16_t index) {
  if (index == 0) return CDate();
  return LastDayOfMonth(CMonth::FromMonthIndex(index));
}

int DaysInMonthOf(const CMonth& month) { return DaysInMonth(month.year(), month.month()); }

CDate EasterSunday(int year) {
  const int a = year % 19, b = year / 100, c = year % 100, d = b / 4, e = b % 4;
  const int f = (b + 8) / 25, g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30;
  const int i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
  const int m = (a + 11 * h + 22 * l) / 451;
  const int month = (h + l - 7 * m + 114) / 31;
  const int day = (h + l - 7 * m + 114) % 31 + 1;
  return CDate(year, month, day);
}
