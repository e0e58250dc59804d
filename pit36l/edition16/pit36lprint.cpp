#include "docgen/forms/makesth.h"
#include "pit36l/edition16/pit36lpg.h"

namespace PIT36L16 {

void PIT36LPg::PrintPositionsInto(CMakeSth& out, const flat::PrintCounts& counts) const {
  const bool v17 = VariantIndex == 1;
  for (int p = 11; p <= (v17 ? 21 : 19); ++p) PrintMark(out, p, Mark[static_cast<std::size_t>(p)]);
  if (Mark[12]) out.SetField("P12A", std::to_string(ExemptionYear));
  for (int p = 22; p <= 70; ++p) {
    if (p == 33) {
      PrintText(out, 33, P(34).IsZero() ? std::string() : LossSources);
      continue;
    }
    const bool whole = p == 26 || p == 31 || p == 64;
    const bool showZero = p == 48 || p == 61 || p == 63 || p == 64 || p == 65 || p == 68;
    PrintAmount(out, p, whole ? 0 : 2, showZero);
  }
  PrintTaxDue(out);
  if (v17) out.SetField("P66A", AdditionTitles);
  PrintMonthsAndSettlement(out, counts);
}

}  // namespace PIT36L16
