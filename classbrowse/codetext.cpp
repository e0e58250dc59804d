#include "classbrowse/codetext.h"

#include <cstdio>

namespace classbrowse {

std::string NomexaCodeText(int k1, int k2, int k3, int k4) {
  char text[32];
  if (k1 == 255) {
    std::snprintf(text, sizeof text, "Sekcja %d", k2);
    return text;
  }
  if (k2 == 255) {
    std::snprintf(text, sizeof text, "Dział %d", k1);
    return text;
  }
  std::snprintf(text, sizeof text, "%02d%02d", k1, k2);
  std::string out = text;
  for (int k : {k3, k4}) {
    if (k == 255) continue;
    std::snprintf(text, sizeof text, " %02d", k);
    out += text;
  }
  return out;
}

std::string KlasoraCodeText(std::uint32_t value) {
  if (value >= 0xFFFF00u) return std::string(1, static_cast<char>('A' + (value & 0xFF)));
  char digits[16];
  if (value >= 10000000u)
    std::snprintf(digits, sizeof digits, "0%u", value - 10000000u);
  else
    std::snprintf(digits, sizeof digits, "%u", value);
  std::string out;
  for (std::size_t i = 0; digits[i]; ++i) {
    if (i >= 2 && i % 2 == 0) out += '.';
    out += digits[i];
  }
  return out;
}

}  // namespace classbrowse
