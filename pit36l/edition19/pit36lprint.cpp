#include "base/dict/dict.h"
#include "base/text/identifiers.h"
#include "docgen/forms/makesth.h"
#include "pit36l/edition19/pit36lpg.h"
#include "pit36l/edition19/variants.h"

namespace PIT36L19 {

void PIT36LPg::PrintPositionsInto(CMakeSth& out, const flat::PrintCounts& counts) const {
  const int v = VariantIndex;
  auto num = [&](int p) { return std::to_string(NumberIn(v, p)); };
  auto mark = [&](int p, bool on) { out.SetCheckField(num(p), on ? "01" : "00"); };
  auto money = [&](int p, CAmount a, int decimals, bool showZero) {
    out.SetField(num(p), FormatAmountVariant(a, 0, decimals, showZero));
  };
  auto amount = [&](int p, int decimals = 2, bool showZero = false) { money(p, P(p), decimals, showZero); };
  auto text = [&](int p, const std::string& t) { out.SetField(num(p), t); };

  mark(11, Mark[11]);
  text(21, ExemptionYear ? FormatAmountVariant(CAmount::FromRaw(ExemptionYear * CAmount::kScale), 0, 0, false)
                         : std::string());
  for (int p = 12; p <= 20; ++p) mark(p, Mark[static_cast<std::size_t>(p)]);
  for (int p = 23; p <= 27; p += 2) {
    if (P(p).IsZero()) continue;
    out.SetCheckField(num(p - 1), "01");
    amount(p);
  }
  for (int p = 28; p <= 37; ++p) amount(p, p == 32 || p == 37 ? 0 : 2);
  text(38, P(39).IsZero() ? std::string() : LossSources);
  for (int p = 39; p <= 65; ++p) amount(p);
  amount(66, 2, true);
  for (int p = 67; p <= 68; ++p) amount(p);
  amount(69, 2, true);
  amount(70);
  amount(71, 2, true);
  if (v == 0) amount(72, 2, true);
  amount(73, 0, true);
  amount(74, 2, true);
  if (!P(76).IsZero()) {
    text(75, AdditionTitles);
    amount(76);
  }
  amount(77);
  amount(78, 2, true);
  amount(79);
  amount(80);
  amount(81, 0);
  amount(82, 0);
  amount(83, 0, true);
  amount(84, 0, true);
  for (int m = 0; m < 6; ++m) {
    money(85 + m, Due[static_cast<std::size_t>(m)], 0, false);
    money(103 + m, Paid[static_cast<std::size_t>(m)], 0, false);
    money(109 + m, Due[static_cast<std::size_t>(m + 6)], 0, false);
    money(130 + m, Paid[static_cast<std::size_t>(m + 6)], 0, false);
  }
  money(115, P(32), 0, false);
  money(136, P(137), 0, false);
  amount(137, 0);
  text(138, "0");
  amount(139);
  amount(140);
  amount(141);
  amount(142);
  amount(143, 0);
  amount(144, 0);
  amount(145, 2, true);
  amount(146, 2, true);
  for (int m = 0; m < 12; ++m) money(159 + m, Interest[static_cast<std::size_t>(m)], 0, false);
  text(172, KrsNumber);
  amount(173);
  text(174, OppPurpose);
  mark(175, OppConsent);
  text(176, OppInfo);
  if (counts.pitBPages) text(177, std::to_string(counts.pitBPages));
  if (!P(143).IsZero()) text(178, "1");
  if (counts.zgCountries) text(179, std::to_string(counts.zgCountries));
  if (!P(43).IsZero()) text(180, "1");
  if (NeedsPitO()) text(184, std::to_string(counts.pitOPages));
  if (v == 0 && counts.wzPages) text(187, std::to_string(counts.wzPages));
  if (CAmount() < P(146) && !AccountHolder.empty()) {
    text(189, AccountHolder);
    const std::string country = AccountIban.substr(0, 2);
    if (country != "PL") {
      text(190, LookupCodeText("country", country, true));
      out.SetField("SWIFT", AccountSwift);
    }
    text(191, AccountCurrency);
    text(192, GroupAccountDigits(AccountIban));
  }
  mark(193, LargeFamilyCard);
}

}  // namespace PIT36L19
