#pragma once

#include <span>

// The deductions a lump-sum taxpayer enters month by month, by page of the
// deductions sheet and tax year: page 1 from revenue, page 2 from the tax.
struct DeductionKind {
  const char* name;
  int offset;      // of its amount in the month record of the data file
  int textOffset;  // "Inne ulgi": its text in December's record, else -1
};

// The kinds of a page (1 or 2) in a tax year, in list order.
std::span<const DeductionKind> DeductionKinds(int page, int year);

// The offsets summed as deductions of a month by the lump-sum computation:
// from revenue and from the tax.
std::span<const int> RevenueDeductionOffsets(int year);
std::span<const int> TaxDeductionOffsets(int year);
