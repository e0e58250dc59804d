#pragma once

#include <cstddef>
#include <map>
#include <span>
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
  // Both persons' amounts numbered crosswise, the k-th of person p at
  // n + p + 2k, written person by person: a person's when one of them is not
  // zero, the first `forced` then even as zero. The counter passes them all.
  void Crosswise(std::span<const CAmount> taxpayer, std::span<const CAmount> spouse, std::size_t forced) {
    const std::span<const CAmount> persons[2] = {taxpayer, spouse};
    for (int p = 0; p < 2; ++p) {
      bool any = false;
      for (const CAmount& a : persons[p]) any = any || !a.IsZero();
      if (!any) continue;
      for (std::size_t k = 0; k < persons[p].size(); ++k)
        into_.AddChildAmount(PositionName(n + p + 2 * static_cast<int>(k)), persons[p][k], 2, k < forced);
    }
    n += 2 * static_cast<int>(taxpayer.size());
  }
};

}  // namespace pit36
