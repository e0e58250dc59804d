#include "base/dates/month.h"

#include <cstdio>

#include "base/dates/dateformat.h"

namespace {

constexpr int kMaxYear = 9999;

int ExpandShortYear(int year, int length) {
  if (length >= 3) return year;
  return year <= 30 ? year + 2000 : year + 1900;
}

}  // namespace

CMonth::CMonth(int year, int month) { Set(year, month); }

CMonth CMonth::FromMonthIndex(std::uint16_t index) {
  CMonth m;
  if (index != 0) m.FromSerial(index);
  return m;
}

bool CMonth::Set(int year, int month) {
  if (year < 0 || year > kMaxYear || month < 1 || month > 12) return false;
  year_ = static_cast<std::uint16_t>(year);
  month_ = static_cast<std::uint8_t>(month);
  return true;
}

void CMonth::SetNull() {
  year_ = 0;
  month_ = 0;
}

bool CMonth::Parse(std::string_view text) {
  if (text.empty()) {
    SetNull();
    return true;
  }
  int v[2];
  int len[2];
  if (!SplitDigitGroups(text, GetDateFormatSettings().separator, 2, v, len)) return false;
  const bool yearFirst = GetDateFormatSettings().order == 2;
  const int y = yearFirst ? 0 : 1;
  return Set(ExpandShortYear(v[y], len[y]), v[1 - y]);
}

std::string CMonth::Format(bool fullYear) const {
  if (CMonth::IsNull()) return {};
  const DateFormatSettings& s = GetDateFormatSettings();
  char month[8];
  std::snprintf(month, sizeof month, s.monthLeadingZero ? "%02d" : "%d", month_);
  char year[8];
  if (s.fourDigitYear || fullYear)
    std::snprintf(year, sizeof year, "%d", year_);
  else
    std::snprintf(year, sizeof year, "%02d", year_ % 100);
  return s.order == 2 ? year + s.separator + month : month + s.separator + year;
}

int CMonth::ToSerial() const { return year_ * 12 + month_ - 1; }

bool CMonth::FromSerial(int n) {
  if (n < 0 || n / 12 > kMaxYear) {
    CMonth::SetNull();
    return false;
  }
  year_ = static_cast<std::uint16_t>(n / 12);
  month_ = static_cast<std::uint8_t>(n % 12 + 1);
  return true;
}

int CMonth::MonthsSince(const CMonth& other) const {
  return CMonth::ToSerial() - other.CMonth::ToSerial();
}

bool CMonth::AddMonths(int n) {
  if (CMonth::IsNull()) return false;
  const int serial = CMonth::ToSerial();
  CMonth moved;
  if (!moved.FromSerial(serial + n)) return false;
  year_ = moved.year_;
  month_ = moved.month_;
  return true;
}

CMonth CMonth::MinusMonths(int n) const {
  CMonth m(year_, month_);
  m.AddMonths(-n);
  return m;
}

CMonth CMonth::PostIncrement() {
  CMonth old(year_, month_);
  AddMonths(1);
  return old;
}

CMonth CMonth::PostDecrement() {
  CMonth old(year_, month_);
  AddMonths(-1);
  return old;
}

std::uint16_t MonthIndex::Set(int year, int month) {
  value = 0;
  if (year <= 0 || month < 1 || month > 12) return value;
  const int index = year * 12 + month - 1;
  if (index > 0xFFFF) return value;
  value = static_cast<std::uint16_t>(index);
  return value;
}

std::uint16_t MonthIndex::SetFromPackedDate(PackedDate packed) {
  return Set(PackedYear(packed), PackedMonth(packed));
}

std::uint16_t MonthIndexFromMonth(const CMonth& month) {
  if (month.IsNull()) return 0;
  MonthIndex index;
  return index.Set(month.year(), month.month());
}

CMonth MonthOfPackedDate(PackedDate packed) {
  return CMonth(PackedYear(packed), PackedMonth(packed));
}

int MonthIndexTo13(bool withMonth, int index) {
  return (index / 12) * 13 + (withMonth ? index % 12 + 1 : 0);
}
