#pragma once

#include <map>
#include <string>
#include <string_view>

#include "base/amount/amount.h"
#include "base/xml/xmlelemref.h"

// The running position counter of the positions element: every position of
// the form's fixed order advances it, written or not; the writer checks
// where it ends.
namespace pit36 {

inline std::string PositionName(int n, std::string_view suffix = {}) {
  std::string name = "P_" + std::to_string(n);
  name.append(suffix);
  return name;
}

// The positions of a document whose names carry a suffix (60_1, 199_2,
// 525A ...), by the name without "P_".
inline std::map<std::string, std::string> SuffixedPositions(const XmlElemRef& document) {
  std::map<std::string, std::string> named;
  for (XmlElemRef c = document.GetChild("PozycjeSzczegolowe").FirstChild(); c; c = c.NextSibling()) {
    const std::string name = c.GetName();
    if (name.rfind("P_", 0) == 0 && name.find_first_not_of("0123456789", 2) != std::string::npos)
      named[name.substr(2)] = c.GetText();
  }
  return named;
}

class Numbered {
 public:
  Numbered(XmlElemRef& into, int first) : into_(into), n(first) {}
  XmlElemRef& into_;
  int n;

  void Skip(int count = 1) { n += count; }
  void Amount(CAmount a, int decimals = 2, bool forced = false) {
    into_.AddChildAmount(PositionName(n++), a, decimals, forced);
  }
  // Written only when the condition holds; the number is used either way.
  void AmountIf(bool on, CAmount a, int decimals = 2, bool forced = false) {
    if (on) Amount(a, decimals, forced); else Skip();
  }
  void Text(std::string_view text) { into_.AddChildText(PositionName(n++), text); }
  void Mark(bool on) { Text(on ? "1" : ""); }
  // A count written when not zero.
  void Count(int count) { Text(count ? std::to_string(count) : std::string()); }
};

}  // namespace pit36
