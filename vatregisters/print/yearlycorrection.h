#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/amount/amount.h"
#include "base/amount/ratio.h"

// The yearly correction of input VAT deducted by the turnover proportion:
// for each settlement period of a year the VAT deducted by the projected and
// by the computed proportion, for fixed assets and for other purchases, and
// their differences, in whole złoty.

struct YearlyCorrectionInput {
  int year = 0;
  CRatio projected;  // the proportion projected for the year
  CRatio computed;   // the proportion computed after it
  // Bit m - 1 set: month m ends a settlement period.
  std::uint16_t periodEnds = 0x0FFF;
  // Per month: input VAT on fixed assets deductible by the proportion (A)
  // and in full (B), the same for other purchases.
  std::array<CAmount, 12> fixedByRatio{}, fixedInFull{}, otherByRatio{}, otherInFull{};
};

// Per month and in total: fixed assets projected, computed, correction; other
// purchases projected, computed, correction. Months that end no period stay
// zero.
struct YearlyCorrection {
  std::array<std::array<CAmount, 6>, 12> months{};
  std::array<CAmount, 6> totals{};
};

// Whole złoty: cut toward zero before December 2005, rounded half away from
// zero from then on.
CAmount WholeZloty(CAmount amount, int year, int month);

YearlyCorrection ComputeYearlyCorrection(const YearlyCorrectionInput& in);

// The printout "Kor_VAT" of a firm and year: refused before 2005; the
// proportions from WspOdl, the amounts from the monthly sums, the periods
// from the firm's VAT periods.
void ReportYearlyInputVatCorrection(std::int32_t firmId, const std::string& firmName, int year);
