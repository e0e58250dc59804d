#include "platform/win/wholenumber.h"

namespace platform::win {

WholeNumber ReadWholeNumber(std::string_view text, std::int64_t min, std::int64_t max, std::int64_t& out) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  if (text.empty()) return WholeNumber::kEmpty;
  std::size_t i = 0;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  if (i == text.size()) return WholeNumber::kNotNumber;
  constexpr unsigned __int128 kMost = static_cast<unsigned __int128>(INT64_MAX) + 1;
  unsigned __int128 magnitude = 0;
  bool tooLarge = false;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return WholeNumber::kNotNumber;
    if (!tooLarge) {
      magnitude = magnitude * 10 + static_cast<unsigned>(text[i] - '0');
      if (magnitude > kMost) tooLarge = true;
    }
  }
  if (tooLarge || (!negative && magnitude == kMost)) return WholeNumber::kOutOfRange;
  const std::int64_t value = negative ? (magnitude == kMost ? INT64_MIN : -static_cast<std::int64_t>(magnitude))
                                      : static_cast<std::int64_t>(magnitude);
  if (value < min || value > max) return WholeNumber::kOutOfRange;
  out = value;
  return WholeNumber::kRead;
}

}  // namespace platform::win
