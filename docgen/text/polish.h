#pragma once

#include <string>
#include <string_view>

#include "platform/win/codepage.h"
#include "platform/win/utf8.h"

// Text at the library's borders: UTF-8 inside the program, Windows-1250 in PDF
// strings and form files.
namespace quorin {

inline std::string ToWin1250(std::string_view utf8) {
  return platform::win::FromUtf8(utf8, platform::win::CodePage::Windows1250);
}

inline std::string FromWin1250(std::string_view bytes) {
  return platform::win::ToUtf8(bytes, platform::win::CodePage::Windows1250);
}

// Code points; a malformed byte becomes U+FFFD.
inline std::u32string DecodeUtf8(std::string_view utf8) {
  std::u32string out;
  for (std::size_t pos = 0; pos < utf8.size();) {
    char32_t ch = platform::win::DecodeUtf8(utf8, pos);
    out += ch == platform::win::kInvalidUtf8 ? U'\xFFFD' : ch;
  }
  return out;
}

inline std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  for (char32_t ch : text) platform::win::AppendUtf8(out, ch);
  return out;
}

}  // namespace quorin
