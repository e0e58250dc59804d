#include "vatregisters/routines/printroutines.h"

#include "platform/win/collate.h"

std::string FormatBookAmount(CAmount amount, bool blank) {
  if (amount.IsZero()) return blank ? std::string() : std::string("----");
  return amount.FormatEx(true, 2, true, false, false);
}

int CompareTextNoCase(std::string_view a, std::string_view b) {
  return platform::win::ComparePolish(a, b, true);
}

namespace {

bool IsCodeSeparator(char c) { return c == ' ' || c == ',' || c == ';' || c == '.'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsCodeAt(std::string_view text, std::size_t i) {
  if (i + 6 > text.size()) return false;
  for (std::size_t k : {0u, 1u, 3u, 4u, 5u})
    if (!IsDigit(text[i + k])) return false;
  return text[i + 2] == '-' && (i + 6 == text.size() || IsCodeSeparator(text[i + 6]));
}

}  // namespace

std::string StripPostalCode(std::string_view text) {
  for (std::size_t i = 0; i + 6 <= text.size(); ++i) {
    if (i > 0 && !IsCodeSeparator(text[i - 1])) continue;
    if (!IsCodeAt(text, i)) continue;
    const std::size_t end = std::min(text.size(), i + 7);
    return std::string(text.substr(0, i)) + std::string(text.substr(end));
  }
  return std::string(text);
}

int RyczaltColumnOrder7(int index) {
  static constexpr int kOrder[7] = {0, 1, 4, 5, 6, 3, 2};
  return index >= 0 && index < 7 ? kOrder[index] : -1;
}

int RyczaltColumnOrder9(int index) {
  static constexpr int kOrder[9] = {0, 1, 6, 7, 8, 5, 3, 2, 4};
  return index >= 0 && index < 9 ? kOrder[index] : -1;
}

bool PairKeyDiffers(const PairKey& a, const PairKey& b) { return a != b; }
bool TripleKeyDiffers(const TripleKey& a, const TripleKey& b) { return a != b; }
bool PairKeyLess(const PairKey& a, const PairKey& b) { return a < b; }

bool AmountTriple::Compare(const AmountTriple& a, const AmountTriple& b) { return a.key < b.key; }
