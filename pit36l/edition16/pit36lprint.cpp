#include "docgen/forms/makesth.h"
#include "pit36l/edition16/pit36lpg.h"

namespace PIT36L16 {

void PIT36LPg::PrintPositionsInto(CMakeSth& out, const flat::PrintCounts& counts) const {
  const auto number = [this](int p) { return NumberOf(VariantIndex, p); };
  const auto num = [&](int p) { return std::to_string(number(p)); };
  auto mark = [&](int p, bool on) { out.SetCheckField(num(p), on ? "01" : "00"); };
  auto amount = [&](int p, int decimals, bool showZero) {
    if (number(p)) out.SetField(num(p), FormatAmountVariant(P(p), 0, decimals, showZero));
  };
  const bool v17 = VariantIndex == 1;
  for (int p = 11; p <= (v17 ? 21 : 19); ++p) mark(p, Mark[static_cast<std::size_t>(p)]);
  if (Mark[12]) out.SetField("P12A", std::to_string(ExemptionYear));
  for (int p = 22; p <= 70; ++p) {
    if (p == 33) {
      out.SetField(num(33), P(34).IsZero() ? std::string() : LossSources);
      continue;
    }
    const bool whole = p == 26 || p == 31 || p == 64;
    const bool showZero = p == 48 || p == 61 || p == 63 || p == 64 || p == 65 || p == 68;
    amount(p, whole ? 0 : 2, showZero);
  }
  PrintTaxDue(out);
  if (v17) out.SetField("P66A", AdditionTitles);
  PrintMonthsAndSettlement(out, SettlementOf(), counts);
}

}  // namespace PIT36L16
