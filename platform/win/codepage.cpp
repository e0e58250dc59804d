#include "platform/win/codepage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "platform/win/utf8.h"

namespace platform::win {
namespace {

// Upper halves (0x80..0xFF) of the code pages; the lower halves are ASCII.
// 0xFFFF marks a byte the code page leaves undefined.
constexpr char16_t kUndef = 0xFFFF;

// clang-format off
constexpr std::array<char16_t, 128> kCp1250High = {
    // 0x80
    0x20AC, kUndef, 0x201A, kUndef, 0x201E, 0x2026, 0x2020, 0x2021,
    kUndef, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    // 0x90
    kUndef, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    kUndef, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    // 0xA0
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    // 0xB0
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    // 0xC0
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    // 0xD0
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    // 0xE0
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    // 0xF0
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

constexpr std::array<char16_t, 128> kIso88592High = {
    // 0x80, 0x90: the C1 control characters
    0x0080, 0x0081, 0x0082, 0x0083, 0x0084, 0x0085, 0x0086, 0x0087,
    0x0088, 0x0089, 0x008A, 0x008B, 0x008C, 0x008D, 0x008E, 0x008F,
    0x0090, 0x0091, 0x0092, 0x0093, 0x0094, 0x0095, 0x0096, 0x0097,
    0x0098, 0x0099, 0x009A, 0x009B, 0x009C, 0x009D, 0x009E, 0x009F,
    // 0xA0
    0x00A0, 0x0104, 0x02D8, 0x0141, 0x00A4, 0x013D, 0x015A, 0x00A7,
    0x00A8, 0x0160, 0x015E, 0x0164, 0x0179, 0x00AD, 0x017D, 0x017B,
    // 0xB0
    0x00B0, 0x0105, 0x02DB, 0x0142, 0x00B4, 0x013E, 0x015B, 0x02C7,
    0x00B8, 0x0161, 0x015F, 0x0165, 0x017A, 0x02DD, 0x017E, 0x017C,
    // 0xC0
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    // 0xD0
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    // 0xE0
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    // 0xF0
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};
// clang-format on

const std::array<char16_t, 128>& HighHalf(CodePage cp) {
  return cp == CodePage::Windows1250 ? kCp1250High : kIso88592High;
}

// Code point -> byte pairs of the upper half, sorted by code point.
using ReverseTable = std::array<std::pair<char16_t, unsigned char>, 128>;

constexpr ReverseTable BuildReverse(const std::array<char16_t, 128>& high) {
  ReverseTable table{};
  for (std::size_t i = 0; i < 128; ++i) table[i] = {high[i], static_cast<unsigned char>(0x80 + i)};
  std::sort(table.begin(), table.end());
  return table;
}

constexpr ReverseTable kCp1250Reverse = BuildReverse(kCp1250High);
constexpr ReverseTable kIso88592Reverse = BuildReverse(kIso88592High);

}  // namespace

char32_t ByteToUnicode(unsigned char byte, CodePage cp) {
  if (byte < 0x80) return byte;
  const char16_t ch = HighHalf(cp)[byte - 0x80];
  return ch == kUndef ? char32_t{0xFFFD} : char32_t{ch};
}

int UnicodeToByte(char32_t ch, CodePage cp) {
  if (ch < 0x80) return static_cast<int>(ch);
  if (ch >= kUndef) return -1;
  const ReverseTable& table = cp == CodePage::Windows1250 ? kCp1250Reverse : kIso88592Reverse;
  const auto it = std::lower_bound(
      table.begin(), table.end(), std::pair<char16_t, unsigned char>{static_cast<char16_t>(ch), 0});
  if (it == table.end() || it->first != ch) return -1;
  return it->second;
}

std::string ToUtf8(std::string_view bytes, CodePage cp) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out.push_back(c);
      continue;
    }
    const char32_t ch = ByteToUnicode(byte, cp);
    if (ch == 0xFFFD)
      out.push_back('?');
    else
      AppendUtf8(out, ch);
  }
  return out;
}

std::string FromUtf8(std::string_view utf8, CodePage cp) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[pos]);
    if (lead < 0x80) {
      out.push_back(static_cast<char>(lead));
      ++pos;
      continue;
    }
    const char32_t ch = DecodeUtf8(utf8, pos);
    const int byte = ch == kInvalidUtf8 ? -1 : UnicodeToByte(ch, cp);
    out.push_back(byte < 0 ? '?' : static_cast<char>(byte));
  }
  return out;
}

bool IsValidUtf8(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++pos;
      continue;
    }
    if (DecodeUtf8(text, pos) == kInvalidUtf8) return false;
  }
  return true;
}

std::string Utf8OrWindows1250(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return std::string(bytes);
  return ToUtf8(bytes, CodePage::Windows1250);
}

}  // namespace platform::win
