#include "docgen/text/win1250.h"

#include <algorithm>
#include <array>
#include <utility>

#include "docgen/pdf/fontmetrics.h"

namespace quorin {
namespace {

using Reverse = std::array<std::pair<char32_t, unsigned char>, 128>;

const Reverse& ReverseTable() {
  static const Reverse table = [] {
    Reverse t{};
    for (int c = 128; c < 256; ++c) {
      char16_t u = kWin1250Glyphs[c].unicode;
      t[c - 128] = {u ? u : 0x110000 + c, static_cast<unsigned char>(c)};
    }
    std::sort(t.begin(), t.end());
    return t;
  }();
  return table;
}

int ByteOf(char32_t ch) {
  if (ch < 0x80) return static_cast<int>(ch);
  const Reverse& t = ReverseTable();
  auto it = std::lower_bound(t.begin(), t.end(), std::make_pair(ch, static_cast<unsigned char>(0)));
  if (it != t.end() && it->first == ch) return it->second;
  return -1;
}

void AppendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

// Decodes one character at i (advancing i); U+FFFD for a malformed sequence.
char32_t NextChar(std::string_view s, std::size_t& i) {
  unsigned char b = static_cast<unsigned char>(s[i++]);
  if (b < 0x80) return b;
  int extra = b >= 0xF0 && b < 0xF5 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 && b < 0xE0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  char32_t ch = b & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
    ch = (ch << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  static const char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  if (ch < kMin[extra] || ch > 0x10FFFF || (ch >= 0xD800 && ch < 0xE000)) return 0xFFFD;
  return ch;
}

}  // namespace

std::string ToWin1250(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    unsigned char b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    int code = ByteOf(NextChar(utf8, i));
    out += code < 0 ? '?' : static_cast<char>(code);
  }
  return out;
}

std::string FromWin1250(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (char c : bytes) {
    unsigned char b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out += c;
    } else {
      char16_t u = kWin1250Glyphs[b].unicode;
      AppendUtf8(out, u ? u : U'?');
    }
  }
  return out;
}

std::u32string DecodeUtf8(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) out += NextChar(utf8, i);
  return out;
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t ch : text) AppendUtf8(out, ch);
  return out;
}

}  // namespace quorin
