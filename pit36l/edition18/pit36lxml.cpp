#include <cstdlib>
#include <string>

#include "base/text/compose.h"
#include "ownertax/attachments/pito.h"
#include "pit36l/edition18/pit36lpg.h"
#include "pit36l/edition18/variants.h"
#include "pit36l/flat/positions.h"

namespace PIT36L18 {

using flat::Max0;
using flat::Numbered;
using flat::PosName;

namespace {
// The month table: due then paid of each row (months 1-6, 7-12, total).
int DueNumber(int row) { return row < 6 ? 77 + row : row < 12 ? 101 + row - 6 : 107; }
int PaidNumber(int row) { return row < 6 ? 95 + row : row < 12 ? 122 + row - 6 : 128; }
}  // namespace

bool PIT36LPg::WritePositions(XmlElemRef& into, int variant, const flat::AttachFlags& flags) const {
  if (Purpose) into.AddChildText("P_7", Purpose == 2 ? "2" : "1");
  Numbered w(into, 11);
  w.Mark(Mark[11]);
  w.Mark(Mark[12]);
  if (Mark[12] && ExemptionYear != 0)
    into.AddChildAmount("P_12A", CAmount::FromRaw(ExemptionYear * CAmount::kScale), 0, true);
  for (int p = 13; p <= 20; ++p) w.Mark(Mark[static_cast<std::size_t>(p)]);
  w.IncomeGroups(21, [this](int p) { return P(p); });
  w.Amount(P(31));
  w.TextWithAmount(LossSources, P(33));
  for (int p = 34; p <= 55; ++p) w.Amount(P(p));
  w.Amount(P(56), 2, true);
  w.Amount(P(57));
  w.Amount(P(58));
  w.Amount(P(59), 2, true);
  w.Amount(P(60));
  w.Amount(P(61));
  w.Amount(P(62), 2, true);
  w.Amount(P(63), 2, true);
  w.Amount(P(64), 0, true);
  w.Amount(P(65), 2, true);
  w.TextWithAmount(NormalizeSpaces(AdditionTitles), P(67));
  w.Amount(P(68));
  w.Amount(P(69), 2, true);
  w.Amount(P(70));
  w.Amount(P(71));
  w.Amount(P(72), 2, true);
  w.Amount(P(73), 0, true);
  w.Amount(P(74), 0);
  w.OneOf(P(75), P(76), 0);
  WriteMonthTable(into, &DueNumber, &PaidNumber, P(25), P(129));
  w.n = 129;
  return WriteSettlement(into, w, SettlementOf(), flags, kVariants[variant].lastPosition);
}

PIT36LPg::Settlement PIT36LPg::SettlementOf() const {
  Settlement s{P(129), P(131), P(132), P(133), P(134), P(135), P(136), P(137), P(164), std::nullopt, false, false};
  s.research = !P(37).IsZero();
  s.wzMarkPlace = true;
  return s;
}

void PIT36LPg::ReadPositions(const XmlElemRef& from, int variant) {
  const flat::PositionTexts t(from, kPositions, Stored);
  if (t.Text(7) == "2") Purpose = 2;
  for (int p = 11; p <= 20; ++p) Mark[static_cast<std::size_t>(p)] = t.Mark(p);
  ExemptionYear = static_cast<std::int16_t>(t.WholeLettered("12A", 0, 9999));
  for (int p = 21; p <= 31; ++p) P(p) = t.Amount(p);
  LossSources = t.Text(32);
  for (int p = 33; p <= 65; ++p) P(p) = t.Amount(p);
  AdditionTitles = t.Text(66);
  for (int p = 67; p <= 76; ++p) P(p) = t.Amount(p);
  ReadMonthTable(t, &DueNumber, &PaidNumber, [](int month) { return 150 + month; });
  P(25) = t.Amount(DueNumber(12));
  P(129) = t.Amount(PaidNumber(12));
  P(129) = t.Amount(129);
  for (int p = 131; p <= 137; ++p) P(p) = t.Amount(p);
  P(164) = t.Amount(164);
  ReadSettlementTexts(t, 163, kVariants[variant].lastPosition);
  for (int p : {31, 33, 34}) Typed(p) = P(p);
  // The health contributions off the tax have no edit: the filed amount
  // stands as the proposal, or the next recomputation would drop it.
  HealthFromBooks = P(70);
  // The incomes between the deductions as the return was written, and
  // PIT/O's caps from them.
  Income = P(23) + P(28);
  AfterExemption = Max0(Income - P(31));
  AfterLosses = Max0(AfterExemption - P(33));
  AfterSocial = Max0(AfterLosses - P(34));
  if (pages.pitO) {
    pages.pitO->donationBaseIncome[0] = Income;
    pages.pitO->incomeCap[0] = AfterSocial;
    pages.pitO->taxCap[0] = P(69) - P(70);
  }
}

}  // namespace PIT36L18
