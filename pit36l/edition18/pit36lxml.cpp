#include <cstdlib>
#include <string>

#include "base/text/compose.h"
#include "ownertax/attachments/pito.h"
#include "pit36l/edition18/pit36lpg.h"
#include "pit36l/edition18/variants.h"
#include "pit36l/flat/positions.h"

namespace PIT36L18 {

using flat::Numbered;
using flat::PosName;

bool PIT36LPg::WritePositions(XmlElemRef& into, int variant, const flat::AttachFlags& flags) const {
  Numbered w(into, 11);
  WriteMarks(into, w, 20);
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
  WriteTaxDueOn(into, w, variant);
  return WriteSettlement(into, w, SettlementOf(variant), flags, kVariants[variant].lastPosition);
}

void PIT36LPg::ReadPositions(const XmlElemRef& from, int variant) {
  const flat::PositionTexts t(from, kPositions, Stored);
  ReadMarks(t, variant, 20);
  for (int p = 21; p <= 31; ++p) P(p) = t.Amount(p);
  LossSources = t.Text(32);
  for (int p = 33; p <= 65; ++p) P(p) = t.Amount(p);
  AdditionTitles = t.Text(66);
  for (int p = 67; p <= 76; ++p) P(p) = t.Amount(p);
  ReadSettlement(t, variant, kVariants[variant].lastPosition, true);
  AfterReading();
}

}  // namespace PIT36L18
