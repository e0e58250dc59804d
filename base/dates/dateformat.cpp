#include "base/dates/dateformat.h"

#include <cctype>

#include "platform/win/regional.h"
#include "platform/win/utf8.h"

namespace {

DateFormatSettings& Settings() {
  static DateFormatSettings settings;
  return settings;
}

}  // namespace

const DateFormatSettings& GetDateFormatSettings() { return Settings(); }

void SetDateFormatSettings(const DateFormatSettings& settings) { Settings() = settings; }

void LoadDateFormatSettings() {
  DateFormatSettings& s = Settings();
  const std::string sep = platform::win::GetProfileString("intl", "sDate", "");
  if (!sep.empty()) s.separator = std::string(platform::win::Utf8Prefix(sep, 1));
  s.order = platform::win::GetProfileInt("intl", "iDate", 2);
  // An order Windows does not know reads as the one used when nothing is set.
  if (s.order < 0 || s.order > 2) s.order = 2;
  std::string pattern(
      platform::win::Utf8Prefix(platform::win::GetProfileString("intl", "sShortDate", ""), 19));
  for (char& c : pattern) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  s.fourDigitYear = CountRunOfChar(pattern, 'Y') != 2;
  s.dayLeadingZero = CountRunOfChar(pattern, 'D') != 1;
  s.monthLeadingZero = CountRunOfChar(pattern, 'M') != 1;
}

std::string GetDateInputMask() {
  const DateFormatSettings& s = Settings();
  const std::string year = s.fourDigitYear ? "rrrr" : "rr";
  const std::string month = s.monthLeadingZero ? "mm" : "m";
  return s.order == 2 ? year + s.separator + month : month + s.separator + year;
}

int CountRunOfChar(std::string_view text, char letter) {
  const std::size_t start = text.find(letter);
  if (start == std::string_view::npos) return 0;
  std::size_t end = start;
  while (end < text.size() && text[end] == letter) ++end;
  return static_cast<int>(end - start);
}

bool SplitDigitGroups(std::string_view text, std::string_view separator, int count, int* values,
                      int* lengths) {
  if (separator.empty()) return false;
  std::size_t pos = 0;
  for (int g = 0; g < count; ++g) {
    if (g > 0) {
      if (text.substr(pos, separator.size()) != separator) return false;
      pos += separator.size();
    }
    const std::size_t start = pos;
    int value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
      if (pos - start == 9) return false;
      value = value * 10 + (text[pos] - '0');
      ++pos;
    }
    if (pos == start) return false;
    values[g] = value;
    lengths[g] = static_cast<int>(pos - start);
  }
  return pos == text.size();
}
