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

namespace {

// The month table: due then paid of each row, numbered by the form
// (months 1-6, 7-12, the total).
int DueNumber(int variant, int row) {
  const int p = row < 6 ? 85 + row : row < 12 ? 109 + row - 6 : 115;
  return NumberIn(variant, p);
}
int PaidNumber(int variant, int row) {
  const int p = row < 6 ? 103 + row : row < 12 ? 130 + row - 6 : 136;
  return NumberIn(variant, p);
}
int InterestNumber(int variant, int month) { return NumberIn(variant, 159 + month); }

}  // namespace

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
  w.Amount(P(79));
  w.Amount(P(80), 2, true);
  w.Amount(P(81), 0, true);
  w.Amount(P(82), 0);
  w.OneOf(P(83), P(84), 0);
  WriteMonthTable(
      into, [variant](int row) { return DueNumber(variant, row); },
      [variant](int row) { return PaidNumber(variant, row); }, P(32), P(137));
  w.n = PaidNumber(variant, 12) + 1;
  return WriteSettlement(into, w, SettlementOf(variant), flags, kVariants[variant].lastPosition);
}

PIT36LPg::Settlement PIT36LPg::SettlementOf(int variant) const {
  Settlement s{P(137), P(139), P(140), P(141), P(142), P(143), P(145), P(146), P(173), P(144), false, false};
  s.research = !P(43).IsZero();
  s.wzMarkPlace = variant == 0;
  return s;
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
  ReadMonthTable(
      t, [variant](int row) { return DueNumber(variant, row); },
      [variant](int row) { return PaidNumber(variant, row); },
      [variant](int month) { return InterestNumber(variant, month); });
  P(32) = amount(DueNumber(variant, 12));
  P(137) = amount(PaidNumber(variant, 12));
  P(137) = at(137);
  for (int p = 139; p <= 146; ++p) P(p) = at(p);
  P(173) = at(173);
  ReadSettlementTexts(t, NumberIn(variant, 172), kVariants[variant].lastPosition);
  SyncTyped();
  // PIT/O's caps as the chain handed them when the return was written.
  if (pages.pitO) {
    pages.pitO->donationBaseIncome[0] = P(30) + P(35);
    pages.pitO->incomeCap[0] = P(30) + P(35) - P(39) - P(40) - P(41);
    pages.pitO->taxCap[0] = P(78);
  }
}

}  // namespace PIT36L19
