#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::win {

// Returned by DecodeUtf8 for a byte that does not start a well-formed sequence.
inline constexpr char32_t kInvalidUtf8 = 0xFFFFFFFF;

// Decodes the code point at pos and moves pos past it. A malformed, overlong,
// surrogate or cut-off sequence gives kInvalidUtf8 and moves pos by one byte.
inline char32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = at(pos);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  std::size_t len;
  char32_t ch;
  char32_t min;
  if (lead >= 0xC2 && lead <= 0xDF) {
    len = 2, ch = lead & 0x1F, min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    len = 3, ch = lead & 0x0F, min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    len = 4, ch = lead & 0x07, min = 0x10000;
  } else {
    ++pos;
    return kInvalidUtf8;
  }
  if (text.size() - pos < len) {
    ++pos;
    return kInvalidUtf8;
  }
  for (std::size_t i = 1; i < len; ++i) {
    const unsigned char c = at(pos + i);
    if ((c & 0xC0) != 0x80) {
      ++pos;
      return kInvalidUtf8;
    }
    ch = (ch << 6) | (c & 0x3F);
  }
  if (ch < min || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) {
    ++pos;
    return kInvalidUtf8;
  }
  pos += len;
  return ch;
}

inline void AppendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out.push_back(static_cast<char>(ch));
  } else if (ch < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  } else if (ch < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (ch >> 18)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  }
}

// Number of code points; each malformed byte counts as one.
inline std::size_t Utf8Length(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t pos = 0; pos < text.size(); ++n) DecodeUtf8(text, pos);
  return n;
}

// The first maxChars code points of the text.
inline std::string_view Utf8Prefix(std::string_view text, std::size_t maxChars) {
  std::size_t pos = 0;
  for (std::size_t n = 0; n < maxChars && pos < text.size(); ++n) DecodeUtf8(text, pos);
  return text.substr(0, pos);
}

}  // namespace platform::win
