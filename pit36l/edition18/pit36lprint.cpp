#include "docgen/forms/makesth.h"
#include "pit36l/edition18/pit36lpg.h"

namespace PIT36L18 {

void PIT36LPg::PrintPositionsInto(CMakeSth& out, const flat::PrintCounts& counts) const {
  PrintMark(out, 11, Mark[11]);
  // The art. 44 ust. 7f mark and its year only when ticked.
  if (Mark[12]) {
    PrintMark(out, 12, true);
    if (ExemptionYear) out.SetField("P12A", std::to_string(ExemptionYear));
  }
  for (int p = 13; p <= 20; ++p) PrintMark(out, p, Mark[static_cast<std::size_t>(p)]);
  for (int p = 21; p <= 31; ++p) PrintAmount(out, p, p == 25 || p == 30 ? 0 : 2);
  PrintText(out, 32, P(33).IsZero() ? std::string() : LossSources);
  for (int p = 33; p <= 55; ++p) PrintAmount(out, p);
  for (int p = 56; p <= 65; ++p) PrintAmount(out, p, p == 64 ? 0 : 2, p == 56 || p == 59 || p >= 62);
  if (!P(67).IsZero()) {
    PrintText(out, 66, AdditionTitles);
    PrintAmount(out, 67);
  }
  PrintAmount(out, 68);
  PrintAmount(out, 69, 2, true);
  PrintAmount(out, 70);
  PrintTaxDue(out);
  PrintMonthsAndSettlement(out, counts);
}

}  // namespace PIT36L18
