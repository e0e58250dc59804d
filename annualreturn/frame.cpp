#include "annualreturn/frame.h"

#include <cstdio>

namespace annual {

std::string FormatReturnTitle(bool newlyFilled, std::string_view formName, int taxYear) {
  std::string title = newlyFilled ? "Nowo tworzony " : "";
  title.append(formName);
  title += " za rok ";
  title += std::to_string(static_cast<std::int16_t>(taxYear));
  return title;
}

std::string JoinSpouseText(const SpouseText& spouse) {
  std::string name = spouse.surname;
  if (!spouse.firstName.empty()) name += (name.empty() ? "" : " ") + spouse.firstName;
  return spouse.identifier + ", " + name + ", " + spouse.office;
}

SpouseText SplitSpouseText(std::string_view text) {
  SpouseText out;
  const auto first = text.find(", ");
  if (first == std::string_view::npos) {
    out.identifier = std::string(text);
    return out;
  }
  out.identifier = std::string(text.substr(0, first));
  std::string_view rest = text.substr(first + 2);
  const auto second = rest.find(", ");
  std::string_view name = rest.substr(0, second);
  if (second != std::string_view::npos) out.office = std::string(rest.substr(second + 2));
  const auto blank = name.rfind(' ');
  if (blank == std::string_view::npos) {
    out.surname = std::string(name);
  } else {
    out.surname = std::string(name.substr(0, blank));
    out.firstName = std::string(name.substr(blank + 1));
  }
  return out;
}

CAmount ShareOf(CAmount amount, CAmount part, CAmount total) {
  if (total.IsZero() || total.IsNull()) return CAmount();
  return MultiplyAmountByDouble(amount, part.Ratio(total)).Round(2);
}

}  // namespace annual
