#include "pit36l/edition16/pit36lpg.h"

#include "annualreturn/frame.h"
#include "ownertax/attachments/pitb17.h"
#include "ownertax/attachments/pito.h"
#include "ownertax/attachments/pitwz1.h"
#include "ownertax/attachments/pitzg.h"
#include "pit36l/edition16/variants.h"
#include "pit36l/flat/flatrate.h"

namespace PIT36L16 {

using flat::Max0;
using flat::Min;

int PIT36LPg::Number(int position) const { return NumberIn(VariantIndex, position); }

void PIT36LPg::TakeMonths(const flat::AdvanceMonths& a) {
  Mark[18] = a.advanceKind == 2;
  Mark[19] = a.advanceKind == 1;
  LossesFromBooks = a.losses;
  SocialFromBooks = a.social;
  HealthFromBooks = a.healthFromTax;
  P(42) = a.lostDeductions;
  Interest = a.interest;
  Due = a.due;
  Paid = a.paid;
  P(26) = a.dueTotal;
  P(129) = CAmount(a.paidTotal).Truncate(0);
  LossSources = "pozarolnicza działalność gospodarcza";
}

void PIT36LPg::RecalcAllAndAccount() {
  if (pages.pitB) {
    P(22) = pages.pitB->totalRevenue;
    P(23) = pages.pitB->totalCosts;
  }
  RecalcFromPitB(false);
  TakeOwnAccount(AccountHolder, AccountIban);
}

void PIT36LPg::RecalcFromPitB(bool show) {
  if (pages.pitB) {
    P(24) = pages.pitB->d1Income;
    P(25) = pages.pitB->d1Loss;
  }
  const flat::LossReduction lost = flat::ReduceLoss(P(25), P(42));
  P(44) = lost.reduction;
  P(46) = lost.lossAfter;
  P(43) = lost.baseIncrease;
  RecalcDeductions(show, 0);
}

void PIT36LPg::RecalcDeductions(bool show, int changed) {
  Income = P(24) + P(29);
  if (pages.pitO) pages.pitO->donationBaseIncome[0] = Income;
  // The exemption, the losses and the social contributions in turn, each
  // at most the income left; the losses and contributions never below what
  // the advances deducted. A step before the changed one keeps its amount,
  // the changed one takes what was typed.
  const flat::Deduction steps[] = {{3, &P(32), &Typed(32), P(32), &AfterExemption},
                                     {4, &P(34), &Typed(34), LossesFromBooks, &AfterLosses},
                                     {5, &P(35), &Typed(35), SocialFromBooks, &AfterSocial}};
  flat::DeductInTurn(Income, steps, changed);
  if (changed <= 5) {
    if (P(35) < P(36)) P(36) = P(35);
    if (pages.pitO) pages.pitO->SetIncome(0, AfterSocial, false);
  }
  P(37) = Min(Max0(pages.pitO ? pages.pitO->IncomeTotalOf(0) : CAmount()), AfterSocial);
  P(38) = AfterSocial - P(37);
  RecalcQualifiedCosts(show);
}

void PIT36LPg::RecalcQualifiedCosts(bool show) {
  P(40) = Min(P(38), P(39));
  P(41) = P(39) - P(40);
  P(48) = P(38) - P(40) + P(43);
  RecalcIncomeToTax(show);
}

void PIT36LPg::RecalcIncomeToTax(bool show) {
  for (int p = 49; p <= 62; ++p) P(p) = CAmount();
  if (VariantIndex == 0 || !pages.wz1) {
    P(63) = P(48);
  } else {
    // The bad debts of 2020: unsettled receivables (W1) and liabilities
    // (W2), receivables settled after the year (W3), settled liabilities
    // (W4); with a loss they change the loss, else the base.
    const auto& w = pages.wz1->sums;
    const CAmount i = P(48), l = P(46);
    P(49) = Min(w[0], i);
    P(56) = Min(w[3], i - P(49));
    if (CAmount() < l) {
      P(51) = w[0];
      P(53) = w[1];
      P(55) = w[2];
      P(58) = w[3];
    } else {
      P(50) = w[0] - P(49);
      P(57) = w[3] - P(56);
      P(52) = w[1];
      P(54) = w[2];
    }
    P(59) = P(49) + P(51) + P(56) + P(58);
    P(60) = P(52) + P(53) + P(54) + P(55);
    if (CAmount() < i) P(61) = Max0(i - P(59) + P(60));
    else if (i.IsZero() && l < P(60)) P(61) = Max0(P(60) - l - P(59));
    P(62) = CAmount() < P(61) ? CAmount() : Max0(l + P(59) - P(60));
    P(63) = P(61);
  }
  P(64) = flat::Rounded(P(63), 0);
  P(65) = flat::FlatTax(P(64));
  RecalcTax(show);
}

void PIT36LPg::RecalcTax(bool show) {
  const CAmount foreignIncome = pages.pitZg ? pages.pitZg->SumFirstAmount() : CAmount();
  const CAmount foreignTax = pages.pitZg ? pages.pitZg->SumSecondAmount() : CAmount();
  P(67) = Min(foreignTax, annual::ShareOf(P(65), foreignIncome, P(63)));
  P(68) = Max0(P(65) + P(66) - P(67));
  // The health contributions of the advances, at most the tax.
  P(69) = Max0(HealthFromBooks);
  if (P(68) < P(69)) {
    P(69) = P(68);
    if (P(69) < P(70)) P(70) = P(69);
  }
  const CAmount t = P(68) - P(69);
  if (pages.pitO) pages.pitO->SetTax(0, t, false);
  P(71) = Min(Max0(pages.pitO ? pages.pitO->TaxTotalOf(0) : CAmount()), t);
  P(72) = t - P(71);
  P(73) = flat::Rounded(P(72), 0);
  P(74) = P(26) + P(31);
  flat::SplitDifference(P(73), P(74), P(75), P(76));
  RecalcToPay(show);
  if (!KrsNumber.empty()) RecalcOpp(show);
}

void PIT36LPg::RecalcToPay(bool) {
  P(134) = P(133) < P(132) ? flat::Rounded(P(132) - P(133), 0) : CAmount();
  flat::SplitDifference(P(73) + P(131) + P(134) + P(135), P(129), P(136), P(137));
}

CAmount PIT36LPg::OppLimit() const { return flat::OppAmount(P(73), 100); }

void PIT36LPg::RecalcOpp(bool) { P(164) = OppLimit(); }

void PIT36LPg::Enter(int position, CAmount a) {
  switch (position) {
    case 32:
    case 34:
    case 35:
      Typed(position) = P(position) = a;
      return RecalcDeductions(true, position == 32 ? 3 : position == 34 ? 4 : 5);
    case 36:
      P(36) = a;
      return;
    case 39:
      P(39) = a;
      return RecalcQualifiedCosts(true);
    case 66:
      P(66) = a;
      return RecalcTax(true);
    default:
      P(position) = a;
      return RecalcToPay(true);
  }
}

}  // namespace PIT36L16
