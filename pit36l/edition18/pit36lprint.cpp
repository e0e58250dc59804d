#include "base/dict/dict.h"
#include "base/text/identifiers.h"
#include "docgen/forms/makesth.h"
#include "pit36l/edition18/pit36lpg.h"

namespace PIT36L18 {

void PIT36LPg::PrintPositionsInto(CMakeSth& out, const flat::PrintCounts& counts) const {
  auto num = [](int p) { return std::to_string(p); };
  auto mark = [&](int p, bool on) { out.SetCheckField(num(p), on ? "01" : "00"); };
  auto money = [&](int p, CAmount a, int decimals, bool showZero) {
    out.SetField(num(p), FormatAmountVariant(a, 0, decimals, showZero));
  };
  auto amount = [&](int p, int decimals = 2, bool showZero = false) { money(p, P(p), decimals, showZero); };
  auto text = [&](int p, const std::string& t) { out.SetField(num(p), t); };

  mark(11, Mark[11]);
  // The art. 44 ust. 7f mark and its year only when ticked.
  if (Mark[12]) {
    out.SetCheckField("12", "01");
    if (ExemptionYear) out.SetField("P12A", std::to_string(ExemptionYear));
  }
  for (int p = 13; p <= 20; ++p) mark(p, Mark[static_cast<std::size_t>(p)]);
  for (int p = 21; p <= 31; ++p) amount(p, p == 25 || p == 30 ? 0 : 2);
  text(32, P(33).IsZero() ? std::string() : LossSources);
  for (int p = 33; p <= 55; ++p) amount(p);
  for (int p = 56; p <= 65; ++p) amount(p, p == 64 ? 0 : 2, p == 56 || p == 59 || p >= 62);
  if (!P(67).IsZero()) {
    text(66, AdditionTitles);
    amount(67);
  }
  amount(68);
  amount(69, 2, true);
  amount(70);
  amount(71);
  amount(72);
  amount(73, 0);
  amount(74, 0);
  amount(75, 0, true);
  amount(76, 0, true);
  for (int m = 0; m < 6; ++m) {
    money(77 + m, Due[static_cast<std::size_t>(m)], 0, false);
    money(95 + m, Paid[static_cast<std::size_t>(m)], 0, false);
    money(101 + m, Due[static_cast<std::size_t>(m + 6)], 0, false);
    money(122 + m, Paid[static_cast<std::size_t>(m + 6)], 0, false);
  }
  money(107, P(25), 0, false);
  money(128, P(129), 0, false);
  amount(129, 0);
  text(130, "0");
  for (int p = 131; p <= 134; ++p) amount(p);
  amount(135, 0);
  amount(136, 2, true);
  amount(137, 2, true);
  for (int m = 0; m < 12; ++m) money(150 + m, Interest[static_cast<std::size_t>(m)], 0, false);
  text(163, KrsNumber);
  amount(164);
  text(165, OppPurpose);
  mark(166, OppConsent);
  text(167, OppInfo);
  if (counts.pitBPages) text(168, std::to_string(counts.pitBPages));
  if (!P(135).IsZero()) text(169, "1");
  if (counts.zgCountries) text(170, std::to_string(counts.zgCountries));
  if (!P(37).IsZero()) text(171, "1");
  if (NeedsPitO()) text(175, std::to_string(counts.pitOPages));
  if (counts.wzPages) text(178, std::to_string(counts.wzPages));
  if (CAmount() < P(137) && !AccountHolder.empty()) {
    text(180, AccountHolder);
    const std::string country = AccountIban.substr(0, 2);
    if (country != "PL") {
      text(181, LookupCodeText("country", country, true));
      out.SetField("SWIFT", AccountSwift);
    }
    text(182, AccountCurrency);
    text(183, GroupAccountDigits(AccountIban));
  }
  mark(184, LargeFamilyCard);
}

}  // namespace PIT36L18
