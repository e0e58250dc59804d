#include "pit28/edition15/pit28pg.h"

#include <cstring>

#include "documents/lumpsum/lumpsumrates.h"
#include "platform/win/codepage.h"

namespace PIT28_15 {
namespace {

CAmount Min(CAmount a, CAmount b) { return b < a ? b : a; }
CAmount Max(CAmount a, CAmount b) { return a < b ? b : a; }
CAmount TimesRatio(CAmount a, CRatio r) { return MulAmountByRatio(a, r).Round(2); }
CAmount Whole(CAmount a) { return a.Round(0); }

// A text of the year's block: Windows-1250, zero-ended within its width.
void PutText(Pit28YearTotals& t, int offset, std::size_t width, const std::string& text) {
  std::string bytes = platform::win::FromUtf8(text, platform::win::CodePage::Windows1250);
  if (bytes.size() > width - 1) bytes.resize(width - 1);
  std::fill_n(t.bytes.begin() + offset, width, std::uint8_t{0});
  std::memcpy(t.bytes.data() + offset, bytes.data(), bytes.size());
}

}  // namespace

CAmount PIT28Pg::OppAmountOf(CAmount taxDue) { return MulAmountByRatio(taxDue, CRatio(100)).Truncate(1); }

CRatio PIT28Pg::Rate(int column) const { return GetLumpSumRate(TaxYear, column); }

void PIT28Pg::ApplyRentalThreshold(CAmount threshold) {
  if (VariantIndex < 7) return;
  CAmount& r85 = V(Row::Rental, kRental85);
  if (threshold < r85) {
    V(Row::Rental, kRental125) = r85 - threshold;
    r85 = threshold;
  }
}

void PIT28Pg::TakeRevenueByRate() {
  for (int k = 0; k < 6; ++k) {
    V(Row::Own, k) = OwnRevenueByRate[static_cast<std::size_t>(k)];
    V(Row::Partner, k) = PartnershipRevenueByRate[static_cast<std::size_t>(k)];
  }
}

void PIT28Pg::TakeMonthData(const Pit28Data& data) {
  std::array<CAmount, 12> due{};
  TakeMonths(data, due, V(Row::Paid));
  for (int m = 0; m < 12; ++m) V(Row::Months, m) = due[static_cast<std::size_t>(m)];
}

void PIT28Pg::TakeOverYearData(const Pit28YearTotals& totals, bool takeOver) {
  if (takeOver) {
    V(Row::Additions) = totals.GetAmount(0);
    V(Row::Opp) = totals.GetAmount(8);
    V(Row::Exempt20) = totals.GetAmount(18);
    V(Row::TaxAbroad) = totals.GetAmount(152);
    V(Row::SocialAbroad) = totals.GetAmount(120);
    V(Row::HealthAbroad) = totals.GetAmount(128);
    ExemptionYear = static_cast<std::int16_t>(totals.bytes[16] | (totals.bytes[17] << 8));
    const std::uint8_t correction = totals.bytes[27] != 0 ? 1 : 0;
    (VariantIndex >= 8 ? Purpose : CorrectionFlag) = correction;
  }
  RecalcTotals(false);
}

Pit28YearTotals PIT28Pg::CollectYearTotals(const Pit28YearTotals& from) const {
  Pit28YearTotals t = from;
  t.SetAmount(0, V(Row::Additions));
  t.SetAmount(8, V(Row::Opp));
  t.bytes[16] = static_cast<std::uint8_t>(ExemptionYear & 0xff);
  t.bytes[17] = static_cast<std::uint8_t>((ExemptionYear >> 8) & 0xff);
  t.SetAmount(18, V(Row::Exempt20));
  t.bytes[26] = static_cast<std::uint8_t>((ExemptionKind + 1) % 3);
  t.bytes[27] = CorrectionFlag == 1 ? 1 : 0;
  PutText(t, 28, 11, KrsNumber);
  t.SetAmount(120, V(Row::SocialAbroad));
  t.SetAmount(128, V(Row::HealthAbroad));
  t.SetAmount(152, V(Row::TaxAbroad));
  t.bytes[160] = OppConsent ? 1 : 0;
  PutText(t, 161, 71, OppInfo);
  PutText(t, 232, 61, OppPurpose);
  return t;
}

void PIT28Pg::RecalcTotals(bool show) {
  for (Row r : {Row::Own, Row::Partner, Row::Rental}) {
    V(r, kTotal) = CAmount();
    for (int k = 0; k < kColumns; ++k) V(r, kTotal) += V(r, k);
  }
  for (int k = 0; k <= kTotal; ++k) V(Row::Total, k) = V(Row::Own, k) + V(Row::Partner, k) + V(Row::Rental, k);
  const CAmount total = V(Row::Total, kTotal);
  N().SetRevenueBase(total);
  if (CAmount() < total) {
    ProportionSum = CRatio();
    for (int k = 0; k < kColumns; ++k) {
      Proportions[static_cast<std::size_t>(k)] = CRatio::FromDouble(V(Row::Total, k).Ratio(total));
      ProportionSum = CRatio::Add(ProportionSum, Proportions[static_cast<std::size_t>(k)]);
    }
  } else {
    V(Row::Total, kTotal) = CAmount();
  }
  for (Row r : {Row::Tax, Row::AfterDed, Row::Dec, Row::AfterDec, Row::Inc, Row::AfterInc}) V(r, kTotal) = CAmount();
  RecalcDeductions(show);
}

void PIT28Pg::RecalcDeductions(bool show) {
  CAmount r = V(Row::Total, kTotal);
  V(Row::Losses) = Min(r, Max(CAmount(), LossesFromBooks));
  r -= V(Row::Losses);
  V(Row::Social) = Min(r, Max(CAmount(), SocialContribFromBooks));
  r -= V(Row::Social);
  V(Row::PitO) = Min(r, Max(CAmount(), N().DeductionsFromIncome(r)));
  r -= V(Row::PitO);
  V(Row::AfterThree) = r;
  V(Row::Interest) = Min(N().InterestRelief(), r);
  V(Row::AfterInterest) = r - V(Row::Interest);
  V(Row::Housing) = Min(N().HousingFromRevenue(), V(Row::AfterInterest));
  V(Row::HousingNot) = Max(CAmount(), N().HousingFromRevenue() - V(Row::Housing));
  V(Row::DedTotal) = V(Row::Losses) + V(Row::Social) + V(Row::PitO) + V(Row::Interest) + V(Row::Housing);
  V(Row::AfterDed, kTotal) = V(Row::Tax, kTotal) = CAmount();
  for (int k = 0; k < kColumns; ++k) {
    V(Row::DedCol, k) = Min(TimesRatio(V(Row::DedTotal), Proportions[static_cast<std::size_t>(k)]), V(Row::Total, k));
    V(Row::AfterDed, k) = Whole(V(Row::Total, k) - V(Row::DedCol, k));
    V(Row::AfterDed, kTotal) += V(Row::AfterDed, k);
    if (VariantIndex < 9 || k == kRental125) {
      V(Row::Tax, k) = TimesRatio(V(Row::AfterDed, k), Rate(k));
      V(Row::Tax, kTotal) += V(Row::Tax, k);
    }
  }
  if (VariantIndex < 9) {
    RecalcLumpSum(show);
  } else {
    RecalcWzDecrease(show, false);
    RecalcWzIncrease(show);
  }
}

void PIT28Pg::RecalcWzDecrease(bool show, bool chain) {
  const CAmount applied = Min(N().WzListTotal(1) + N().WzListTotal(4), V(Row::AfterDed, kTotal));
  V(Row::DecApplied) = applied;
  V(Row::Dec, kTotal) = V(Row::AfterDec, kTotal) = CAmount();
  for (int k = 0; k < 6; ++k) {
    V(Row::Dec, k) = TimesRatio(applied, Proportions[static_cast<std::size_t>(k)]);
    V(Row::AfterDec, k) = Max(CAmount(), V(Row::AfterDed, k) - V(Row::Dec, k));
    V(Row::Dec, kTotal) += V(Row::Dec, k);
    V(Row::AfterDec, kTotal) += V(Row::AfterDec, k);
  }
  // The proportions' rounding may spread a grosz more than was applied.
  V(Row::DecCarried) = Max(CAmount(), applied - V(Row::Dec, kTotal));
  if (chain) RecalcTaxByRate(show);
}

void PIT28Pg::RecalcWzIncrease(bool show) {
  V(Row::IncTotal) = N().WzListTotal(2) + N().WzListTotal(3);
  V(Row::Inc, kTotal) = V(Row::AfterInc, kTotal) = CAmount();
  for (int k = 0; k < 6; ++k) {
    V(Row::Inc, k) = TimesRatio(V(Row::IncTotal), Proportions[static_cast<std::size_t>(k)]);
    V(Row::AfterInc, k) = V(Row::AfterDed, k) + V(Row::Inc, k);
    V(Row::Inc, kTotal) += V(Row::Inc, k);
    V(Row::AfterInc, kTotal) += V(Row::AfterInc, k);
  }
  RecalcTaxByRate(show);
}

void PIT28Pg::RecalcTaxByRate(bool show) {
  V(Row::Tax, kTotal) = V(Row::Tax, kRental125);
  for (int k = 0; k < 6; ++k) {
    V(Row::Taxed, k) = Whole(Max(CAmount(), V(Row::AfterDed, k) - V(Row::Dec, k) + V(Row::Inc, k)));
    V(Row::Tax, k) = TimesRatio(V(Row::Taxed, k), Rate(k));
    V(Row::Tax, kTotal) += V(Row::Tax, k);
  }
  TaxBaseTotal = CAmount();
  for (int k = 0; k < 6; ++k) TaxBaseTotal += V(Row::Taxed, k);
  RecalcLumpSum(show);
}

void PIT28Pg::RecalcLumpSum(bool show) {
  V(Row::LumpSum) = Max(CAmount(), V(Row::Tax, kTotal) + V(Row::Additions) - V(Row::TaxAbroad));
  RecalcTaxDue(show);
}

void PIT28Pg::RecalcTaxDue(bool show) {
  V(Row::Health) = Min(HealthContribFromBooks, V(Row::LumpSum));
  const CAmount left = V(Row::LumpSum) - V(Row::Health);
  V(Row::PitOTax) = Min(N().DeductionsFromTax(left), left);
  V(Row::AfterHealthPitO) = left - V(Row::PitOTax);
  V(Row::HousingTax) = Min(N().HousingFromTax(), V(Row::AfterHealthPitO));
  V(Row::HousingTaxNot) = Max(CAmount(), N().HousingFromTax() - V(Row::HousingTax));
  V(Row::TaxDue) = Whole(V(Row::AfterHealthPitO) - V(Row::HousingTax));
  RecalcPayment(show);
  if (!KrsNumber.empty()) RecalcOppAmount(show);
}

void PIT28Pg::RecalcPayment(bool) {
  V(Row::ToPay) = Max(CAmount(), V(Row::TaxDue) + V(Row::Exempt20) - V(Row::Paid));
  V(Row::Overpay) = Max(CAmount(), V(Row::Paid) - V(Row::TaxDue) - V(Row::Exempt20));
}

void PIT28Pg::RecalcOppAmount(bool) { V(Row::Opp) = OppAmountOf(V(Row::TaxDue)); }

}  // namespace PIT28_15
