#include <string>

#include "docgen/forms/makesth.h"
#include "pit36l/edition9/pit36lpg.h"

namespace PIT36L09 {

void PIT36LPg::PrintPositionsInto(CMakeSth& out, const flat::PrintCounts& counts) const {
  const int h = VariantIndex;
  const bool v15 = h == 6;
  auto name = [h](int field) { return std::to_string(Number(field, h)); };
  auto money = [&](const std::string& field, CAmount a, int decimals, bool showZero) {
    out.SetField(field, FormatAmountVariant(a, PrintMode, decimals, showZero));
  };
  auto amount = [&](int field, int decimals = 2, bool showZero = false) {
    if (Number(field, h)) money(name(field), P(field), decimals, showZero);
  };
  auto text = [&](int field, const std::string& t) { out.SetField(name(field), t); };

  out.SetCheckField("10", Mark[10] ? "01" : "00");
  for (int f = 13; f <= 22; ++f) amount(f, f == 17 || f == 22 ? 0 : 2);
  if (v15) {
    amount(23);
    text(24, P(25).IsZero() ? std::string() : LossSources);
  } else if (!P(25).IsZero()) {
    out.SetField("P" + name(25) + "A", LossSources);
  }
  for (int f = 25; f <= 45; ++f) amount(f, f == 42 ? 0 : 2);
  amount(46, 2, true);
  for (int f = 47; f <= 51; ++f) amount(f);
  amount(52, 0);
  amount(53, v15 ? 0 : 2);
  amount(54, 2, true);
  amount(55, 2, true);
  if (v15)
    for (int row = 0; row < 13; ++row) {
      const std::size_t i = static_cast<std::size_t>(row);
      money(std::to_string(DueNumber15(row)), row < 12 ? Due[i] : P(17), 0, false);
      money(std::to_string(PaidNumber15(row)), row < 12 ? Paid[i] : P(108), 0, false);
    }
  amount(108, 0);
  amount(kTax30e, 0);
  if (v15) text(109, "0");
  for (int f : {110, 111, 112}) amount(f);
  if (h <= 4) {
    amount(kR3);
    amount(113, 2, true);
    amount(kRMinusR1, 2, true);
  } else {
    amount(113);
  }
  amount(114, 2, true);
  amount(115, 2, true);
  for (int m = 0; m < 12; ++m) money(name(128 + m), Interest[static_cast<std::size_t>(m)], 0, false);
  if (!v15)
    for (int m = 0; m < 12; ++m)
      money(std::to_string(MonthDueNumber(m, h)), Due[static_cast<std::size_t>(m)], 0, false);
  text(141, KrsNumber);
  amount(142);
  text(143, OppPurpose);
  out.SetCheckField(name(144), OppConsent ? "01" : "00");
  text(145, OppInfo);
  if (counts.pitBPages) text(146, std::to_string(counts.pitBPages));
  if (counts.zgCountries) text(148, std::to_string(counts.zgCountries));
  if (h >= 3 && !P(32).IsZero()) text(149, "1");
  if (v15) out.SetCheckField("153", LargeFamilyCard ? "01" : "00");
}

}  // namespace PIT36L09
