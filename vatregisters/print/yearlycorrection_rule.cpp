#include "vatregisters/print/yearlycorrection.h"

CAmount WholeZloty(CAmount amount, int year, int month) {
  CAmount whole = amount;
  if (year > 2005 || (year == 2005 && month == 12)) return whole.Round(0);
  return whole.Truncate(0);
}

YearlyCorrection ComputeYearlyCorrection(const YearlyCorrectionInput& in) {
  YearlyCorrection out;
  CAmount aFa, bFa, aO, bO;
  for (int m = 1; m <= 12; ++m) {
    const auto i = static_cast<std::size_t>(m - 1);
    aFa += in.fixedByRatio[i];
    bFa += in.fixedInFull[i];
    aO += in.otherByRatio[i];
    bO += in.otherInFull[i];
    if (!(in.periodEnds & (1u << (m - 1)))) continue;
    auto deducted = [&](CAmount a, CAmount b, CRatio p) {
      CAmount byRatio = a;
      byRatio.MulRatio(p).Round(2);
      return WholeZloty(byRatio + b, in.year, m);
    };
    std::array<CAmount, 6>& row = out.months[i];
    row[0] = deducted(aFa, bFa, in.projected);
    row[1] = deducted(aFa, bFa, in.computed);
    row[2] = row[1] - row[0];
    row[3] = deducted(aO, bO, in.projected);
    row[4] = deducted(aO, bO, in.computed);
    row[5] = row[4] - row[3];
    for (std::size_t k = 0; k < 6; ++k) out.totals[k] += row[k];
    aFa = bFa = aO = bO = CAmount();
  }
  return out;
}
