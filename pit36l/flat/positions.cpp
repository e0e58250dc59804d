/*
 * Sorts the "P_" children of a stored part into two maps, by number or by the rest of the name,
 * and looks them up again. An absent position gives an empty text, which the amount and
 * whole-number readers hand to the shared values together with the position's name.
 */
#include "pit36l/flat/positions.h"

#include <cstdlib>

namespace flat {

std::string PosName(int n, std::string_view suffix) {
  std::string name = "P_" + std::to_string(n);
  name.append(suffix);
  return name;
}

PositionTexts::PositionTexts(const XmlElemRef& from, int limit, StoredValues& values)
    : values_(&values) {
  for (XmlElemRef c = from.FirstChild(); c; c = c.NextSibling()) {
    const std::string name = c.GetName();
    // The prefix must stand at the start, and a bare "P_" names no position.
    if (name.rfind("P_", 0) != 0 || name.size() == 2) continue;
    const std::string rest = name.substr(2);
    if (rest.find_first_not_of("0123456789") == std::string::npos) {
      // Numbers beyond the form are ignored.
      if (rest.size() > 4) continue;
      // At most four digits get here, so atoi cannot overflow; "P_012" and "P_12" share a key, and
      // the later one wins.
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

CAmount PositionTexts::Amount(int n) const { return values_->Amount(PosName(n), Text(n)); }

int PositionTexts::Whole(int n, int min, int max) const {
  return values_->Integer(PosName(n), Text(n), min, max);
}

int PositionTexts::WholeLettered(const std::string& key, int min, int max) const {
  return values_->Integer("P_" + key, Lettered(key), min, max);
}

}  // namespace flat
