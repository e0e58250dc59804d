#include <cstdlib>
#include <string>

#include "base/msgbox/msgbox.h"
#include "base/text/compose.h"
#include "ownertax/attachments/pito.h"
#include "pit36l/edition19/pit36lpg.h"
#include "pit36l/edition19/variants.h"
#include "pit36l/flat/positions.h"

namespace PIT36L19 {

using flat::Numbered;
using flat::PosName;

bool PIT36LPg::WritePositions(XmlElemRef& into, int variant, const flat::AttachFlags& flags) const {
  if (Purpose) into.AddChildText("P_7", Purpose == 2 ? "2" : "1");
  Numbered w(into, 12);
  for (int p = 12; p <= 20; ++p) w.Mark(Mark[static_cast<std::size_t>(p)]);
  w.Skip();
  for (int p = 23; p <= 27; p += 2) {
    if (CAmount() < P(p)) {
      w.Mark(true);
      w.Amount(P(p));
    } else {
      w.Skip(2);
    }
  }
  w.IncomeGroups(28, [this](int p) { return P(p); });
  w.TextWithAmount(LossSources, P(39));
  for (int p = 40; p <= 65; ++p) w.Amount(P(p));
  w.Amount(P(66), 2, true);
  w.Amount(P(67));
  w.Amount(P(68));
  w.Amount(P(69), 2, true);
  w.Amount(P(70));
  w.Amount(P(71), 2, true);
  if (variant == 0) w.Amount(P(72), 2, true);
  w.Amount(P(73), 0, true);
  w.Amount(P(74), 2, true);
  w.TextWithAmount(NormalizeSpaces(AdditionTitles), P(76));
  w.Amount(P(77));
  w.Amount(P(78), 2, true);
  WriteTaxDueOn(into, w, variant);
  return WriteSettlement(into, w, SettlementOf(variant), flags, kVariants[variant].lastPosition);
}

void PIT36LPg::ReadPositions(const XmlElemRef& from, int variant) {
  const flat::PositionTexts t(from, kPositions, Stored);
  auto text = [&](int number) { return t.Text(number); };
  auto amount = [&](int number) { return t.Amount(number); };
  auto at = [&](int p) { return amount(NumberIn(variant, p)); };
  if (text(7) == "2") Purpose = 2;
  for (int p = 11; p <= 20; ++p) Mark[static_cast<std::size_t>(p)] = text(p) == "1";
  ExemptionYear = static_cast<std::int16_t>(t.Whole(21, 0, 9999));
  for (int p = 23; p <= 27; p += 2) P(p) = at(p);
  for (int p = 28; p <= 37; ++p) P(p) = at(p);
  LossSources = text(38);
  for (int p = 39; p <= 71; ++p) P(p) = at(p);
  P(72) = P(71);
  P(73) = at(73);
  P(74) = at(74);
  AdditionTitles = text(NumberIn(variant, 75));
  for (int p = 76; p <= 84; ++p) P(p) = at(p);
  ReadSettlement(t, variant, kVariants[variant].lastPosition, true);
  SyncTyped();
  // PIT/O's caps as the chain handed them when the return was written.
  if (pages.pitO) {
    pages.pitO->donationBaseIncome[0] = P(30) + P(35);
    pages.pitO->incomeCap[0] = P(30) + P(35) - P(39) - P(40) - P(41);
    pages.pitO->taxCap[0] = P(78);
  }
}

}  // namespace PIT36L19
