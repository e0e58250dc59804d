#include "base/text/numbers.h"

#include <bit>
#include <charconv>
#include <climits>
#include <cstdio>

#include "base/amount/numberformat.h"

std::string FormatFixedDecimal(std::uint64_t value, int decimals) {
  std::string digits = std::to_string(value);
  if (decimals < 0) decimals = 0;
  const std::size_t d = static_cast<std::size_t>(decimals);
  if (digits.size() <= d) digits.insert(0, d + 1 - digits.size(), '0');
  const std::size_t point = digits.size() - d;
  return digits.substr(0, point) + GetDecimalSeparator() + digits.substr(point);
}

std::string FormatTwoDigits(int n) {
  if (n == 0) return {};
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

std::string FormatHex(long n) {
  if (n == 0) return {};
  char buf[16];
  std::snprintf(buf, sizeof buf, "%x", static_cast<unsigned>(static_cast<std::uint32_t>(n)));
  return buf;
}

bool ParseDigitsLong(std::string_view text, long* value) {
  long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    if (v > (LONG_MAX - (c - '0')) / 10) return false;
    v = v * 10 + (c - '0');
  }
  if (value) *value = v;
  return true;
}

int ParseMonthNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  int n = 0;
  const auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), n);
  if (ec != std::errc() || end == text.data() + i) return 0;
  return n >= 1 && n <= 13 ? n : 0;
}

int CountSetBits(std::uint32_t n) { return std::popcount(n); }

std::uint32_t MakeMonthMask(int from, int to) {
  if (from < 1) from = 1;
  if (to > 32) to = 32;
  if (to < from) return 0;
  const int count = to - from + 1;
  const std::uint32_t bits = count == 32 ? 0xFFFFFFFFu : (1u << count) - 1;
  return bits << (from - 1);
}
