#include "pit36l/edition18/pit36lpg.h"

#include "annualreturn/frame.h"
#include "ownertax/attachments/pitb17.h"
#include "ownertax/attachments/pito.h"
#include "ownertax/attachments/pitwz.h"
#include "ownertax/attachments/pitzg.h"
#include "pit36l/flat/flatrate.h"

namespace PIT36L18 {

using flat::Max;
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
  const CAmount loss = P(24), lost = P(40);
  if (loss < lost) {
    P(42) = loss;
    P(44) = CAmount();
    P(41) = lost - loss;
  } else {
    P(42) = lost;
    P(44) = loss - lost;
    P(41) = CAmount();
  }
  RecalcDeductions(show, 0);
}

void PIT36LPg::RecalcDeductions(bool show, int changed) {
  Income = P(23) + P(28);
  if (pages.pitO) pages.pitO->donationBaseIncome[0] = Income;
  // Steps 3 to 5: the exemption (its own amount is its proposal), the
  // losses, the social contributions; a step before the changed one keeps
  // its amount.
  struct Step {
    int step, position;
    CAmount proposal;
  };
  const Step steps[] = {{3, 31, P(31)}, {4, 33, LossesFromBooks}, {5, 34, SocialFromBooks}};
  CAmount* after[] = {&AfterExemption, &AfterLosses, &AfterSocial};
  CAmount r = Income;
  for (int i = 0; i < 3; ++i) {
    const Step& s = steps[i];
    if (s.step >= changed) {
      const CAmount v = s.step == changed ? Typed(s.position) : Max(s.proposal, Typed(s.position));
      P(s.position) = Min(Max0(v), Max0(r));
      if (s.step != changed) Typed(s.position) = P(s.position);
    }
    r = Max0(r - P(s.position));
    *after[i] = r;
  }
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
  if (P(73) < P(74)) {
    P(75) = CAmount();
    P(76) = P(74) - P(73);
  } else {
    P(75) = P(73) - P(74);
    P(76) = CAmount();
  }
  RecalcToPay(show);
  if (!KrsNumber.empty()) RecalcOpp(show);
}

void PIT36LPg::RecalcToPay(bool) {
  P(134) = P(133) < P(132) ? flat::Rounded(P(132) - P(133), 0) : CAmount();
  const CAmount x = P(73) + P(131) + P(134) + P(135);
  if (x < P(129)) {
    P(136) = CAmount();
    P(137) = P(129) - x;
  } else {
    P(136) = x - P(129);
    P(137) = CAmount();
  }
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
