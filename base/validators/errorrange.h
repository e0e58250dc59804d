#pragma once

#include <cstdint>

// The characters an entry field selects to show where an identifier is wrong:
// the low 16 bits the index of the first character, the high 16 bits the index
// after the last one (0xFFFF: to the end of the text); -1 selects nothing.
using ErrorRange = std::int32_t;

inline constexpr int kRangeToEnd = 0xFFFF;
inline constexpr ErrorRange kNoErrorRange = -1;
inline constexpr ErrorRange kWholeTextRange = static_cast<ErrorRange>(0xFFFF0000u);

constexpr ErrorRange MakeErrorRange(int first, int after) {
  return static_cast<ErrorRange>((static_cast<std::uint32_t>(after) & 0xFFFF) << 16 |
                                 (static_cast<std::uint32_t>(first) & 0xFFFF));
}
constexpr int ErrorRangeFirst(ErrorRange r) { return static_cast<int>(r & 0xFFFF); }
constexpr int ErrorRangeAfter(ErrorRange r) {
  return static_cast<int>((static_cast<std::uint32_t>(r) >> 16) & 0xFFFF);
}
