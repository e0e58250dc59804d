#include "docgen/forms/makesth.h"
#include "ownertax/attachments/attachcore.h"
#include "pit28/edition25/pit28return.h"

namespace PIT28_25 {
using pit28::Boxes;
using pit28::PrintField;

void PIT28Pg::PrintPositionsInto(CMakeSth& out, int mode, const PrintCounts& counts) const {
  auto amount = [&](int n, int decimals, bool showZero) {
    PrintField(out, n, FormatAmountVariant(P(n), mode, decimals, showZero));
  };
  auto amounts = [&](int from, int to, int decimals, int zeroShown) {
    for (int p = from; p <= to; ++p) amount(p, decimals, p == zeroShown);
  };
  for (int p = 20; p <= 24; p += 2) {
    if (P(p).IsZero()) continue;
    out.SetCheckField(std::to_string(p - 1), "01");
    amount(p, 2, false);
  }
  amounts(25, 47, 2, 0);
  amounts(51, 62, 2, 0);
  for (int k = 0; k < kColumns; ++k)
    PrintField(out, 75 + k, Proportions[k].Format(false, false, true, true, false));
  amounts(96, 106, 2, 99);
  for (const auto& [from, to] : {std::pair{108, 118}, {120, 128}, {131, 141}, {143, 144}, {146, 154},
                                 {156, 157}, {159, 167}})
    amounts(from, to, 2, 143);
  amount(169, 2, !P(170).IsZero());
  amounts(170, 170, 2, 0);
  amounts(172, 180, 2, 0);
  amounts(182, 183, 2, 0);
  amounts(185, 193, 2, 0);
  amounts(196, 206, 0, 0);
  amounts(211, 221, 2, 0);
  amounts(223, 226, 2, 0);
  amounts(227, 230, 2, 229);
  amount(231, 0, false);
  if (ExemptionYear != 0) PrintField(out, 232, std::to_string(ExemptionYear));
  amount(233, 0, false);
  out.SetCheckField("234", Boxes(ExemptionKind + 1, 3));
  amount(235, 0, false);
  amount(236, 0, true);
  amount(237, 0, true);
  amounts(238, 249, 0, 0);
  amount(250, 2, false);
  PrintOpp(out, 251, FormatAmountVariant(P(252), mode, 2, false), counts);
  int n = 260;
  if (VariantIndex == 0) {
    if (counts.wzPages) PrintField(out, n, std::to_string(counts.wzPages));
    ++n;
  }
  PrintTail(out, n, P(237), false);
}

void PIT28Return::PrintInto(CMakeSth& out, int mode, bool printDocNumber) const {
  PrintIdentity(out, mode, printDocNumber);
  Page.PrintPositionsInto(out, mode, CurrentCounts());
}

}  // namespace PIT28_25
