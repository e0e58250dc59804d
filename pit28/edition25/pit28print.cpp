#include "base/dict/dict.h"
#include "base/text/identifiers.h"
#include "docgen/forms/makesth.h"
#include "ownertax/attachments/attachcore.h"
#include "pit28/edition25/pit28return.h"

namespace PIT28_25 {
namespace {

std::string Num(int n) { return std::to_string(n); }

void Field(CMakeSth& out, int n, const std::string& text) {
  if (!text.empty()) out.SetField(Num(n), text);
}

// "0" then one digit per box: the box of choice (1-based) of count marked.
std::string Boxes(int choice, int count) {
  std::string s(static_cast<std::size_t>(count) + 1, '0');
  if (choice >= 1 && choice <= count) s[static_cast<std::size_t>(choice)] = '1';
  return s;
}

}  // namespace

void PIT28Pg::PrintPositionsInto(CMakeSth& out, int mode, const PrintCounts& counts) const {
  auto amount = [&](int n, int decimals, bool showZero) {
    Field(out, n, FormatAmountVariant(P(n), mode, decimals, showZero));
  };
  auto amounts = [&](int from, int to, int decimals, int zeroShown) {
    for (int p = from; p <= to; ++p) amount(p, decimals, p == zeroShown);
  };
  for (int p = 20; p <= 24; p += 2) {
    if (P(p).IsZero()) continue;
    out.SetCheckField(Num(p - 1), "01");
    amount(p, 2, false);
  }
  amounts(25, 47, 2, 0);
  amounts(51, 62, 2, 0);
  for (int k = 0; k < kColumns; ++k)
    Field(out, 75 + k, Proportions[k].Format(false, false, true, true, false));
  amounts(96, 106, 2, 99);
  for (const auto& [from, to] : {std::pair{108, 118}, {120, 128}, {131, 141}, {143, 144}, {146, 154},
                                 {156, 157}, {159, 167}})
    amounts(from, to, 2, 143);
  amount(169, 2, !P(170).IsZero());
  amounts(170, 170, 2, 0);
  amounts(172, 180, 2, 0);
  amounts(182, 183, 2, 0);
  amounts(185, 193, 2, 0);
  amounts(196, 206, 0, 0);
  amounts(211, 221, 2, 0);
  amounts(223, 226, 2, 0);
  amounts(227, 230, 2, 229);
  amount(231, 0, false);
  if (ExemptionYear != 0) Field(out, 232, Num(ExemptionYear));
  amount(233, 0, false);
  out.SetCheckField("234", Boxes(ExemptionKind + 1, 3));
  amount(235, 0, false);
  amount(236, 0, true);
  amount(237, 0, true);
  amounts(238, 249, 0, 0);
  amount(250, 2, false);
  Field(out, 251, KrsNumber);
  amount(252, 2, false);
  Field(out, 253, OppPurpose);
  out.SetCheckField("254", OppConsent ? "01" : "00");
  Field(out, 255, OppInfo);

  if (counts.pitOPages) Field(out, 256, Num(counts.pitOPages));
  if (counts.pitD) Field(out, 257, "1");
  if (counts.pitD && counts.pit2K) Field(out, 258, "1");
  if (counts.partnershipPages) Field(out, 259, Num(counts.partnershipPages));
  int n = 260;
  if (VariantIndex == 0) {
    if (counts.wzPages) Field(out, n, Num(counts.wzPages));
    ++n;
  }
  if (PitDFiler == 2 || (PitDFiler == 1 && PitDReturnKind != 0)) {
    out.SetCheckField(Num(n), Boxes(PitDFiler, 2));
    out.SetCheckField(Num(n + 1), Boxes(PitDReturnKind + 1, 3));
  }
  if (PitDFiler == 2 && Persons) {
    const TaxpayerIdFields& s = Persons[1];
    std::string p = "p";
    p += Num(n + 2);
    out.SetField(p + "A", s.nip.empty() ? s.pesel : s.nip);
    out.SetField(p + "B", s.lastName + " " + s.firstName);
    if (!SpouseTaxOffice.empty()) out.SetField(p + "C", SpouseTaxOffice);
  }
  out.SetCheckField(Num(n + 3), HasLargeFamilyCard ? "01" : "00");
  out.SetCheckField(Num(n + 4), QuarterlyLumpSum ? "01" : "00");
  out.SetCheckField(Num(n + 5), RevenueDateArt14 ? "01" : "00");
  if (CAmount() < P(237) && !AccountHolder.empty()) {
    Field(out, n + 6, AccountHolder);
    const std::string country = AccountIban.substr(0, 2);
    if (country != "PL") {
      Field(out, n + 7, LookupCodeText("country", country, true));
      if (!AccountSwift.empty()) out.SetField("SWIFT", AccountSwift);
    }
    Field(out, n + 8, AccountCurrency);
    Field(out, n + 9, GroupAccountDigits(AccountIban));
  }
}

void PIT28Return::PrintInto(CMakeSth& out, int mode, bool printDocNumber) const {
  PrintIdentity(out, mode, printDocNumber);
  PIT28Pg::PrintCounts counts;
  counts.partnershipPages = Partnerships.GetPageCount();
  if (HasPitO()) counts.pitOPages = PitO.GetPageCount();
  counts.pitD = HasPitD();
  counts.pit2K = PitD.NeedsPit2K();
  counts.wzPages = Wz.GetPageCount();
  Page.PrintPositionsInto(out, mode, counts);
}

}  // namespace PIT28_25
