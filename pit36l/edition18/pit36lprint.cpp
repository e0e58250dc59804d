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
  PrintTaxDue(out);
  PrintMonthsAndSettlement(out, SettlementOf(), counts);
}

}  // namespace PIT36L18
