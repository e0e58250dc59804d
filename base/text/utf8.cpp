#include "base/text/utf8.h"

#include "platform/win/codepage.h"
#include "platform/win/utf8.h"

std::u32string ToCodePoints(std::string_view text) {
  // The plain ASCII beginning, most often the whole text, at once.
  std::size_t pos = 0;
  while (pos < text.size() && static_cast<unsigned char>(text[pos]) < 0x80) ++pos;
  std::u32string out(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(pos));
  if (pos == text.size()) return out;
  out.reserve(text.size());
  while (pos < text.size()) {
    const char32_t ch = platform::win::DecodeUtf8(text, pos);
    out.push_back(ch == platform::win::kInvalidUtf8 ? U'\uFFFD' : ch);
  }
  return out;
}

std::string FromCodePoint(char32_t ch) {
  std::string out;
  platform::win::AppendUtf8(out, ch);
  return out;
}

std::string FromCodePoints(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t ch : text) platform::win::AppendUtf8(out, ch);
  return out;
}

std::string CutToChars(std::string_view text, std::size_t chars) {
  // Every character takes a byte at least.
  if (text.size() <= chars) return std::string(text);
  const std::u32string points = ToCodePoints(text);
  if (points.size() <= chars) return std::string(text);
  return FromCodePoints(std::u32string_view(points).substr(0, chars));
}

std::string_view Utf8PrefixBytes(std::string_view text, std::size_t maxBytes) {
  std::size_t end = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t next = pos;
    platform::win::DecodeUtf8(text, next);
    if (next > maxBytes) break;
    end = pos = next;
  }
  return text.substr(0, end);
}

std::string_view Utf8FirstChar(std::string_view text) { return platform::win::Utf8Prefix(text, 1); }

bool IsLetterPl(char32_t ch) {
  if (ch < 0x80) return (ch >= U'A' && ch <= U'Z') || (ch >= U'a' && ch <= U'z');
  const int b = platform::win::UnicodeToByte(ch, platform::win::CodePage::Windows1250);
  if (b < 0x80) return false;
  switch (b) {
    // Š Ś Ť Ž Ź š ś ť ž ź Ł Ą Ş Ż ł µ ą ş Ľ ľ ż
    case 0x8A:
    case 0x8C:
    case 0x8D:
    case 0x8E:
    case 0x8F:
    case 0x9A:
    case 0x9C:
    case 0x9D:
    case 0x9E:
    case 0x9F:
    case 0xA3:
    case 0xA5:
    case 0xAA:
    case 0xAF:
    case 0xB3:
    case 0xB5:
    case 0xB9:
    case 0xBA:
    case 0xBC:
    case 0xBE:
    case 0xBF:
      return true;
    default:
      // The accented capitals and small letters, without × and ÷.
      return b >= 0xC0 && b != 0xD7 && b != 0xF7 && b != 0xFF;
  }
}
