#include "base/scrambler/scrambler.h"

#include "platform/win/codepage.h"

namespace {

// Fixed for the life of the stored data: changing any of them makes every
// stored password and token unreadable.
constexpr std::uint16_t kKeyMultiplier = 0x6F35;
constexpr std::uint16_t kKeyAddend = 0x2B7F;
constexpr std::uint16_t kScrambleOffset = 0x5A3C;
constexpr std::uint16_t kUnscrambleOffset = 0x1D87;
constexpr std::string_view kEmptyPlaceholder = "#brak";

struct BitPair {
  int a, b;
};
// Each table pairs off all sixteen bit positions, differently.
constexpr BitPair kPairsFirst[8] = {{0, 9},  {1, 14}, {2, 5},  {3, 12},
                                    {4, 11}, {6, 15}, {7, 10}, {8, 13}};
constexpr BitPair kPairsSecond[8] = {{0, 6},  {1, 11}, {2, 13}, {3, 8},
                                     {4, 15}, {5, 10}, {7, 12}, {9, 14}};

constexpr char kHexDigits[] = "0123456789ABCDEF";

std::uint16_t NextKey(std::uint16_t key) {
  return static_cast<std::uint16_t>(key * kKeyMultiplier + kKeyAddend);
}

std::uint16_t SwapPairs(std::uint16_t v, const BitPair (&pairs)[8]) {
  for (const BitPair& p : pairs) {
    const int x = (v >> p.a) & 1;
    const int y = (v >> p.b) & 1;
    if (x != y) v = static_cast<std::uint16_t>(v ^ (1u << p.a) ^ (1u << p.b));
  }
  return v;
}

int UpperHexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string ScrambleString(std::uint32_t seed, std::string_view text) {
  std::uint16_t key = static_cast<std::uint16_t>((seed & 0xFFFF) + kScrambleOffset);
  const std::string bytes =
      text.empty() ? std::string(kEmptyPlaceholder)
                   : platform::win::FromUtf8(text, platform::win::CodePage::Windows1250);
  std::string out;
  out += kHexDigits[(text.empty() ? key : ~key) & 0xF];
  for (char ch : bytes) {
    key = NextKey(key);
    const unsigned v = (static_cast<unsigned char>(ch) ^ key) & 0xFF;
    out += kHexDigits[v >> 4];
    out += kHexDigits[v & 0xF];
  }
  return out;
}

std::string UnscrambleString(std::string_view text, std::uint32_t seed, bool toStored) {
  if (text.size() % 4 != 0) return std::string(text);
  for (char c : text)
    if (UpperHexValue(c) < 0) return std::string(text);
  std::uint16_t key = static_cast<std::uint16_t>(seed + (seed >> 16) + kUnscrambleOffset);
  const auto& before = toStored ? kPairsFirst : kPairsSecond;
  const auto& after = toStored ? kPairsSecond : kPairsFirst;
  std::string out;
  for (std::size_t i = 0; i < text.size(); i += 4) {
    std::uint16_t v = 0;
    for (std::size_t k = 0; k < 4; ++k)
      v = static_cast<std::uint16_t>(v << 4 | UpperHexValue(text[i + k]));
    v = SwapPairs(static_cast<std::uint16_t>(SwapPairs(v, before) ^ key), after);
    for (int shift = 12; shift >= 0; shift -= 4) out += kHexDigits[(v >> shift) & 0xF];
    key = NextKey(key);
  }
  return out;
}
