#include "employertax/pit11/storedxml.h"

#include <cstdlib>

std::map<int, std::string> ReadPositionTexts(const XmlElemRef& positions, std::size_t maxDigits, int maxPosition) {
  std::map<int, std::string> texts;
  for (XmlElemRef p = positions.FirstChild(); p; p = p.NextSibling()) {
    const std::string name = p.GetName();
    if (name.size() < 3 || name.compare(0, 2, "P_") != 0 ||
        name.find_first_not_of("0123456789", 2) != std::string::npos || (maxDigits && name.size() > 2 + maxDigits))
      continue;
    const int n = std::atoi(name.c_str() + 2);
    if (n <= maxPosition) texts[n] = p.GetText();
  }
  return texts;
}

std::string UnsupportedEditionText(const std::string& symbol, const std::string& variant,
                                   const std::string& schema) {
  return "Ta wersja programu nie obsługuje " + symbol + "(" + variant + ")" +
         (schema.empty() ? std::string() : " v" + schema);
}
