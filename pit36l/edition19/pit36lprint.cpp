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
  PrintTaxDue(out);
  PrintMonthsAndSettlement(out, SettlementOf(v), counts);
}

}  // namespace PIT36L19
