#include "formeditor/document/identifier.h"

namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string CheckIdentifierText(std::string_view id) {
  if (id.empty()) return "Należy podać identyfikator pola";
  if (!IsAsciiLetter(id[0])) return "Pierwszy znak identyfikatora musi być literą";
  for (std::size_t i = 1; i < id.size(); ++i) {
    const char c = id[i];
    if (c == '.') {
      const std::string_view rest = id.substr(i + 1);
      bool number = !rest.empty() && rest[0] >= '1' && rest[0] <= '9';
      for (char d : rest) number = number && IsDigit(d);
      if (!number) return "W identyfikatorze po kropce może być tylko numer podpola";
      return {};
    }
    if (!IsAsciiLetter(c) && !IsDigit(c) && c != '_')
      return "Identyfikator musi się składać wyłącznie z liter, cyfr lub znaków podkreślenia";
  }
  return {};
}
