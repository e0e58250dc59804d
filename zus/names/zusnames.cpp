#include "zus/names/zusnames.h"

#include "base/text/utf8.h"
#include "platform/win/collate.h"

namespace {

constexpr std::size_t kMaxChars = 31;

std::size_t Chars(std::string_view text) { return ToCodePoints(text).size(); }

// The byte offset of the second character (the marks and the blank count only
// from there).
std::size_t SecondCharOffset(std::string_view text) { return Utf8FirstChar(text).size(); }

std::string TrimBlanksCommasSemicolons(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" ,;");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" ,;") - first + 1);
}

}  // namespace

std::string MakeZusShortName(std::string_view name) {
  std::string s = platform::win::ToUpperPl(name);
  if (Chars(s) <= kMaxChars) return s;
  for (const std::string_view mark : {"S.C.", "SP. J.", "SP.J.", "SP. P.", "SP.P."}) {
    const std::size_t at = s.find(mark, SecondCharOffset(s));
    if (at != std::string::npos) {
      s.resize(at + mark.size());
      break;
    }
  }
  if (Chars(s) > kMaxChars) {
    s = CutToChars(s, kMaxChars);
    const std::size_t blank = s.rfind(' ');
    if (blank != std::string::npos && blank >= SecondCharOffset(s)) s.resize(blank);
  }
  return TrimBlanksCommasSemicolons(s);
}

std::string MakeZusPersonName(std::string_view firstName, std::string_view surname) {
  std::string s = std::string(firstName) + " " + std::string(surname);
  if (Chars(s) > kMaxChars) {
    s = firstName.empty() ? std::string(surname)
                          : std::string(Utf8FirstChar(firstName)) + ". " + std::string(surname);
    if (Chars(s) > kMaxChars) s = std::string(surname);
  }
  return platform::win::ToUpperPl(s);
}
