#include "base/xml/xmldate.h"

#include "base/dates/calendar.h"

bool IsValidXmlDate(int year, int month, int day) {
  return year >= 1001 && year <= 2200 && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInMonth(year, month);
}

std::string FormatXmlDate(PackedDate date) {
  const int y = PackedYear(date), m = PackedMonth(date), d = PackedDay(date);
  if (!IsValidXmlDate(y, m, d)) return {};
  // Four-digit years only (checked above); files write dates by the
  // hundred thousand, so without printf.
  char text[10];
  auto two = [&text](int at, int v) {
    text[at] = static_cast<char>('0' + v / 10);
    text[at + 1] = static_cast<char>('0' + v % 10);
  };
  two(0, y / 100);
  two(2, y % 100);
  text[4] = '-';
  two(5, m);
  text[7] = '-';
  two(8, d);
  return std::string(text, sizeof text);
}

int ScanThreeInts(std::string_view text, char sep, int (&out)[3]) {
  std::size_t at = 0;
  for (int n = 0; n < 3; ++n) {
    if (n > 0) {
      if (at >= text.size() || text[at] != sep) return n;
      ++at;
    }
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    if (at >= text.size() || text[at] < '0' || text[at] > '9') return n;
    long long value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
      if (value < 100000000000LL) value = value * 10 + (text[at] - '0');  // stays out of range
      ++at;
    }
    if (negative) value = -value;
    out[n] = value > 2147483647LL    ? 2147483647
             : value < -2147483647LL ? -2147483647
                                     : static_cast<int>(value);
  }
  return 3;
}

PackedDate ParseXmlDate(std::string_view text) {
  int v[3] = {0, 0, 0};
  if (ScanThreeInts(text, '-', v) != 3 || !IsValidXmlDate(v[0], v[1], v[2])) return 0;
  return MakePackedDate(v[0], v[1], v[2]);
}
