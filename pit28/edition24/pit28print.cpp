#include "docgen/forms/makesth.h"
#include "ownertax/attachments/attachcore.h"
#include "pit28/edition24/pit28pg.h"

namespace PIT28_24 {

using pit28::Boxes;
using pit28::PrintField;

void PIT28Pg::PrintPositionsInto(CMakeSth& out, int mode, const pit28::PrintCounts& counts) const {
  auto amount = [&](int n, int decimals, bool showZero) {
    PrintField(out, n, FormatAmountVariant(P(n), mode, decimals, showZero));
  };
  auto amounts = [&](int from, int to, int decimals) {
    for (int p = from; p <= to; ++p) amount(p, decimals, false);
  };
  // Every revenue column, 24 (own business at 17 %) included.
  for (const auto& [from, to] : {std::pair{19, 37}, {41, 50}, {78, 80}, {82, 86}, {88, 96}, {98, 104},
                                 {107, 115}, {118, 118}, {120, 126}, {128, 129}, {131, 137}, {140, 140},
                                 {142, 148}, {150, 151}, {153, 159}, {175, 183}, {185, 191}, {193, 193}})
    amounts(from, to, 2);
  for (int k = 0; k < kColumns; ++k) PrintField(out, 61 + k, Proportions[k].Format(false, false, true, true, false));
  for (int p : {81, 117, 192}) amount(p, 2, true);
  amount(139, 2, !P(140).IsZero());
  amounts(162, 170, 0);
  for (int p : {194, 196, 198, 213}) amount(p, 0, false);
  for (int p : {199, 200}) amount(p, 0, true);
  if (ExemptionYear != 0) PrintField(out, 195, std::to_string(ExemptionYear));
  out.SetCheckField("197", Boxes(ExemptionKind + 1, 3));
  amounts(201, 211, 0);
  PrintField(out, 212, FormatAmountVariant(MonthsToNovember(), mode, 0, false));
  PrintOpp(out, 214, FormatAmountVariant(P(215), mode, 2, false), counts);
  if (counts.wzPages) PrintField(out, 223, std::to_string(counts.wzPages));
  PrintTail(out, 224, P(200), true);
}

}  // namespace PIT28_24
