// Stand-ins for the firms core's helpers the lookups call, until that core is
// part of this tree; they behave as its declarations say.
#include <string>

#include "base/msgbox/msgbox.h"
#include "base/text/identifiers.h"
#include "firms/net/firmhelpers.h"

// The code comes before the step: code 28 at step 5 begins "Błąd HTTP nr 28/5:", which the
// hostile-answer test compares word for word.
void ShowHttpStepError(int step, const platform::net::HttpResponse& failure) {
  MsgBox("Błąd HTTP nr " + std::to_string(failure.code) + "/" + std::to_string(step) + ":\n" +
             failure.errorText,
         MB_ICONEXCLAMATION);
}

std::string JoinPrefixedValue(std::string_view prefix, std::string_view value) {
  // The prefix alone is not worth a line: a postal code without its town yields nothing.
  if (value.empty()) return {};
  return prefix.empty() ? std::string(value) : std::string(prefix) + " " + std::string(value);
}

// "Długa", "5" and "3" give "Długa 5 m.3".
std::string FormatStreetLine(std::string_view street, std::string_view house, std::string_view flat) {
  std::string line(street);
  if (!house.empty()) {
    if (!line.empty()) line += ' ';
    line += house;
  }
  if (!flat.empty()) {
    line += " m.";
    line += flat;
  }
  return line;
}

std::string JoinCommaSeparated(std::string_view first, std::string_view second) {
  if (first.empty()) return std::string(second);
  if (second.empty()) return std::string(first);
  return std::string(first) + ", " + std::string(second);
}

// Goes by the digits alone, so "00 950" and "00950" both give "00-950", and digits after the fifth
// are cut. Fewer than two come back without a dash, since inserting at position 2 would throw.
std::string FormatPostalCode(std::string_view text) {
  const std::string digits = DigitsOnly(text).substr(0, 5);
  if (digits.size() < 2) return digits;
  std::string code = digits;
  code.insert(2, 1, '-');
  return code;
}
