#pragma once

#include <map>
#include <string>
#include <string_view>

#include "base/amount/amount.h"
#include "base/xml/xmlelemref.h"
#include "edeclarations/xml/storedvalues.h"

// The positions part of a PIT-36L document both ways: a running counter
// that writes or skips every number of the form in order, and the texts of
// a stored part by number and by lettered name.
namespace flat {

// "P_" and the number, with an optional suffix ("A", "_1").
std::string PosName(int n, std::string_view suffix = {});

class Numbered {
 public:
  Numbered(XmlElemRef& into, int first) : n(first), into_(into) {}
  int n;
  void Skip(int count = 1) { n += count; }
  // An amount left out when zero unless always.
  void Amount(CAmount a, int decimals = 2, bool always = false) {
    into_.AddChildAmount(PosName(n++), a, decimals, always);
  }
  void Text(std::string_view text) { into_.AddChildText(PosName(n++), text); }
  void Mark(bool on) { Text(on ? "1" : ""); }
  // A text and its amount, both left out when the amount is zero.
  void TextWithAmount(std::string_view text, CAmount a) {
    if (a.IsZero()) return Skip(2);
    Text(text);
    Amount(a);
  }
  // The business and the agricultural groups (revenue, costs, income,
  // loss, advance) from the first's position: a group is left out when all
  // of it (the agricultural: revenue, costs and advance) is zero.
  template <typename Amounts>
  void IncomeGroups(int first, const Amounts& at) {
    for (int g = first; g <= first + 5; g += 5) {
      const bool none = at(g).IsZero() && at(g + 1).IsZero() && at(g + 4).IsZero() &&
                        (g != first || (at(g + 2).IsZero() && at(g + 3).IsZero()));
      if (none) {
        Skip(5);
        continue;
      }
      Amount(at(g), 2, true);
      Amount(at(g + 1));
      Amount(at(g + 2), 2, true);
      Amount(at(g + 3));
      Amount(at(g + 4), 0, true);
    }
  }
  // Of a pair (A - B and B - A, to pay and overpaid) the second when it is
  // above zero, else the first always; the other is left out.
  void OneOf(CAmount first, CAmount second, int decimals) {
    if (CAmount() < second) {
      Skip();
      Amount(second, decimals, true);
    } else {
      Amount(first, decimals, true);
      Skip();
    }
  }

 private:
  XmlElemRef& into_;
};

// The "P_" children of PozycjeSzczegolowe: numbers below limit by number,
// lettered ones ("12A", "190_1") by the rest of their name. Values not read
// are noted in `values`.
class PositionTexts {
 public:
  PositionTexts(const XmlElemRef& from, int limit, StoredValues& values);
  std::string Text(int n) const;
  std::string Lettered(const std::string& key) const;
  // An amount; an empty text (or none) is zero.
  CAmount Amount(int n) const;
  // A whole number; an empty text (or none) is 0.
  int Whole(int n, int min, int max) const;
  int WholeLettered(const std::string& key, int min, int max) const;
  bool Mark(int n) const { return Text(n) == "1"; }

 private:
  std::map<int, std::string> numbered_;
  std::map<std::string, std::string> lettered_;
  StoredValues* values_;
};

}  // namespace flat
