#include "pit36l/edition18/pit36lpg.h"

#include "ownertax/attachments/pito.h"
#include "ownertax/attachments/pitwz.h"
#include "pit36l/flat/flatrate.h"

namespace PIT36L18 {

using flat::Max0;
using flat::Min;

namespace {
constexpr flat::PagePlaces kPlaces{
    .positions = kPositions, .quarterlyMark = 18, .incomeRows = 21, .lostDeductions = 40, .losses = 33,
    .research = 37, .taxBase = 63, .tax = 65, .additions = 67, .settlement = 72, .paid = 129, .art21 = false,
    .dueRows = {77, 101}, .paidRows = {95, 122}, .interest = 150, .oppShare = 100, .healthFromTax = true,
    .incomePart = "D.", .exemption = 31, .social = 34, .pitOIncome = 35, .health = 70, .wzMarkVariants = ~0U};

CAmount WzSum(const flat::Pages& pages, int list) {
  return pages.wz ? pages.wz->sums[static_cast<std::size_t>(list - 1)] : CAmount();
}
}  // namespace

PIT36LPg::PIT36LPg() : flat::InTurnPage(kPlaces) {}

void PIT36LPg::RecalcDeductions(bool show, int changed) {
  DeductFromIncome(changed);
  if (pages.pitO) pages.pitO->SetIncome(0, AfterSocial, false);
  DeductPitO();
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
  TaxTheBase();
  RecalcTaxDue(show);
}

void PIT36LPg::RecalcTaxDue(bool show) {
  CreditForeignTax();
  P(70) = Min(Max0(HealthFromBooks), P(69));
  SettleTax(P(69) - P(70), show);
}

void PIT36LPg::EnterDeduction(int position, CAmount a) {
  if (position != 37) return EnterInTurn(position, a);
  Typed(37) = P(37) = a;
  RecalcResearch(true);
}

}  // namespace PIT36L18
