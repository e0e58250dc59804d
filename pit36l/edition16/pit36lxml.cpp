#include <cstdlib>
#include <string>

#include "base/msgbox/msgbox.h"
#include "base/text/compose.h"
#include "ownertax/attachments/pito.h"
#include "pit36l/edition16/pit36lpg.h"
#include "pit36l/edition16/variants.h"
#include "pit36l/flat/positions.h"

namespace PIT36L16 {

using flat::Numbered;
using flat::PosName;

bool PIT36LPg::WritePositions(XmlElemRef& into, int variant, const flat::AttachFlags& flags) const {
  Numbered w(into, 11);
  WriteMarks(into, w, variant == 1 ? 21 : 19);
  const int shift = 22 - w.n;
  w.IncomeGroups(w.n, [this, shift](int n) { return P(n + shift); });
  w.Amount(P(32));
  w.TextWithAmount(LossSources, P(34));
  if (!P(35).IsZero() || !P(36).IsZero()) {
    w.Amount(P(35), 2, true);
    w.Amount(P(36));
  } else {
    w.Skip(2);
  }
  for (int p = 37; p <= 47; ++p) w.Amount(P(p));
  if (variant == 1) {
    w.Amount(P(48), 2, true);
    for (int p = 49; p <= 60; ++p) w.Amount(P(p));
    w.Amount(P(61), 2, true);
    w.Amount(P(62));
  }
  w.Amount(P(63), 2, true);
  w.Amount(P(64), 0, true);
  w.Amount(P(65), 2, true);
  w.Amount(P(66));
  if (variant == 1 && !P(66).IsZero()) into.AddChildText("P_66A", NormalizeSpaces(AdditionTitles));
  w.Amount(P(67));
  w.Amount(P(68), 2, true);
  if (!P(69).IsZero() || !P(70).IsZero()) {
    w.Amount(P(69), 2, true);
    w.Amount(P(70));
  } else {
    w.Skip(2);
  }
  WriteTaxDueOn(into, w, variant);
  const Settlement s = SettlementOf(variant);
  WriteSettlementHead(w, s);
  // The attachments in the forms' order: PIT/B with PIT/BR (and in (17)
  // PIT/WZ) right after it, then PIT/IP and PIT/ZG ((16): PIT/ZG first),
  // PIT/O.
  const int base = w.n;
  auto mark = [&](int offset, bool on) {
    if (on) into.AddChildText(PosName(base + offset), "1");
  };
  const std::string countries = flags.zgCountries > 0 ? std::to_string(flags.zgCountries) : std::string();
  mark(0, flags.pitB);
  if (variant == 0) {
    mark(3, flags.pitB && s.research);
    into.AddChildText(PosName(base + 2), countries);
    mark(1, !P(135).IsZero());
  } else {
    mark(3, s.research);
    mark(10, flags.wz);
    mark(1, !P(135).IsZero());
    into.AddChildText(PosName(base + 2), countries);
  }
  mark(7, NeedsPitO());
  w.n = base + (variant == 0 ? 11 : 12);
  const int last = kVariants[variant].lastPosition;
  if (w.n != last - 3) {
    MsgBoxId(11105, MB_OK | MB_ICONSTOP);
    return false;
  }
  WriteAccount(into, s, last - 3, last);
  return true;
}

void PIT36LPg::ReadPositions(const XmlElemRef& from, int variant) {
  const flat::PositionTexts t(from, kPositions, Stored);
  const auto num = [variant](int p) { return NumberIn(variant, p); };
  const auto at = [&](int p) { return num(p) ? t.Amount(num(p)) : CAmount(); };
  ReadMarks(t, variant, 21);
  for (int p = 22; p <= 76; ++p)
    if (p != 33) P(p) = at(p);
  LossSources = t.Text(num(33));
  AdditionTitles = variant == 1 ? t.Lettered("66A") : std::string();
  ReadSettlement(t, variant, kVariants[variant].lastPosition, false);
  AfterReading();
}

}  // namespace PIT36L16
