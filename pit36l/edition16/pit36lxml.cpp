#include <cstdlib>
#include <string>

#include "base/msgbox/msgbox.h"
#include "base/text/compose.h"
#include "ownertax/attachments/pito.h"
#include "pit36l/edition16/pit36lpg.h"
#include "pit36l/edition16/variants.h"
#include "pit36l/flat/positions.h"

namespace PIT36L16 {

using flat::Max0;
using flat::Numbered;
using flat::PosName;

namespace {
// The month table in (17)'s numbers: due then paid of each row (months
// 1-6, 7-12, the totals).
int DueNumber(int row) { return row < 6 ? 77 + row : row < 12 ? 101 + row - 6 : 107; }
int PaidNumber(int row) { return row < 6 ? 95 + row : row < 12 ? 122 + row - 6 : 128; }
}  // namespace

PIT36LPg::Settlement PIT36LPg::SettlementOf() const {
  Settlement s{P(129), P(131), P(132), P(133), P(134), P(135), P(136), P(137), P(164), std::nullopt, false, false};
  s.research = !P(39).IsZero();
  s.wzMarkPlace = VariantIndex == 1;
  s.holder = 180;
  return s;
}

bool PIT36LPg::WritePositions(XmlElemRef& into, int variant, const flat::AttachFlags& flags) const {
  const auto num = [variant](int p) { return NumberIn(variant, p); };
  if (Purpose) into.AddChildText("P_7", Purpose == 2 ? "2" : "1");
  Numbered w(into, 11);
  w.Mark(Mark[11]);
  w.Mark(Mark[12]);
  if (Mark[12] && ExemptionYear != 0) into.AddChildText("P_12A", std::to_string(ExemptionYear));
  for (int p = 13; p <= (variant == 1 ? 21 : 19); ++p) w.Mark(Mark[static_cast<std::size_t>(p)]);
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
  w.Amount(P(71));
  w.Amount(P(72), 2, true);
  w.Amount(P(73), 0, true);
  w.Amount(P(74), 0);
  w.OneOf(P(75), P(76), 0);
  WriteMonthTable(
      into, [&](int row) { return num(DueNumber(row)); }, [&](int row) { return num(PaidNumber(row)); }, P(26),
      P(129));
  w.n = num(129);
  const Settlement s = SettlementOf();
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
  if (t.Text(7) == "2") Purpose = 2;
  for (int p = 11; p <= 21; ++p) Mark[static_cast<std::size_t>(p)] = num(p) && t.Mark(num(p));
  ExemptionYear = static_cast<std::int16_t>(t.WholeLettered("12A", 0, 9999));
  for (int p = 22; p <= 76; ++p)
    if (p != 33) P(p) = at(p);
  LossSources = t.Text(num(33));
  AdditionTitles = variant == 1 ? t.Lettered("66A") : std::string();
  ReadMonthTable(
      t, [&](int m) { return num(DueNumber(m)); }, [&](int m) { return num(PaidNumber(m)); },
      [&](int m) { return num(150 + m); });
  // Part D's advances give way to the table's total, the table's paid
  // total to part K's.
  P(26) = at(DueNumber(12));
  P(129) = at(PaidNumber(12));
  P(129) = at(129);
  for (int p = 131; p <= 137; ++p) P(p) = at(p);
  P(164) = at(164);
  ReadSettlementTexts(t, num(163), kVariants[variant].lastPosition, false);
  for (int p : {32, 34, 35}) Typed(p) = P(p);
  // The health contributions have no edit: the filed amount stands as the
  // advances' sum, or the next recomputation would drop it.
  HealthFromBooks = P(69);
  Income = P(24) + P(29);
  AfterExemption = Max0(Income - P(32));
  AfterLosses = Max0(AfterExemption - P(34));
  AfterSocial = Max0(AfterLosses - P(35));
  if (pages.pitO) {
    pages.pitO->donationBaseIncome[0] = Income;
    pages.pitO->incomeCap[0] = AfterSocial;
    pages.pitO->taxCap[0] = P(68) - P(69);
  }
}

}  // namespace PIT36L16
