#include "pit28/pagecommon.h"

#include <algorithm>
#include <cstdlib>

#include "annualreturn/frame.h"
#include "base/dict/dict.h"
#include "base/msgbox/msgbox.h"
#include "base/text/compose.h"
#include "base/text/identifiers.h"
#include "docgen/forms/makesth.h"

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

void PageCommon::TakeMonths(const Pit28Data& data, std::array<CAmount, 12>& due, CAmount& paid) {
  const int lowestState = TaxYear < 2018 ? 1 : 2;
  for (int m = 1; m <= 12; ++m) {
    const Pit28MonthData& d = data.month(m);
    LossesFromBooks += d.GetAmount(kLosses);
    SocialContribFromBooks += d.GetAmount(kSocial);
    HealthContribFromBooks += d.GetAmount(kHealthTax);
    if (d.GetByte(kStatus) < lowestState) continue;
    due[static_cast<std::size_t>(m - 1)] = d.GetAmount(kDue);
    if (m < 12) paid += d.GetAmount(kPaid);
  }
  // A negative sum (corrections in the books) must not raise the tax.
  if (HealthContribFromBooks.IsNegative()) HealthContribFromBooks = CAmount();
  paid.Round(0);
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

void PageCommon::ReadElsewhere(const PositionTexts& t, int filer, int kind, int spouseAt) {
  PitDFiler = static_cast<std::uint8_t>(t.Whole(filer, 0, 2));
  PitDReturnKind = static_cast<std::uint8_t>(std::max(0, t.Whole(kind, 0, 3) - 1));
  const std::string spouse = t.Text(spouseAt);
  if (spouse.empty() || !spouseOut_) return;
  const annual::SpouseText s = annual::SplitSpouseText(spouse);
  (s.identifier.size() == 10 ? spouseOut_->nip : spouseOut_->pesel) = s.identifier;
  spouseOut_->lastName = s.surname;
  spouseOut_->firstName = s.firstName;
  SpouseTaxOffice = s.office;
}

void PrintField(CMakeSth& out, int n, const std::string& text) {
  if (!text.empty()) out.SetField(std::to_string(n), text);
}

std::string Boxes(int choice, int count) {
  std::string s(static_cast<std::size_t>(count) + 1, '0');
  if (choice >= 1 && choice <= count) s[static_cast<std::size_t>(choice)] = '1';
  return s;
}

void PageCommon::PrintTail(CMakeSth& out, int n, CAmount overpayment, bool currencyLast) const {
  if (PitDElsewhere()) {
    out.SetCheckField(std::to_string(n), Boxes(PitDFiler, 2));
    out.SetCheckField(std::to_string(n + 1), Boxes(PitDReturnKind + 1, 3));
  }
  if (PitDFiler == 2 && Persons) {
    const TaxpayerIdFields& s = Persons[1];
    std::string p = "p";
    p += std::to_string(n + 2);
    out.SetField(p + "A", s.nip.empty() ? s.pesel : s.nip);
    out.SetField(p + "B", s.lastName + " " + s.firstName);
    if (!SpouseTaxOffice.empty()) out.SetField(p + "C", SpouseTaxOffice);
  }
  out.SetCheckField(std::to_string(n + 3), HasLargeFamilyCard ? "01" : "00");
  out.SetCheckField(std::to_string(n + 4), QuarterlyLumpSum ? "01" : "00");
  out.SetCheckField(std::to_string(n + 5), RevenueDateArt14 ? "01" : "00");
  if (!(CAmount() < overpayment) || AccountHolder.empty()) return;
  PrintField(out, n + 6, AccountHolder);
  const std::string country = AccountIban.substr(0, 2);
  if (country != "PL") {
    PrintField(out, n + 7, LookupCodeText("country", country, true));
    if (!AccountSwift.empty()) out.SetField("SWIFT", AccountSwift);
  }
  PrintField(out, n + 8, currencyLast ? GroupAccountDigits(AccountIban) : AccountCurrency);
  PrintField(out, n + 9, currencyLast ? AccountCurrency : GroupAccountDigits(AccountIban));
}

void PageCommon::WriteExemption(PositionWriter& w, CAmount exempt) const {
  if (!exempt.IsZero()) {
    w.Amount(CAmount::FromRaw(std::int64_t{ExemptionYear} * CAmount::kScale), 0, true);
    w.Amount(exempt, 0, true);
  } else {
    w.Skip(2);
  }
  w.Text(IsPit28S ? "" : std::to_string(ExemptionKind + 1));
}

void PageCommon::ReadExemption(const PositionTexts& t, int year) {
  ExemptionYear = static_cast<std::int16_t>(t.Whole(year, 0, 9999));
  if (!IsPit28S)
    ExemptionKind = static_cast<std::uint8_t>(std::max(0, t.Whole(year + 2, 0, 256) - 1));
}

void PageCommon::WriteOpp(PositionWriter& w, CAmount oppAmount, bool pitO) const {
  if (!oppAmount.IsZero()) {
    w.Text(KrsNumber);
    w.Amount(oppAmount, 1, true);
    w.Text(OppPurpose);
    w.Flag(OppConsent);
  } else {
    w.Skip(4);
  }
  w.Text(OppInfo);
  w.Flag(pitO);
}

void PageCommon::ReadOpp(const PositionTexts& t, int krs) {
  KrsNumber = t.Text(krs);
  OppPurpose = t.Text(krs + 2);
  OppConsent = t.Text(krs + 3) == "1";
  OppInfo = t.Text(krs + 4);
}

void PageCommon::PrintOpp(CMakeSth& out, int n, const std::string& amount, const PrintCounts& counts) const {
  PrintField(out, n, KrsNumber);
  PrintField(out, n + 1, amount);
  PrintField(out, n + 2, OppPurpose);
  out.SetCheckField(std::to_string(n + 3), OppConsent ? "01" : "00");
  PrintField(out, n + 4, OppInfo);
  if (counts.pitOPages) PrintField(out, n + 5, std::to_string(counts.pitOPages));
  if (counts.pitD) PrintField(out, n + 6, "1");
  if (counts.pitD && counts.pit2K) PrintField(out, n + 7, "1");
  if (counts.partnershipPages) PrintField(out, n + 8, std::to_string(counts.partnershipPages));
}

bool PageCommon::WriteEnd(PositionWriter& w, int last) const {
  w.RenameElsewhere();
  w.Skip(3);
  w.Flag(HasLargeFamilyCard);
  w.Choice(QuarterlyLumpSum);
  w.Choice(RevenueDateArt14);
  if (w.n == last - 3) return true;
  MsgBoxId(11105, MB_OK | MB_ICONSTOP);
  return false;
}

void PageCommon::ReadEnd(const PositionTexts& t, int n) {
  ReadElsewhere(t, n, n + 1, n + 2);
  HasLargeFamilyCard = t.Text(n + 3) == "1";
  QuarterlyLumpSum = t.Text(n + 4) == "1";
  RevenueDateArt14 = t.Text(n + 5) == "1";
}

PositionTexts::PositionTexts(const XmlElemRef& from, int last, StoredValues& values)
    : values(&values) {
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

CAmount PositionTexts::Amount(int n) const { return values->Amount(PositionName(n), Text(n)); }

int PositionTexts::Whole(int n, int min, int max, int empty) const {
  return values->Integer(PositionName(n), Text(n), min, max, empty);
}

std::string PositionTexts::Named(const std::string& name) const {
  const auto it = named.find(name);
  return it == named.end() ? std::string() : it->second;
}

}  // namespace pit28
