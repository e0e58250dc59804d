#include "docgen/forms/makesth.h"
#include "pit36l/edition19/pit36lpg.h"

namespace PIT36L19 {

void PIT36LPg::PrintPositionsInto(CMakeSth& out, const flat::PrintCounts& counts) const {
  PrintMark(out, 11, Mark[11]);
  PrintText(out, 21,
            ExemptionYear ? FormatAmountVariant(CAmount::FromRaw(ExemptionYear * CAmount::kScale), 0, 0, false)
                          : std::string());
  for (int p = 12; p <= 20; ++p) PrintMark(out, p, Mark[static_cast<std::size_t>(p)]);
  for (int p = 23; p <= 27; p += 2) {
    if (P(p).IsZero()) continue;
    PrintMark(out, p - 1, true);
    PrintAmount(out, p);
  }
  for (int p = 28; p <= 37; ++p) PrintAmount(out, p, p == 32 || p == 37 ? 0 : 2);
  PrintText(out, 38, P(39).IsZero() ? std::string() : LossSources);
  for (int p = 39; p <= 65; ++p) PrintAmount(out, p);
  PrintAmount(out, 66, 2, true);
  for (int p = 67; p <= 68; ++p) PrintAmount(out, p);
  PrintAmount(out, 69, 2, true);
  PrintAmount(out, 70);
  PrintAmount(out, 71, 2, true);
  if (VariantIndex == 0) PrintAmount(out, 72, 2, true);
  PrintAmount(out, 73, 0, true);
  PrintAmount(out, 74, 2, true);
  if (!P(76).IsZero()) {
    PrintText(out, 75, AdditionTitles);
    PrintAmount(out, 76);
  }
  PrintAmount(out, 77);
  PrintAmount(out, 78, 2, true);
  PrintTaxDue(out);
  PrintMonthsAndSettlement(out, counts);
}

}  // namespace PIT36L19
