#include "platform/win/profile.h"

#include <cstdint>

namespace platform::win {

int ProfileStringToInt(std::string_view text, int def) {
  if (text.empty()) return def;
  std::size_t pos = 0;
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) negative = text[pos++] == '-';
  std::uint32_t value = 0;
  for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos)
    value = value * 10 + static_cast<std::uint32_t>(text[pos] - '0');
  if (negative) value = 0u - value;
  return static_cast<int>(value);
}

}  // namespace platform::win
