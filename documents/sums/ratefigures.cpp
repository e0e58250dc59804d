#include "documents/sums/ratefigures.h"

#include "documents/record/ratetotals.h"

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

CAmount RateFigures::NetTotal() const { return ratetotals::Net(*this); }

CAmount RateFigures::VatTotal() const { return ratetotals::Vat(*this); }

CAmount RateFigures::TaxedNetTotal() const { return ratetotals::TaxedNet(*this); }

RateFigures RateFigures::PartInPln(const DocRecord& doc, CAmount gross) {
  RateFigures part(doc);
  part.Scale(gross);
  part.ConvertToPln(doc);
  return part;
}

RateFigures RateFigures::PartInPln(const DocRecord& doc, CAmount before, CAmount gross) {
  RateFigures part(doc);
  part.ScalePart(before, gross);
  part.ConvertToPln(doc);
  return part;
}

void RateFigures::Scale(CAmount newGross) { ratetotals::Scale(*this, newGross); }

void RateFigures::ScalePart(CAmount before, CAmount part) {
  ratetotals::ScalePart(*this, before, part);
}

void RateFigures::ConvertToPln(const DocRecord& from) {
  if (from.NeedsConversionToPln()) ToPlnAtRate(from.xrate);
}

void RateFigures::ToPlnAtRate(std::int32_t rate) { ratetotals::ToPln(*this, rate); }
