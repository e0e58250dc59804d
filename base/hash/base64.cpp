#include "base/hash/base64.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool IsBase64Blank(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::string Base64Encode(const void* data, std::size_t length, bool lineBreaks) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  std::string out;
  out.reserve((length + 2) / 3 * 4 + (lineBreaks ? length / 57 * 2 : 0));
  for (std::size_t i = 0, group = 0; i < length; i += 3, ++group) {
    if (lineBreaks && group > 0 && group % 19 == 0) out += "\r\n";
    const std::size_t n = length - i < 3 ? length - i : 3;
    const unsigned v = unsigned{p[i]} << 16 | (n > 1 ? unsigned{p[i + 1]} << 8 : 0) |
                       (n > 2 ? unsigned{p[i + 2]} : 0);
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += n > 1 ? kAlphabet[(v >> 6) & 63] : '=';
    out += n > 2 ? kAlphabet[v & 63] : '=';
  }
  return out;
}

long Base64Decode(const char* text, std::size_t length, void* out) {
  unsigned char* o = static_cast<unsigned char*>(out);
  long written = 0;
  unsigned group = 0;
  int have = 0;
  int padding = 0;
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (IsBase64Blank(c)) continue;
    if (c == '=') {
      if (++padding > 2) return -1;
      continue;
    }
    const int v = Base64Value(c);
    if (v < 0 || padding > 0) return -1;
    group = group << 6 | static_cast<unsigned>(v);
    if (++have == 4) {
      o[written++] = static_cast<unsigned char>(group >> 16);
      o[written++] = static_cast<unsigned char>(group >> 8);
      o[written++] = static_cast<unsigned char>(group);
      group = 0;
      have = 0;
    }
  }
  if (have == 0) return padding == 0 ? written : -1;
  if (have + padding != 4 || have == 1) return -1;
  group <<= 6 * padding;
  o[written++] = static_cast<unsigned char>(group >> 16);
  if (have == 3) o[written++] = static_cast<unsigned char>(group >> 8);
  return written;
}
