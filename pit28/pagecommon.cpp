#include "pit28/pagecommon.h"

#include <algorithm>
#include <cstdlib>

#include "annualreturn/frame.h"
#include "base/text/compose.h"

namespace pit28 {

std::string PositionName(int n, std::string_view suffix) {
  std::string name = "P_";
  name += std::to_string(n);
  name.append(suffix);
  return name;
}

void PositionWriter::RenameElsewhere() {
  for (int h = 1; h <= 3; ++h) {
    std::string temp = "h";
    temp += std::to_string(h);
    into_.RenameElements(temp, PositionName(n + h - 1), false);
  }
}

void PageCommon::WriteElsewhere(XmlElemRef& into, bool pitDAttached) const {
  if (pitDAttached || !PitDElsewhere()) return;
  into.AddChildText("h1", PitDFiler == 2 ? "2" : "1");
  into.AddChildText("h2", std::to_string(PitDReturnKind + 1));
  if (PitDFiler == 2 && Persons) {
    const TaxpayerIdFields& s = Persons[1];
    into.AddChildText("h3", annual::JoinSpouseText({s.nip.empty() ? s.pesel : s.nip, s.lastName, s.firstName,
                                                    SpouseTaxOffice}));
  }
}

void PageCommon::ReadElsewhere(const std::string& filer, const std::string& kind, const std::string& spouse) {
  PitDFiler = static_cast<std::uint8_t>(std::atoi(filer.c_str()));
  PitDReturnKind = static_cast<std::uint8_t>(std::max(0, std::atoi(kind.c_str()) - 1));
  if (spouse.empty() || !spouseOut_) return;
  const annual::SpouseText s = annual::SplitSpouseText(spouse);
  (s.identifier.size() == 10 ? spouseOut_->nip : spouseOut_->pesel) = s.identifier;
  spouseOut_->lastName = s.surname;
  spouseOut_->firstName = s.firstName;
  SpouseTaxOffice = s.office;
}

PositionTexts::PositionTexts(const XmlElemRef& from, int last) {
  for (XmlElemRef c = from.FirstChild(); c; c = c.NextSibling()) {
    const std::string name = c.GetName();
    if (name.rfind("P_", 0) != 0 || name.size() == 2) continue;
    const std::string rest = name.substr(2);
    if (rest.find_first_not_of("0123456789") == std::string::npos) {
      if (rest.size() > 4) continue;
      const int n = std::atoi(rest.c_str());
      if (n <= last) numbered[n] = c.GetText();
    } else {
      named[rest] = c.GetText();
    }
  }
}

std::string PositionTexts::Text(int n) const {
  const auto it = numbered.find(n);
  return it == numbered.end() ? std::string() : it->second;
}

CAmount PositionTexts::Amount(int n) const {
  CAmount a;
  if (!ParseDecimalAmount(Text(n), a)) a = CAmount();
  return a;
}

std::string PositionTexts::Named(const std::string& name) const {
  const auto it = named.find(name);
  return it == named.end() ? std::string() : it->second;
}

}  // namespace pit28
