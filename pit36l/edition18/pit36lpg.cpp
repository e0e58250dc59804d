#include "pit36l/edition18/pit36lpg.h"

#include "annualreturn/frame.h"
#include "ownertax/attachments/pitb17.h"
#include "ownertax/attachments/pito.h"
#include "ownertax/attachments/pitwz.h"
#include "ownertax/attachments/pitzg.h"
#include "pit36l/flat/flatrate.h"

namespace PIT36L18 {

using flat::Max0;
using flat::Min;

namespace {
CAmount WzSum(const flat::Pages& pages, int list) {
  return pages.wz ? pages.wz->sums[static_cast<std::size_t>(list - 1)] : CAmount();
}
}  // namespace

void PIT36LPg::TakeMonths(const flat::AdvanceMonths& a) {
  Mark[18] = a.advanceKind == 2;
  Mark[19] = a.advanceKind == 1;
  LossesFromBooks = a.losses;
  SocialFromBooks = a.social;
  HealthFromBooks = a.healthFromTax;
  P(40) = a.lostDeductions;
  Interest = a.interest;
  Due = a.due;
  Paid = a.paid;
  P(25) = a.dueTotal;
  P(129) = CAmount(a.paidTotal).Truncate(0);
  LossSources = "pozarolnicza działalność gospodarcza";
}

void PIT36LPg::RecalcAllAndAccount() {
  if (pages.pitB) {
    P(21) = pages.pitB->totalRevenue;
    P(22) = pages.pitB->totalCosts;
  }
  RecalcIncome(false);
  TakeOwnAccount(AccountHolder, AccountIban);
}

void PIT36LPg::RecalcIncome(bool show) {
  if (pages.pitB) {
    P(23) = pages.pitB->d1Income;
    P(24) = pages.pitB->d1Loss;
  }
  P(36) = CAmount();
  const flat::LossReduction lost = flat::ReduceLoss(P(24), P(40));
  P(42) = lost.reduction;
  P(44) = lost.lossAfter;
  P(41) = lost.baseIncrease;
  RecalcDeductions(show, 0);
}

void PIT36LPg::RecalcDeductions(bool show, int changed) {
  Income = P(23) + P(28);
  if (pages.pitO) pages.pitO->donationBaseIncome[0] = Income;
  // Steps 3 to 5: the exemption (its own amount is its proposal), the
  // losses, the social contributions; a step before the changed one keeps
  // its amount.
  const flat::Deduction steps[] = {{3, &P(31), &Typed(31), P(31), &AfterExemption},
                                     {4, &P(33), &Typed(33), LossesFromBooks, &AfterLosses},
                                     {5, &P(34), &Typed(34), SocialFromBooks, &AfterSocial}};
  flat::DeductInTurn(Income, steps, changed);
  if (pages.pitO) pages.pitO->SetIncome(0, AfterSocial, false);
  P(35) = Min(Max0(pages.pitO ? pages.pitO->IncomeTotalOf(0) : CAmount()), AfterSocial);
  P(36) = AfterSocial - P(35);
  RecalcResearch(show);
}

void PIT36LPg::RecalcResearch(bool show) {
  P(38) = Min(P(36), P(37));
  P(39) = P(37) - P(38);
  RecalcBase(show);
}

void PIT36LPg::RecalcBase(bool show) {
  const CAmount w14 = WzSum(pages, 1) + WzSum(pages, 4), w23 = WzSum(pages, 2) + WzSum(pages, 3);
  if (CAmount() < P(44)) {
    P(46) = w14;
    P(47) = P(44) + P(46);
    P(48) = w23;
    P(49) = Max0(P(47) - P(48));
    P(50) = Max0(P(48) - P(47));
    P(57) = P(58) = CAmount();
  } else {
    for (int p = 46; p <= 50; ++p) P(p) = CAmount();
    P(57) = w23;
    P(58) = w14;
  }
  P(56) = P(36) - P(38) + P(41) + P(50) + P(55);
  P(59) = Max0(P(56) + P(57) - P(58));
  P(60) = Max0(P(58) - P(56) - P(57));
  RecalcTax(show);
}

void PIT36LPg::RecalcTax(bool show) {
  P(62) = P(63) = Max0(P(59) - P(61));
  P(64) = flat::Rounded(P(63), 0);
  P(65) = flat::FlatTax(P(64));
  RecalcTaxDue(show);
}

void PIT36LPg::RecalcTaxDue(bool show) {
  const CAmount foreignIncome = pages.pitZg ? pages.pitZg->SumFirstAmount() : CAmount();
  const CAmount foreignTax = pages.pitZg ? pages.pitZg->SumSecondAmount() : CAmount();
  P(68) = Min(foreignTax, annual::ShareOf(P(65), foreignIncome, P(63)));
  P(69) = Max0(P(65) + P(67) - P(68));
  P(70) = Min(Max0(HealthFromBooks), P(69));
  const CAmount t = P(69) - P(70);
  if (pages.pitO) pages.pitO->SetTax(0, t, false);
  P(71) = Min(Max0(pages.pitO ? pages.pitO->TaxTotalOf(0) : CAmount()), t);
  P(72) = t - P(71);
  P(73) = flat::Rounded(P(72), 0);
  P(74) = P(25) + P(30);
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

void PIT36LPg::EnterDeduction(int position, CAmount a) {
  Typed(position) = a;
  if (position == 37) {
    P(37) = a;
    RecalcResearch(true);
    return;
  }
  P(position) = a;
  RecalcDeductions(true, position == 31 ? 3 : position == 33 ? 4 : 5);
}

}  // namespace PIT36L18
