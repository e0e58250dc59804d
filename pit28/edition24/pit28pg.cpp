#include "pit28/edition24/pit28pg.h"

#include "annualreturn/frame.h"

namespace PIT28_24 {
namespace {

CAmount Min(CAmount a, CAmount b) { return b < a ? b : a; }
CAmount Max(CAmount a, CAmount b) { return a < b ? b : a; }
CAmount TimesRatio(CAmount a, CRatio r) { return MulAmountByRatio(a, r).Round(2); }
CRatio RatioOf(CAmount part, CAmount whole) { return CRatio::FromDouble(part.Ratio(whole)); }

}  // namespace

CAmount PIT28Pg::ShareOfT(CAmount amount, int b) const {
  return annual::ShareOf(amount, ColumnRevenue(kColumnOfBusiness[b]), BusinessRevenue());
}

CAmount PIT28Pg::OppAmountOf(CAmount taxDue) { return MulAmountByRatio(taxDue, CRatio(100)).Truncate(1); }

void PIT28Pg::ApplyRentalThreshold(CAmount threshold) {
  if (threshold < P(35)) {
    P(36) += P(35) - threshold;
    P(35) = threshold;
  }
}

void PIT28Pg::TakeRow(const PartnershipRow& row) {
  for (int s = 0; s < 9; ++s) PartnershipRevenueByRate[s] += row.taxpayerRevenue[s];
}

void PIT28Pg::ApplyRate125Limit() {
  CAmount before;
  if (Rows)
    for (const PartnershipRow& r : *Rows) before += r.taxpayerRevenue[PIT28_25::kSlot125];
  PIT28_25::ApplyRate125Limit(OwnRevenueByRate, Rows);
  CAmount moved = before;
  if (Rows)
    for (const PartnershipRow& r : *Rows) moved -= r.taxpayerRevenue[PIT28_25::kSlot125];
  PartnershipRevenueByRate[PIT28_25::kSlot125] -= moved;
  PartnershipRevenueByRate[PIT28_25::kSlot85] += moved;
}

void PIT28Pg::TakeMonthData(const Pit28Data& data) {
  std::array<CAmount, 12> due{};
  TakeMonths(data, due, P(198));
  for (int m = 1; m <= 12; ++m) P(m < 12 ? 201 + m - 1 : 213) = due[static_cast<std::size_t>(m - 1)];
}

void PIT28Pg::TakeOverYearData(const Pit28YearTotals& totals, bool takeOver) {
  P(128) = P(139) = P(150) = P(185) = CAmount();
  if (takeOver) {
    P(186) = totals.GetAmount(0);
    P(188) = totals.GetAmount(152);
    P(196) = totals.GetAmount(pit28::kYearExemptTax);
    P(215) = totals.GetAmount(8);
  }
  RecalcTotals(false);
}

void PIT28Pg::TakeRevenueByRate() {
  for (int b = 0; b < kBusinessColumns; ++b) {
    P(19 + b) = OwnRevenueByRate[kSlotOfBusiness[b]];
    P(27 + b) = PartnershipRevenueByRate[kSlotOfBusiness[b]];
  }
}

// The positions are what the page holds: a read return has no slots.
void PIT28Pg::RecalcTotals(bool show) {
  P(26) = P(34) = CAmount();
  for (int b = 0; b < kBusinessColumns; ++b) {
    P(26) += P(19 + b);
    P(34) += P(27 + b);
    P(41 + kColumnOfBusiness[b]) = P(19 + b) + P(27 + b);
  }
  P(37) = P(35) + P(36);
  P(41 + kRental85) = P(35);
  P(41 + kRental125) = P(36);
  P(50) = P(26) + P(34) + P(37);
  N().SetRevenueBase(P(50));
  if (CAmount() < P(50)) {
    for (int k = 0; k < kColumns; ++k) Proportions[k] = RatioOf(P(41 + k), P(50));
  } else {
    P(50) = CAmount();
  }
  RecalcDeductions(show);
}

void PIT28Pg::RecalcDeductions(bool show) {
  CAmount r = P(50);
  P(78) = Min(r, Max(CAmount(), LossesFromBooks));
  r -= P(78);
  P(79) = Min(r, Max(CAmount(), SocialContribFromBooks));
  r -= P(79);
  P(80) = Min(r, Max(CAmount(), N().DeductionsFromIncome(r)));
  r -= P(80);
  P(81) = r;
  P(82) = Min(N().InterestRelief(), P(81));
  P(83) = P(81) - P(82);
  P(84) = Min(N().HousingFromRevenue(), P(83));
  P(85) = P(78) + P(79) + P(80) + P(82) + P(84);
  for (int k = 0; k < kColumns; ++k) P(88 + k) = Min(TimesRatio(P(85), Proportions[k]), P(41 + k));
  RecalcWzIncrease(show, false);
  RecalcETollRelief(show);
}

void PIT28Pg::RecalcWzIncrease(bool show, bool chain) {
  P(118) = N().WzListTotal(2) + N().WzListTotal(3);
  P(128) = CAmount();
  if (!BusinessRevenue().IsZero()) {
    for (int b = 0; b < kBusinessColumns; ++b) {
      P(120 + b) = ShareOfT(P(118), b);
      P(128) += P(120 + b);
    }
  }
  if (chain) RecalcChangedRevenue(show);
}

void PIT28Pg::RecalcETollRelief(bool show) {
  if (!BusinessRevenue().IsZero()) {
    for (int b = 0; b < kBusinessColumns; ++b) {
      const int k = kColumnOfBusiness[b];
      P(98 + b) = Min(ShareOfT(P(86), b), P(41 + k) - P(88 + k));
    }
  }
  for (int b = 0; b < kBusinessColumns; ++b) {
    const int k = kColumnOfBusiness[b];
    P(107 + k) = P(41 + k) - P(88 + k) - P(98 + b);
  }
  for (int k : {kRental85, kRental125}) P(107 + k) = P(41 + k) - P(88 + k);
  P(117) = CAmount();
  for (int k = 0; k < kColumns; ++k) P(117) += P(107 + k);
  RecalcWzDecrease(show);
}

void PIT28Pg::RecalcWzDecrease(bool show) {
  P(129) = Min(N().WzListTotal(1) + N().WzListTotal(4),
               P(117) + P(118) - P(107 + kRental85) - P(107 + kRental125));
  P(139) = CAmount();
  if (!BusinessRevenue().IsZero()) {
    for (int b = 0; b < kBusinessColumns; ++b) {
      P(131 + b) = ShareOfT(P(129), b);
      P(139) += P(131 + b);
    }
  }
  P(140) = Max(CAmount(), P(129) - P(139));
  RecalcChangedRevenue(show);
}

void PIT28Pg::RecalcChangedRevenue(bool show) {
  P(150) = CAmount();
  for (int b = 0; b < kBusinessColumns; ++b) {
    P(142 + b) = P(107 + kColumnOfBusiness[b]) + P(120 + b) - P(131 + b);
    P(150) += P(142 + b);
  }
  RecalcTaxByRate(show);
}

void PIT28Pg::RecalcTaxByRate(bool show) {
  if (!BusinessRevenue().IsZero()) {
    const CAmount cap = Min(P(151), P(150));
    for (int b = 0; b < kBusinessColumns; ++b) P(153 + b) = ShareOfT(cap, b);
  }
  // A decrease spread by revenue may exceed a column: its base stops at 0.
  for (int b = 0; b < kBusinessColumns; ++b)
    P(162 + kColumnOfBusiness[b]) = Max(CAmount(), (P(142 + b) - P(153 + b)).Round(0));
  for (int k : {kRental85, kRental125}) P(162 + k) = CAmount(P(107 + k)).Round(0);
  TaxBaseTotal = P(185) = CAmount();
  for (int k = 0; k < kColumns; ++k) {
    TaxBaseTotal += P(162 + k);
    P(175 + k) = TimesRatio(P(162 + k), CRatio(kColumnRate[k]));
    P(185) += P(175 + k);
  }
  RecalcLumpSum(show);
}

void PIT28Pg::RecalcLumpSum(bool show) {
  P(189) = Max(CAmount(), P(185) + P(186) - P(188));
  RecalcTaxDue(show);
}

void PIT28Pg::RecalcTaxDue(bool show) {
  P(190) = Min(HealthContribFromBooks, P(189));
  const CAmount left = P(189) - P(190);
  P(191) = Min(N().DeductionsFromTax(left), left);
  P(192) = left - P(191);
  P(193) = Min(N().HousingFromTax(), P(192));
  P(194) = (P(192) - P(193)).Round(0);
  RecalcPayment(show);
  if (!KrsNumber.empty()) RecalcOppAmount(show);
}

void PIT28Pg::RecalcPayment(bool) {
  P(199) = Max(CAmount(), P(194) + P(196) - P(198));
  P(200) = Max(CAmount(), P(198) - P(194) - P(196));
}

void PIT28Pg::RecalcOppAmount(bool) { P(215) = OppAmountOf(P(194)); }

}  // namespace PIT28_24
