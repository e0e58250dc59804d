#include "pit36l/edition19/pit36lpg.h"

#include "annualreturn/frame.h"
#include "ownertax/attachments/pitb17.h"
#include "ownertax/attachments/pito.h"
#include "ownertax/attachments/pitwz.h"
#include "ownertax/attachments/pitzg.h"
#include "ownertax/advances/pit5lcalc.h"
#include "pit36l/edition19/variants.h"
#include "pit36l/flat/flatrate.h"

namespace PIT36L19 {

using flat::Max;
using flat::Max0;
using flat::Min;

namespace {
// The deduction steps 1..10 and their positions (step 4 is PIT/O's).
constexpr int kStepPosition[] = {0, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48};
}  // namespace

void PIT36LPg::SyncTyped() {
  for (int s = 1; s <= 10; ++s) Typed(kStepPosition[s]) = P(kStepPosition[s]);
}

CAmount PIT36LPg::HealthLimit() const { return Pit5LComputation::HealthFromIncomeLimit(TaxYear); }

CAmount PIT36LPg::W(int list) const {
  return pages.wz ? pages.wz->sums[static_cast<std::size_t>(list - 1)] : CAmount();
}

void PIT36LPg::RecalcExempt(bool show) {
  const CAmount s = P(23) + P(25) + P(27);
  if (pages.pitB) {
    pages.pitB->ApplyRevenueLimit(Min(s, flat::Zl(flat::kExemptCap)));
    P(28) = pages.pitB->totalRevenue;
    P(29) = pages.pitB->totalCosts;
  }
  if (VariantIndex > 0) P(28) += RefundAddition;
  RecalcIncome(show);
}

void PIT36LPg::RecalcIncome(bool show) {
  if (pages.pitB) {
    P(30) = pages.pitB->d1Income;
    P(31) = pages.pitB->d1Loss;
  }
  if (VariantIndex > 0) {
    const CAmount m = Min(P(31), RefundAddition);
    P(31) -= m;
    P(30) += RefundAddition - m;
  }
  const CAmount loss = P(31), lost = P(50);
  if (loss < lost) {
    P(52) = loss;
    P(54) = CAmount();
    P(51) = lost - loss;
  } else {
    P(52) = lost;
    P(54) = loss - lost;
    P(51) = CAmount();
  }
  RecalcDeductions(show, 0);
}

void PIT36LPg::RecalcDeductions(bool show, int changed) {
  const CAmount income = P(30) + P(35);
  if (pages.pitO) pages.pitO->donationBaseIncome[0] = income;
  CAmount r = income;
  const CAmount proposal[] = {CAmount(), LossesFromBooks, SocialFromBooks, Max0(HealthFromBooks)};
  for (int s = 1; s <= 10; ++s) {
    const int p = kStepPosition[s];
    if (s == 4) {
      if (pages.pitO) pages.pitO->SetIncome(0, r, false);
      P(42) = Min(Max0(pages.pitO ? pages.pitO->IncomeTotalOf(0) : CAmount()), r);
    } else if (s >= changed) {
      CAmount v = s == changed || s > 3 ? Typed(p) : Max(proposal[s], Typed(p));
      if (s == 3) v = Min(v, HealthLimit());
      P(p) = Min(Max0(v), Max0(r));
      if (s != changed) Typed(p) = P(p);
    }
    r -= P(p);
  }
  P(49) = r;
  RecalcBase(show);
}

void PIT36LPg::RecalcBase(bool show) {
  if (CAmount() < P(54)) {
    P(56) = W(1) + W(4);
    P(57) = P(54) + P(56);
    P(58) = W(2) + W(3);
    P(59) = Max0(P(57) - P(58));
    P(60) = Max0(P(58) - P(57));
  } else {
    for (int p = 56; p <= 60; ++p) P(p) = CAmount();
  }
  P(66) = P(49) + P(51) + P(60) + P(65);
  if (CAmount() < P(54)) {
    P(67) = P(68) = CAmount();
  } else {
    P(67) = W(2) + W(3);
    P(68) = W(1) + W(4);
  }
  P(69) = Max0(P(66) + P(67) - P(68));
  RecalcTax(show);
}

void PIT36LPg::RecalcTax(bool show) {
  P(71) = Max0(P(69) - P(70));
  P(72) = P(71);
  P(73) = flat::Rounded(P(71), 0);
  P(74) = flat::FlatTax(P(73));
  RecalcTaxDue(show);
}

void PIT36LPg::RecalcTaxDue(bool show) {
  const CAmount foreignIncome = pages.pitZg ? pages.pitZg->SumFirstAmount() : CAmount();
  const CAmount foreignTax = pages.pitZg ? pages.pitZg->SumSecondAmount() : CAmount();
  P(77) = Min(foreignTax, annual::ShareOf(P(74), foreignIncome, P(71)));
  P(78) = Max0(P(74) + P(76) - P(77));
  if (pages.pitO) pages.pitO->SetTax(0, P(78), false);
  P(79) = Min(Max0(pages.pitO ? pages.pitO->TaxTotalOf(0) : CAmount()), P(78));
  P(80) = P(78) - P(79);
  P(81) = flat::Rounded(P(80), 0);
  P(82) = P(32) + P(37);
  if (P(81) < P(82)) {
    P(83) = CAmount();
    P(84) = P(82) - P(81);
  } else {
    P(83) = P(81) - P(82);
    P(84) = CAmount();
  }
  RecalcR1R2(show);
  if (!KrsNumber.empty()) RecalcOpp(show);
}

void PIT36LPg::RecalcR1R2(bool show) {
  P(142) = P(141) < P(140) ? flat::Rounded(P(140) - P(141), 0) : CAmount();
  RecalcToPay(show);
}

void PIT36LPg::RecalcToPay(bool) {
  const CAmount x = P(81) + P(139) + P(142) + P(143) + P(144);
  if (x < P(137)) {
    P(145) = CAmount();
    P(146) = P(137) - x;
  } else {
    P(145) = x - P(137);
    P(146) = CAmount();
  }
}

CAmount PIT36LPg::OppLimit() const { return flat::OppAmount(P(81), 150); }

void PIT36LPg::RecalcOpp(bool) { P(173) = OppLimit(); }

void PIT36LPg::RecalcAllAndAccount() {
  RecalcExempt(false);
  TakeOwnAccount(AccountHolder, AccountIban);
}

void PIT36LPg::TakeMonths(const flat::AdvanceMonths& a) {
  Mark[17] = a.advanceKind == 2;
  Mark[18] = a.advanceKind == 1;
  LossesFromBooks = a.losses;
  SocialFromBooks = a.social;
  HealthFromBooks = a.health;
  P(50) = a.lostDeductions;
  Interest = a.interest;
  Due = a.due;
  Paid = a.paid;
  P(32) = a.dueTotal;
  P(137) = CAmount(a.paidTotal).Truncate(0);
  LossSources = "pozarolnicza działalność gospodarcza";
}

void PIT36LPg::EnterExempt(int position, CAmount a) {
  if (position == 8531) RefundAddition = a;
  else P(position) = a;
  RecalcExempt(true);
}

void PIT36LPg::EnterDeduction(int step, CAmount a) {
  Typed(kStepPosition[step]) = a;
  RecalcDeductions(true, step);
}

void PIT36LPg::EnterKrs(const std::string& krs) {
  const bool wasEmpty = KrsNumber.empty();
  KrsNumber = krs;
  if (krs.empty()) P(173) = CAmount();
  else if (wasEmpty) RecalcOpp(true);
}

bool PIT36LPg::NeedsPitO() const { return !P(25).IsZero() || !P(42).IsZero() || !P(79).IsZero(); }

}  // namespace PIT36L19
