#include "pit28/edition25/pit28pg.h"

#include <algorithm>

#include "annualreturn/frame.h"

namespace PIT28_25 {
namespace {

CAmount Min(CAmount a, CAmount b) { return b < a ? b : a; }
CAmount Max(CAmount a, CAmount b) { return a < b ? b : a; }
CAmount TimesRatio(CAmount a, CRatio r) { return MulAmountByRatio(a, r).Round(2); }
CRatio RatioOf(CAmount part, CAmount whole) {
  if (!(CAmount() < whole)) return CRatio();
  return CRatio::FromDouble(part.Ratio(whole));
}

}  // namespace

const CAmount* Rate2Column::At(int number) const {
  switch (number) {
    case 49: case 50: case 51: return &revenue;
    case 108: return &deduction;
    case 131: return &afterDeductions;
    case 146: return &increase;
    case 159: return &decrease;
    case 172: return &changed;
    case 185: return &earlierYears;
    case 196: return &base;
    case 211: return &tax;
    default: return nullptr;
  }
}

CAmount PIT28Pg::ShareOfT(CAmount amount, int column) const {
  return annual::ShareOf(amount, ColumnRevenue(column), SpreadRevenue());
}

CAmount PIT28Pg::OppAmountOf(CAmount taxDue) {
  return MulAmountByRatio(taxDue, CRatio(150)).Truncate(1);
}

void PIT28Pg::ApplyRentalThreshold(CAmount threshold) {
  if (threshold < P(46)) {
    P(45) += threshold;
    P(46) -= threshold;
  } else {
    P(45) += P(46);
    P(46) = CAmount();
  }
}

void ApplyRate125Limit(PartnershipRow::Slots& ownRevenue, std::vector<PartnershipRow>* rows) {
  CAmount& own = ownRevenue[kSlot125];
  CAmount left;
  if (!(own < Zloty(kRate125Limit))) {
    own -= Zloty(kRate125Limit);
    ownRevenue[kSlot85] += Zloty(kRate125Limit);
  } else {
    left = Zloty(kRate125Limit) - own;
    ownRevenue[kSlot85] += own;
    own = CAmount();
  }
  if (!rows) return;
  for (PartnershipRow& r : *rows) {
    if (!(CAmount() < left)) break;
    CAmount& part = r.taxpayerRevenue[kSlot125];
    if (!(CAmount() < part)) continue;
    const CAmount m = Min(part, left);
    CAmount whole = r.partnershipRevenue[kSlot125];
    if (m != part) whole = MultiplyAmountByDouble(whole, m.Ratio(part)).Round(2);
    r.partnershipRevenue[kSlot125] -= whole;
    r.partnershipRevenue[kSlot85] += whole;
    part -= m;
    r.taxpayerRevenue[kSlot85] += m;
    left -= m;
  }
}

void PIT28Pg::ApplyRate125Limit() { PIT28_25::ApplyRate125Limit(OwnRevenueByRate, Rows); }

void PIT28Pg::TakeRowsBeforeExemption() {
  if (!Rows) return;
  for (PartnershipRow& r : *Rows) {
    r.taxpayerRevenueBeforeExemption = r.taxpayerRevenue;
    r.taxpayerRevenueBeforeExemptionTotal = r.taxpayerRevenueTotal;
    for (int s = 0; s < 9; ++s) PartnershipRevenueByRate[s] += r.taxpayerRevenue[s];
  }
}

void PIT28Pg::TakeMonthData(const Pit28Data& data) {
  for (int m = 1; m <= 12; ++m) {
    const Pit28MonthData& d = data.month(m);
    LossesFromBooks += d.GetAmount(pit28::kLosses);
    SocialContribFromBooks += d.GetAmount(pit28::kSocial);
    HealthContribFromBooks += d.GetAmount(pit28::kHealthRevenue);
    if (d.GetByte(pit28::kStatus) < 2) continue;
    P(238 + m - 1) = d.GetAmount(pit28::kDue);
    P(235) += d.GetAmount(pit28::kPaid);
    const std::uint8_t kind = d.GetByte(pit28::kReliefs);
    // The reliefs of art. 21 ust. 1 pkt 152-154 are a natural person's: an
    // estate (PIT-28S) takes none.
    const int exempt = IsPit28S ? 0 : (kind & 2) ? 20 : (kind & 4) ? 22 : (kind & 8) ? 24 : 0;
    if (exempt) P(exempt) += d.GetAmount(pit28::kExempt);
  }
  HealthContribFromBooks = Max(HealthContribFromBooks, CAmount());
  P(235).Round(0);
}

void PIT28Pg::TakeOverYearData(const Pit28YearTotals& totals, bool takeOver) {
  P(156) = P(169) = P(182) = P(223) = CAmount();
  P(47) = P(45) + P(46);
  if (takeOver) {
    P(224) = totals.GetAmount(0);
    P(226) = totals.GetAmount(152);
    P(233) = totals.GetAmount(pit28::kYearExemptTax);
    P(252) = totals.GetAmount(8);
  }
  RecalcTotals(false);
}

void PIT28Pg::RecalcTotals(bool show) {
  if (ExemptRevenueEditable) {
    const CAmount a = Min(P(20) + P(22) + P(24), Zloty(kExemptCap));
    CAmount s;
    for (int i = 0; i < 9; ++i) s += OwnRevenueByRate[i] + PartnershipRevenueByRate[i];
    std::array<CAmount, 9> rest{};
    const bool spread = CAmount() < a && a < s;
    const bool zeroed = CAmount() < a && !(a < s);
    for (int b = 0; b < kBusinessColumns; ++b) {
      const int i = kSlotOfBusiness[b];
      const CAmount own = OwnRevenueByRate[i], partner = PartnershipRevenueByRate[i];
      if (spread) {
        const CAmount part = annual::ShareOf(a, own + partner, s);
        const CAmount fromOwn = Min(part, own);
        rest[i] = part - fromOwn;
        P(25 + b) = own - fromOwn;
        P(35 + b) = Max(CAmount(), partner - rest[i]);
      } else if (zeroed) {
        P(25 + b) = P(35 + b) = CAmount();
      } else {
        P(25 + b) = own;
        P(35 + b) = partner;
      }
    }
    if (Rows) {
      for (PartnershipRow& r : *Rows) {
        r.taxpayerRevenueTotal = CAmount();
        for (int i = 0; i < 9; ++i) {
          CAmount after = r.taxpayerRevenueBeforeExemption[i];
          if (zeroed) {
            after = CAmount();
          } else if (spread) {
            const CAmount d = Min(after, rest[i]);
            after -= d;
            rest[i] -= d;
          }
          r.taxpayerRevenue[i] = after;
          r.taxpayerRevenueTotal += after;
        }
        if (!spread && !zeroed) r.taxpayerRevenueTotal = r.taxpayerRevenueBeforeExemptionTotal;
      }
    }
    if (CAmount() < ExemptAdditions) {
      CAmount u;
      for (int b = 0; b < kBusinessColumns; ++b) u += P(25 + b) + P(35 + b);
      if (CAmount() < u) {
        for (int b = 0; b < kBusinessColumns; ++b) {
          const CAmount oq = P(25 + b) + P(35 + b);
          if (!(CAmount() < oq)) continue;
          const CAmount add = annual::ShareOf(ExemptAdditions, oq, u);
          (P(25 + b).IsZero() ? P(35 + b) : P(25 + b)) += add;
        }
      } else {
        P(33) += ExemptAdditions;
      }
    }
    P(34) = P(44) = CAmount();
    for (int b = 0; b < kBusinessColumns; ++b) {
      P(34) += P(25 + b);
      P(44) += P(35 + b);
    }
    for (int b = 0; b < kBusinessColumns; ++b) P(51 + kColumnOfBusiness[b]) = P(25 + b) + P(35 + b);
    P(53) = P(45);
    P(57) = P(46);
    P(62) = P(34) + P(44) + P(47) + Two.revenue;
    N().SetRevenueBase(P(62));
    for (int k = 0; k < kColumns; ++k) Proportions[k] = RatioOf(P(51 + k), P(62));
    Two.proportion = RatioOf(Two.revenue, P(62));
  }
  RecalcDeductions(show);
}

void PIT28Pg::RecalcDeductions(bool show) {
  CAmount r = P(62);
  P(96) = Min(r, Max(CAmount(), LossesFromBooks));
  r -= P(96);
  P(97) = Min(r, Max(CAmount(), SocialContribFromBooks));
  r -= P(97);
  P(98) = Min(r, Max(CAmount(), N().DeductionsFromIncome(r)));
  r -= P(98);
  P(99) = r;
  P(100) = Min(N().InterestRelief(), P(99));
  P(101) = P(99) - P(100);
  P(102) = Min(N().HousingFromRevenue(), P(101));
  P(103) = P(96) + P(97) + P(98) + P(100) + P(102);
  for (int k = 0; k < kColumns; ++k) P(108 + k) = Min(TimesRatio(P(103), Proportions[k]), P(51 + k));
  Two.deduction = Min(TimesRatio(P(103), Two.proportion), Two.revenue);
  RecalcWzIncrease(show, false);
  RecalcHealthDeductions(show);
}

void PIT28Pg::RecalcWzIncrease(bool show, bool chain) {
  P(144) = N().WzListTotal(2) + N().WzListTotal(3);
  P(156) = CAmount();
  if (!SpreadRevenue().IsZero()) {
    for (int b = 0; b < kBusinessColumns; ++b) {
      P(146 + b) = ShareOfT(P(144), kColumnOfBusiness[b]);
      P(156) += P(146 + b);
    }
    Two.increase = annual::ShareOf(P(144), Two.revenue, SpreadRevenue());
    P(156) += Two.increase;
  }
  if (chain) RecalcChangedRevenue(show);
}

void PIT28Pg::RecalcHealthDeductions(bool show) {
  const CAmount t = BusinessRevenue();
  const CAmount cap = Min(P(62) - P(103), t);
  // The books keep the contributions paid; half of them is deducted.
  P(104) = Min(cap, pit28::DeductibleHealth(HealthContribFromBooks));
  P(106) = Min(cap, P(104) + P(105));
  for (int b = 0; b < kBusinessColumns; ++b) {
    const int k = kColumnOfBusiness[b];
    P(120 + b) = t.IsZero() ? CAmount()
                            : Min(TimesRatio(P(106), RatioOf(P(51 + k), t)), P(51 + k) - P(108 + k));
  }
  for (int b = 0; b < kBusinessColumns; ++b) {
    const int k = kColumnOfBusiness[b];
    P(131 + k) = P(51 + k) - P(108 + k) - P(120 + b);
  }
  P(133) = P(53) - P(110);
  P(137) = P(57) - P(114);
  Two.afterDeductions = Two.revenue - Two.deduction;
  P(143) = Two.afterDeductions;
  for (int k = 0; k < kColumns; ++k) P(143) += P(131 + k);
  RecalcWzDecrease(show);
}

void PIT28Pg::RecalcWzDecrease(bool show) {
  P(157) = Min(N().WzListTotal(1) + N().WzListTotal(4), P(143) + P(144) - P(133) - P(137));
  P(169) = CAmount();
  if (!SpreadRevenue().IsZero()) {
    for (int b = 0; b < kBusinessColumns; ++b) {
      P(159 + b) = ShareOfT(P(157), kColumnOfBusiness[b]);
      P(169) += P(159 + b);
    }
    Two.decrease = annual::ShareOf(P(157), Two.revenue, SpreadRevenue());
    P(169) += Two.decrease;
  }
  P(170) = Max(CAmount(), P(157) - P(169));
  RecalcChangedRevenue(show);
}

void PIT28Pg::RecalcChangedRevenue(bool show) {
  Two.changed = Two.afterDeductions + Two.increase - Two.decrease;
  P(182) = Two.changed;
  for (int b = 0; b < kBusinessColumns; ++b) {
    P(172 + b) = P(131 + kColumnOfBusiness[b]) + P(146 + b) - P(159 + b);
    P(182) += P(172 + b);
  }
  RecalcTaxByRate(show);
}

void PIT28Pg::RecalcTaxByRate(bool show) {
  if (!SpreadRevenue().IsZero()) {
    const CAmount cap = Min(P(183), P(182));
    for (int b = 0; b < kBusinessColumns; ++b) P(185 + b) = ShareOfT(cap, kColumnOfBusiness[b]);
    Two.earlierYears = annual::ShareOf(cap, Two.revenue, SpreadRevenue());
  }
  for (int b = 0; b < kBusinessColumns; ++b) P(196 + kColumnOfBusiness[b]) = (P(172 + b) - P(185 + b)).Round(0);
  P(198) = CAmount(P(133)).Round(0);
  P(202) = CAmount(P(137)).Round(0);
  Two.base = (Two.changed - Two.earlierYears).Round(0);
  Two.tax = TimesRatio(Two.base, CRatio(kRate2));
  TaxBaseTotal = Two.base;
  P(223) = Two.tax;
  for (int k = 0; k < kColumns; ++k) {
    TaxBaseTotal += P(196 + k);
    P(211 + k) = TimesRatio(P(196 + k), CRatio(kColumnRate[k]));
    P(223) += P(211 + k);
  }
  RecalcLumpSum(show);
}

void PIT28Pg::RecalcLumpSum(bool show) {
  P(227) = Max(CAmount(), P(223) + P(224) - P(226));
  RecalcTaxDue(show);
}

void PIT28Pg::RecalcTaxDue(bool show) {
  P(228) = Min(N().DeductionsFromTax(P(227)), P(227));
  P(229) = P(227) - P(228);
  P(230) = Min(N().HousingFromTax(), P(229));
  P(231) = (P(229) - P(230)).Round(0);
  RecalcPayment(show);
  if (!KrsNumber.empty()) RecalcOppAmount(show);
}

void PIT28Pg::RecalcPayment(bool) {
  P(236) = Max(CAmount(), P(231) + P(233) - P(235));
  P(237) = Max(CAmount(), P(235) - P(231) - P(233));
}

void PIT28Pg::RecalcOppAmount(bool) { P(252) = OppAmountOf(P(231)); }

}  // namespace PIT28_25
