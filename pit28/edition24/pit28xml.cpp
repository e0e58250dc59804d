#include <cstdlib>
#include <string>

#include "base/msgbox/msgbox.h"
#include "pit28/edition24/pit28pg.h"

namespace PIT28_24 {

using pit28::PositionName;

bool PIT28Pg::WritePositions(XmlElemRef& into, const pit28::AttachFlags& flags) const {
  if (Purpose) into.AddChildText("P_6A", Purpose == 2 ? "2" : "1");
  pit28::PositionWriter w(into, 19);
  w.Amounts(*this, 19, 37);
  w.Skip(3);
  w.Amounts(*this, 41, 50);
  w.Skip(10);
  for (int k = 0; k < kColumns; ++k)
    w.Text(Proportions[k].IsNull() ? "" : Proportions[k].Format(false, false, true, false, true));
  w.Skip(8);
  w.Amounts(*this, 78, 80);
  w.Amount(P(81), 2, true);
  w.Amounts(*this, 82, 86);
  w.Skip();
  w.Amounts(*this, 88, 96);
  w.Skip();
  w.Amounts(*this, 98, 104);
  w.Skip(2);
  w.Amounts(*this, 107, 115);
  w.Skip();
  w.Amount(P(117), 2, true);
  w.Amount(P(118));
  w.Skip();
  w.Amounts(*this, 120, 126);
  w.Skip();
  w.Amounts(*this, 128, 129);
  w.Skip();
  w.Amounts(*this, 131, 137);
  w.Skip();
  w.Amount(P(139), 2, !P(140).IsZero());
  w.Amount(P(140));
  w.Skip();
  w.Amounts(*this, 142, 148);
  w.Skip();
  w.Amounts(*this, 150, 151);
  w.Skip();
  w.Amounts(*this, 153, 159);
  w.Skip(2);
  w.Amounts(*this, 162, 170, 0);
  w.Skip(4);
  w.Amounts(*this, 175, 183);
  w.Skip();
  w.Amount(P(185), 2, true);
  w.Amounts(*this, 186, 188);
  w.Amount(P(189), 2, true);
  w.Amounts(*this, 190, 191);
  w.Amount(P(192), 2, true);
  w.Amount(P(193));
  w.Amount(P(194), 0, true);
  WriteExemption(w, P(196));
  w.Amount(P(198), 0);
  if (P(200).IsZero()) w.Amount(P(199), 0, true); else w.Skip();
  w.Amount(P(200), 0);
  w.Amounts(*this, 201, 211, 0);
  w.Amount(MonthsToNovember(), 0);
  w.Amount(P(213), 0);
  WriteOpp(w, P(215), flags.pitO);
  // PIT/D filed elsewhere: written here, numbered after the flags.
  WriteElsewhere(into, flags.pitD);
  w.Flag(flags.pitD);
  w.Flag(flags.pitD && flags.pit2K);
  w.Flag(flags.partnerships);
  w.Flag(flags.wz);
  if (!WriteEnd(w, kVariant.lastPosition)) return false;
  if (CAmount() < P(200) && !AccountHolder.empty()) {
    const std::string country = AccountIban.substr(0, 2);
    into.AddChildText(PositionName(230), AccountHolder);
    if (country != "PL") {
      into.AddChildText(PositionName(231, "A"), country);
      into.AddChildText(PositionName(232, "_2"), AccountSwift);
    }
    into.AddChildText(PositionName(232, "_1"), AccountIban);
    into.AddChildText(PositionName(233), AccountCurrency);
  }
  return true;
}

CAmount PIT28Pg::MonthsToNovember() const {
  CAmount sum;
  for (int p = 201; p <= 211; ++p) sum += P(p);
  return sum.Round(0);
}

void PIT28Pg::ReadPositions(const XmlElemRef& from) {
  const pit28::PositionTexts t(from, kVariant.lastPosition, Stored);
  if (t.Named("6A") == "2") Purpose = 2;
  for (int p = 19; p <= kLastPosition; ++p) {
    // Proportions are recomputed, 212 is the sum of the months; the year,
    // the kind and the KRS are no amounts.
    if ((p >= 61 && p <= 69) || p == 195 || p == 197 || p == 212 || p == 214) continue;
    P(p) = t.Amount(p);
  }
  if (CAmount() < P(50))
    for (int k = 0; k < kColumns; ++k) Proportions[k] = CRatio::FromDouble(P(41 + k).Ratio(P(50)));
  TaxBaseTotal = CAmount();
  for (int p = 162; p <= 170; ++p) TaxBaseTotal += P(p);
  ReadExemption(t, 195);
  ReadOpp(t, 214);
  ReadEnd(t, 224);
  AccountHolder = t.Text(230);
  AccountIban = t.Named("232_1");
  AccountSwift = t.Named("232_2");
  AccountCurrency = t.Text(233);
}

}  // namespace PIT28_24
