#pragma once

#include "base/amount/amount.h"
#include "documents/record/docrecord.h"

// The thirteen per-rate amounts of a document apart from the rest of its
// record: what the sums scale to a register line's part and take in złoty,
// with no copy of the record's texts.
struct RateFigures {
  CAmount netBasic, vatBasic, netReduced, vatReduced, netSuperReduced, vatSuperReduced, netFarmer,
      vatFarmer, netTaxi, vatTaxi, netZero, netExempt, netNotSubject;

  explicit RateFigures(const DocRecord& doc);
  // The figures of a part of a document (a register line's, a correction's):
  // scaled to the part's gross, then taken in złoty, as the record's own
  // ScaleAmounts and ConvertToPln would make them.
  static RateFigures PartInPln(const DocRecord& doc, CAmount gross);
  // The part a register line of that gross brings after the earlier lines
  // brought before (ratetotals::ScalePart), in złoty.
  static RateFigures PartInPln(const DocRecord& doc, CAmount before, CAmount gross);

  // As the record's totals, added in the same order (null travels through).
  CAmount NetTotal() const;
  CAmount VatTotal() const;
  CAmount GrossTotal() const { return NetTotal() + VatTotal(); }
  CAmount TaxedNetTotal() const;
  // As DocRecord::ScaleAmounts.
  void Scale(CAmount newGross);
  // The part of a register line (ratetotals::ScalePart).
  void ScalePart(CAmount before, CAmount part);
  // As DocRecord::ConvertToPln on these amounts, at the currency and rate of
  // the record they came from (unconverted).
  void ConvertToPln(const DocRecord& from);
  // Into złoty at a record's rate, for a record that needs the conversion.
  void ToPlnAtRate(std::int32_t rate);
};
