#include "docgen/pdf/pdfsyntax.h"

#include <charconv>
#include <cmath>

#include "docgen/text/polish.h"

namespace quorin {

void AppendNumber(std::string& out, double value) {
  const double hundredths = std::round(value * 100.0);
  if (hundredths == 0.0) {
    out += '0';
    return;
  }
  // Below 10^10 the double nearest hundredths / 100 lies far within half a
  // hundredth of it, so printing it with two decimals gives the digits of the
  // whole hundredths: written by integer arithmetic, which is much cheaper.
  if (std::fabs(hundredths) < 1e12) {
    const long long signedCount = static_cast<long long>(hundredths);
    unsigned long long count =
        static_cast<unsigned long long>(signedCount < 0 ? -signedCount : signedCount);
    char buf[24];
    char* end = buf + sizeof buf;
    char* p = end;
    const unsigned cents = static_cast<unsigned>(count % 100);
    count /= 100;
    if (cents) {
      if (cents % 10) *--p = static_cast<char>('0' + cents % 10);
      *--p = static_cast<char>('0' + cents / 10);
      *--p = '.';
    }
    do {
      *--p = static_cast<char>('0' + count % 10);
      count /= 10;
    } while (count);
    if (signedCount < 0) *--p = '-';
    out.append(p, end);
    return;
  }
  const double rounded = hundredths / 100.0;
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, rounded, std::chars_format::fixed, 2);
  char* end = res.ptr;
  while (end[-1] == '0') --end;
  if (end[-1] == '.') --end;
  out.append(buf, end);
}

void AppendOperator(std::string& out, std::initializer_list<double> numbers, std::string_view op) {
  for (double n : numbers) {
    AppendNumber(out, n);
    out += ' ';
  }
  out += op;
  out += '\n';
}

void AppendLiteral(std::string& out, std::string_view bytes) {
  out += '(';
  for (char c : bytes) {
    switch (c) {
      case '(':
      case ')':
      case '\\':
        out += '\\';
        out += c;
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      default:
        out += c;
    }
  }
  out += ')';
}

void AppendHex(std::string& out, std::string_view bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  out += '<';
  for (char c : bytes) {
    unsigned char b = static_cast<unsigned char>(c);
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  out += '>';
}

std::string TextStringBytes(std::string_view utf8) {
  bool plain = true;
  for (char c : utf8) {
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) plain = false;
  }
  if (plain) return std::string(utf8);
  std::string out = "\xFE\xFF";
  for (char32_t ch : DecodeUtf8(utf8)) {
    if (ch >= 0x10000) {
      char32_t v = ch - 0x10000;
      char32_t hi = 0xD800 + (v >> 10), lo = 0xDC00 + (v & 0x3FF);
      out += static_cast<char>(hi >> 8);
      out += static_cast<char>(hi & 0xFF);
      out += static_cast<char>(lo >> 8);
      out += static_cast<char>(lo & 0xFF);
    } else {
      out += static_cast<char>(ch >> 8);
      out += static_cast<char>(ch & 0xFF);
    }
  }
  return out;
}

}  // namespace quorin
