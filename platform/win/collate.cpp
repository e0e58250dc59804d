#include "platform/win/collate.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/win/utf8.h"

namespace platform::win {
namespace {

// Lower case of a code point: ASCII, Latin-1, Latin Extended-A, basic Greek
// and Cyrillic; anything else is its own lower case.
constexpr char32_t LowerOf(char32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  if (c == 0x130) return U'i';
  if (c == 0x178) return 0xFF;
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c | 1;
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c + 1 : c;
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}

constexpr char32_t UpperOf(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  if (c == 0xFF) return 0x178;
  if (c == 0x131) return U'I';
  if ((c >= 0x101 && c <= 0x137) || (c >= 0x14B && c <= 0x177)) return (c & 1) ? c - 1 : c;
  if ((c >= 0x13A && c <= 0x148) || (c >= 0x17A && c <= 0x17E)) return (c & 1) ? c : c - 1;
  if (c == 0x3C2) return 0x3A3;
  if (c >= 0x3B1 && c <= 0x3CB) return c - 32;
  if (c >= 0x430 && c <= 0x44F) return c - 32;
  if (c >= 0x450 && c <= 0x45F) return c - 80;
  return c;
}

// Letters in alphabetical order (lower case): the Polish alphabet, each other
// Latin letter with a diacritic right after its base letter (so before the
// Polish letter that follows the base, as á before ą).
constexpr std::u32string_view kLetterOrder =
    U"aàáâãäåæāă"
    U"ą"
    U"b"
    U"cçĉċč"
    U"ć"
    U"dďđð"
    U"eèéêëēĕėě"
    U"ę"
    U"f"
    U"gĝğġģ"
    U"hĥħ"
    U"iìíîïĩīĭįıĳ"
    U"jĵ"
    U"kķĸ"
    U"lĺļľŀ"
    U"ł"
    U"m"
    U"nñņňŉŋ"
    U"ń"
    U"oòôõöøōŏőœ"
    U"ó"
    U"p"
    U"q"
    U"rŕŗř"
    U"sßŝşšſ"
    U"ś"
    U"tţťŧ"
    U"uùúûüũūŭůűų"
    U"v"
    U"wŵ"
    U"x"
    U"yýÿŷ"
    U"zž"
    U"ź"
    U"ż"
    U"þ";

// Primary weights: other characters by (lower-case) code point, then digits,
// then letters. Every weight is below 2^24 - 2^16 (see the sort key).
constexpr std::uint32_t kDigitBase = 0x110001;
constexpr std::uint32_t kLetterBase = kDigitBase + 10;
constexpr char32_t kTableSize = 0x180;

constexpr std::uint32_t ComputePrimary(char32_t c) {
  const char32_t lower = LowerOf(c);
  if (lower >= U'0' && lower <= U'9') return kDigitBase + (lower - U'0');
  if (lower < kTableSize) {
    const auto slot = kLetterOrder.find(lower);
    if (slot != std::u32string_view::npos) return kLetterBase + static_cast<std::uint32_t>(slot);
  }
  return lower + 1;
}

struct CharWeight {
  std::uint32_t primary;
  bool upper;
};

constexpr std::array<CharWeight, kTableSize> BuildWeights() {
  std::array<CharWeight, kTableSize> table{};
  for (char32_t c = 0; c < kTableSize; ++c) table[c] = {ComputePrimary(c), LowerOf(c) != c};
  return table;
}

constexpr std::array<CharWeight, kTableSize> kWeights = BuildWeights();

// A byte that is not well-formed UTF-8 sorts among the other characters, by
// its value, apart from every real code point (the surrogates never decode).
constexpr std::uint32_t kInvalidByteBase = 0xDC00 + 1;

inline CharWeight WeightOf(char32_t c) {
  if (c < kTableSize) return kWeights[c];
  const char32_t lower = LowerOf(c);
  return {lower + 1, lower != c};
}

// The weight of the character at pos, moving pos past it.
inline CharWeight NextWeight(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) {
    ++pos;
    return kWeights[lead];
  }
  const std::size_t start = pos;
  const char32_t c = DecodeUtf8(text, pos);
  if (c == kInvalidUtf8) return {kInvalidByteBase + static_cast<unsigned char>(text[start]), false};
  return WeightOf(c);
}

std::string MapCase(std::string_view text, char32_t (*map)(char32_t)) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    const char32_t c = DecodeUtf8(text, pos);
    if (c == kInvalidUtf8)
      out.push_back(text[start]);
    else
      AppendUtf8(out, map(c));
  }
  return out;
}

}  // namespace

int ComparePolish(std::string_view a, std::string_view b, bool ignoreCase) {
  std::size_t i = 0, j = 0;
  int caseDiff = 0;
  while (i < a.size() && j < b.size()) {
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[j]);
    if (ca == cb && ca < 0x80) {
      ++i, ++j;
      continue;
    }
    const CharWeight wa = NextWeight(a, i);
    const CharWeight wb = NextWeight(b, j);
    if (wa.primary != wb.primary) return wa.primary < wb.primary ? -1 : 1;
    if (caseDiff == 0 && wa.upper != wb.upper) caseDiff = wa.upper ? 1 : -1;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  if (ignoreCase) return 0;
  if (caseDiff != 0) return caseDiff;
  // Same letters, same case: only the byte forms can still differ.
  const int bytes = std::memcmp(a.data(), b.data(), a.size() < b.size() ? a.size() : b.size());
  if (bytes != 0) return bytes < 0 ? -1 : 1;
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

std::string PolishSortKey(std::string_view text, bool ignoreCase) {
  std::string key;
  key.reserve(text.size() * (ignoreCase ? 3 : 5) + 2);
  std::string cases;
  // Three bytes per character, each weight lifted by 2^16 so that its first
  // byte is never 0, the terminator that makes a shorter text sort first.
  std::size_t pos = 0;
  while (pos < text.size()) {
    const CharWeight w = NextWeight(text, pos);
    const std::uint32_t lifted = w.primary + 0x10000;
    key.push_back(static_cast<char>(lifted >> 16));
    key.push_back(static_cast<char>((lifted >> 8) & 0xFF));
    key.push_back(static_cast<char>(lifted & 0xFF));
    if (!ignoreCase) cases.push_back(w.upper ? '\2' : '\1');
  }
  key.push_back('\0');
  if (!ignoreCase) {
    key += cases;
    key.push_back('\0');
    key.append(text);
  }
  return key;
}

std::string ToUpperPl(std::string_view text) { return MapCase(text, UpperOf); }

std::string ToLowerPl(std::string_view text) { return MapCase(text, LowerOf); }

bool EqualsNoCasePl(std::string_view a, std::string_view b) {
  return ComparePolish(a, b, true) == 0;
}

}  // namespace platform::win
