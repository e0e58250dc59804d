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
  for (int first : {21, 26}) {
    const bool none = first == 21 ? P(21).IsZero() && P(22).IsZero() && P(23).IsZero() && P(24).IsZero() &&
                                        P(25).IsZero()
                                  : P(26).IsZero() && P(27).IsZero() && P(30).IsZero();
    if (none) {
      w.Skip(5);
      continue;
    }
    w.Amount(P(first), 2, true);
    w.Amount(P(first + 1));
    w.Amount(P(first + 2), 2, true);
    w.Amount(P(first + 3));
    w.Amount(P(first + 4), 0, true);
  }
  w.Amount(P(31));
  if (!P(33).IsZero()) {
    w.Text(LossSources);
    w.Amount(P(33));
  } else {
    w.Skip(2);
  }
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
  if (!P(67).IsZero()) {
    w.Text(NormalizeSpaces(AdditionTitles));
    w.Amount(P(67));
  } else {
    w.Skip(2);
  }
  w.Amount(P(68));
  w.Amount(P(69), 2, true);
  w.Amount(P(70));
  w.Amount(P(71));
  w.Amount(P(72), 2, true);
  w.Amount(P(73), 0, true);
  w.Amount(P(74), 0);
  if (CAmount() < P(76)) {
    w.Skip();
    w.Amount(P(76), 0, true);
  } else {
    w.Amount(P(75), 0, true);
    w.Skip();
  }
  for (int row = 0; row < 13; ++row) {
    into.AddChildAmount(PosName(DueNumber(row)), row < 12 ? Due[static_cast<std::size_t>(row)] : P(25), 0, false);
    into.AddChildAmount(PosName(PaidNumber(row)), row < 12 ? Paid[static_cast<std::size_t>(row)] : P(129), 0,
                        false);
  }
  w.n = 129;
  w.Amount(P(129), 0);
  w.Text("0");
  for (int p = 131; p <= 134; ++p) w.Amount(P(p));
  w.Amount(P(135), 0);
  if (CAmount() < P(137)) {
    w.Skip();
    w.Amount(P(137), 2, true);
  } else {
    w.Amount(P(136), 2, true);
    w.Skip();
  }
  w.Skip(12);
  for (int m = 0; m < 12; ++m) w.Amount(Interest[static_cast<std::size_t>(m)], 0);
  w.Skip();
  if (!P(164).IsZero()) {
    w.Text(KrsNumber);
    w.Amount(P(164), 1, true);
    w.Text(OppPurpose);
    w.Mark(OppConsent);
  } else {
    w.Skip(4);
  }
  w.Text(OppInfo);
  w.Mark(flags.pitB);
  if (!P(37).IsZero()) into.AddChildText("zbr", "1");
  w.Mark(!P(135).IsZero());
  w.Text(flags.zgCountries > 0 ? std::to_string(flags.zgCountries) : "");
  into.RenameElements("zbr", PosName(w.n), false);
  w.Skip(4);
  w.Mark(NeedsPitO());
  w.Skip(2);
  w.Mark(flags.wz);
  w.Skip();
  const int last = kVariants[variant].lastPosition;
  if (w.n != last - 4) {
    MsgBoxId(11105, MB_OK | MB_ICONSTOP);
    return false;
  }
  if (CAmount() < P(137) && !AccountHolder.empty()) {
    const std::string country = AccountIban.substr(0, 2);
    const bool foreign = country != "PL";
    into.AddChildText(PosName(last - 4), AccountHolder);
    if (foreign) into.AddChildText(PosName(last - 3, "A"), country);
    if (foreign) into.AddChildText(PosName(last - 1, "_2"), AccountSwift);
    into.AddChildText(PosName(last - 2), AccountCurrency);
    into.AddChildText(PosName(last - 1, "_1"), AccountIban);
  }
  into.AddChildText(PosName(last), LargeFamilyCard ? "1" : "");
  return true;
}

void PIT36LPg::ReadPositions(const XmlElemRef& from, int variant) {
  const flat::PositionTexts t(from, kPositions);
  if (t.Text(7) == "2") Purpose = 2;
  for (int p = 11; p <= 20; ++p) Mark[static_cast<std::size_t>(p)] = t.Mark(p);
  ExemptionYear = static_cast<std::int16_t>(std::atoi(t.Lettered("12A").c_str()));
  for (int p = 21; p <= 31; ++p) P(p) = t.Amount(p);
  LossSources = t.Text(32);
  for (int p = 33; p <= 65; ++p) P(p) = t.Amount(p);
  AdditionTitles = t.Text(66);
  for (int p = 67; p <= 76; ++p) P(p) = t.Amount(p);
  for (int row = 0; row < 12; ++row) {
    Due[static_cast<std::size_t>(row)] = t.Amount(DueNumber(row));
    Paid[static_cast<std::size_t>(row)] = t.Amount(PaidNumber(row));
    Interest[static_cast<std::size_t>(row)] = t.Amount(150 + row);
  }
  P(25) = t.Amount(DueNumber(12));
  P(129) = t.Amount(PaidNumber(12));
  P(129) = t.Amount(129);
  for (int p = 131; p <= 137; ++p) P(p) = t.Amount(p);
  KrsNumber = t.Text(163);
  P(164) = t.Amount(164);
  OppPurpose = t.Text(165);
  OppConsent = t.Mark(166);
  OppInfo = t.Text(167);
  const int last = kVariants[variant].lastPosition;
  AccountHolder = t.Text(last - 4);
  AccountCurrency = t.Text(last - 2);
  AccountIban = t.Lettered(std::to_string(last - 1) + "_1");
  AccountSwift = t.Lettered(std::to_string(last - 1) + "_2");
  LargeFamilyCard = t.Mark(last);
  for (int p : {31, 33, 34}) Typed(p) = P(p);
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
