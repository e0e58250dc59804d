#include "pit36l/edition16/pit36lpg.h"

#include "ownertax/attachments/pito.h"
#include "ownertax/attachments/pitwz1.h"
#include "pit36l/edition16/variants.h"
#include "pit36l/flat/flatrate.h"

namespace PIT36L16 {

using flat::Max0;
using flat::Min;

namespace {
constexpr flat::PagePlaces kPlaces{
    .positions = kPositions, .quarterlyMark = 18, .incomeRows = 22, .lostDeductions = 42, .losses = 34,
    .research = 39, .taxBase = 63, .tax = 65, .additions = 66, .settlement = 72, .paid = 129, .art21 = false,
    .dueRows = {77, 101}, .paidRows = {95, 122}, .interest = 150, .oppShare = 100, .healthFromTax = true,
    .incomePart = "D.", .numberIn = &NumberIn, .exemption = 32, .social = 35, .pitOIncome = 37, .health = 69,
    .wzMarkVariants = 0b10, .holderPrinted = 180};
}  // namespace

PIT36LPg::PIT36LPg() : flat::InTurnPage(kPlaces) {}

void PIT36LPg::RecalcDeductions(bool show, int changed) {
  DeductFromIncome(changed);
  if (changed <= 5) {
    if (P(35) < P(36)) P(36) = P(35);
    if (pages.pitO) pages.pitO->SetIncome(0, AfterSocial, false);
  }
  DeductPitO();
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
  TaxTheBase();
  RecalcTax(show);
}

void PIT36LPg::RecalcTax(bool show) {
  CreditForeignTax();
  // The health contributions of the advances, at most the tax.
  P(69) = Max0(HealthFromBooks);
  if (P(68) < P(69)) {
    P(69) = P(68);
    if (P(69) < P(70)) P(70) = P(69);
  }
  SettleTax(P(68) - P(69), show);
}

void PIT36LPg::Enter(int position, CAmount a) {
  switch (position) {
    case 32:
    case 34:
    case 35:
      return EnterInTurn(position, a);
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
      return RecalcR1R2(true);
  }
}

}  // namespace PIT36L16
