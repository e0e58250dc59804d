#pragma once

#include "bank/currency/conversions.h"
#include "base/amount/amount.h"

// The arithmetic of a document's thirteen per-rate amounts, for the record
// itself and for the figures the month sums scale apart from it: totals
// added in one order (a null amount travels through), a scaling to a part
// of the gross and a conversion at the document's rate.
namespace ratetotals {

// The amounts' members, in the order they are scaled and converted.
template <class Figures>
inline constexpr CAmount Figures::*kMembers[] = {
    &Figures::netBasic,     &Figures::vatBasic,        &Figures::netReduced,
    &Figures::vatReduced,   &Figures::netSuperReduced, &Figures::vatSuperReduced,
    &Figures::netFarmer,    &Figures::vatFarmer,       &Figures::netTaxi,
    &Figures::vatTaxi,      &Figures::netZero,         &Figures::netExempt,
    &Figures::netNotSubject};

template <class Figures>
CAmount Net(const Figures& f) {
  return f.netBasic + f.netReduced + f.netSuperReduced + f.netFarmer + f.netTaxi + f.netZero +
         f.netExempt + f.netNotSubject;
}

template <class Figures>
CAmount Vat(const Figures& f) {
  return f.vatBasic + f.vatReduced + f.vatSuperReduced + f.vatFarmer + f.vatTaxi;
}

template <class Figures>
CAmount TaxedNet(const Figures& f) {
  return f.netBasic + f.netReduced + f.netSuperReduced + f.netFarmer + f.netTaxi + f.netZero;
}

// Each amount in proportion to newGross, to the grosz; nothing changes for
// the same gross, a zero or null gross or target, or a target beyond the
// gross.
template <class Figures>
void Scale(Figures& f, CAmount newGross) {
  const CAmount g = Net(f) + Vat(f);
  if (newGross == g || g.IsZero() || g.IsNull() || newGross.IsNull()) return;
  if (g > CAmount() ? newGross > g : newGross < g) return;
  const double r = newGross.Ratio(g);
  for (CAmount Figures::*member : kMembers<Figures>)
    f.*member = MultiplyAmountByDouble(f.*member, r).Round(2);
}

// The part of the figures one of a document's register lines brings: each
// amount's share up to and including the line (the gross its earlier lines
// brought, before, and the line's own, part) less its share up to the line,
// each as Scale makes it. The parts of a document registered whole then add
// up to each of its amounts (art. 21 ust. 1 of the VAT act: the tax arises
// "w tej części"); each part scaled on its own lost or gained a grosz (three
// 41,00 of 100,00 + 23,00 gave 99,99 and 23,01). A null amount makes every
// figure null.
template <class Figures>
void ScalePart(Figures& f, CAmount before, CAmount part) {
  const CAmount through = before + part;
  if (through.IsNull()) {
    for (CAmount Figures::*member : kMembers<Figures>) f.*member = CAmount::Null();
    return;
  }
  if (before.IsZero()) {
    Scale(f, part);
    return;
  }
  Figures upTo = f;
  Scale(upTo, through);
  Scale(f, before);
  for (CAmount Figures::*member : kMembers<Figures>) f.*member = upTo.*member - f.*member;
}

// Each amount in złoty at the rate given.
template <class Figures>
void ToPln(Figures& f, std::int32_t rate) {
  for (CAmount Figures::*member : kMembers<Figures>)
    f.*member = AmountToPlnAtRate(f.*member, rate, true);
}

}  // namespace ratetotals
