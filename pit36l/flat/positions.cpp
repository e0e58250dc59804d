#include "pit36l/flat/positions.h"

#include <cstdlib>

namespace flat {

std::string PosName(int n, std::string_view suffix) {
  std::string name = "P_" + std::to_string(n);
  name.append(suffix);
  return name;
}

PositionTexts::PositionTexts(const XmlElemRef& from, int limit) {
  for (XmlElemRef c = from.FirstChild(); c; c = c.NextSibling()) {
    const std::string name = c.GetName();
    if (name.rfind("P_", 0) != 0 || name.size() == 2) continue;
    const std::string rest = name.substr(2);
    if (rest.find_first_not_of("0123456789") == std::string::npos) {
      // Numbers beyond the form are ignored.
      if (rest.size() > 4) continue;
      const int n = std::atoi(rest.c_str());
      if (n < limit) numbered_[n] = c.GetText();
    } else {
      lettered_[rest] = c.GetText();
    }
  }
}

std::string PositionTexts::Text(int n) const {
  const auto it = numbered_.find(n);
  return it == numbered_.end() ? std::string() : it->second;
}

std::string PositionTexts::Lettered(const std::string& key) const {
  const auto it = lettered_.find(key);
  return it == lettered_.end() ? std::string() : it->second;
}

CAmount PositionTexts::Amount(int n) const {
  CAmount a;
  if (!ParseDecimalAmount(Text(n), a)) a = CAmount();
  return a;
}

}  // namespace flat
