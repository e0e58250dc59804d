#pragma once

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
