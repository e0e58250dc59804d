#include "documents/sums/ratefigures.h"

#include "bank/currency/conversions.h"

namespace {

// In the order DocRecord scales and converts them.
CAmount RateFigures::*const kAmounts[] = {
    &RateFigures::netBasic,     &RateFigures::vatBasic,        &RateFigures::netReduced,
    &RateFigures::vatReduced,   &RateFigures::netSuperReduced, &RateFigures::vatSuperReduced,
    &RateFigures::netFarmer,    &RateFigures::vatFarmer,       &RateFigures::netTaxi,
    &RateFigures::vatTaxi,      &RateFigures::netZero,         &RateFigures::netExempt,
    &RateFigures::netNotSubject};

}  // namespace

RateFigures::RateFigures(const DocRecord& doc)
    : netBasic(doc.netBasic),
      vatBasic(doc.vatBasic),
      netReduced(doc.netReduced),
      vatReduced(doc.vatReduced),
      netSuperReduced(doc.netSuperReduced),
      vatSuperReduced(doc.vatSuperReduced),
      netFarmer(doc.netFarmer),
      vatFarmer(doc.vatFarmer),
      netTaxi(doc.netTaxi),
      vatTaxi(doc.vatTaxi),
      netZero(doc.netZero),
      netExempt(doc.netExempt),
      netNotSubject(doc.netNotSubject) {}

CAmount RateFigures::NetTotal() const {
  return netBasic + netReduced + netSuperReduced + netFarmer + netTaxi + netZero + netExempt +
         netNotSubject;
}

CAmount RateFigures::VatTotal() const {
  return vatBasic + vatReduced + vatSuperReduced + vatFarmer + vatTaxi;
}

CAmount RateFigures::TaxedNetTotal() const {
  return netBasic + netReduced + netSuperReduced + netFarmer + netTaxi + netZero;
}

void RateFigures::Scale(CAmount newGross) {
  const CAmount g = GrossTotal();
  if (newGross == g || g.IsZero() || g.IsNull() || newGross.IsNull()) return;
  if (g > CAmount() ? newGross > g : newGross < g) return;
  const double r = newGross.Ratio(g);
  for (CAmount RateFigures::*member : kAmounts)
    this->*member = MultiplyAmountByDouble(this->*member, r).Round(2);
}

void RateFigures::ConvertToPln(const DocRecord& from) {
  if (!from.NeedsConversionToPln()) return;
  for (CAmount RateFigures::*member : kAmounts)
    this->*member = AmountToPlnAtRate(this->*member, from.xrate, true);
}
