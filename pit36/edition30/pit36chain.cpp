/*
 * Recomputes a return from the income rows to the final refund or amount due. For each person it
 * sums the rows, then takes off losses, contributions and reliefs; RecalcBase joins both persons'
 * results and leads on through tax, credits, advances and the child relief refund. Results are
 * kept in P, while Typed keeps what was entered, so a later, higher income can bring back an
 * amount that was cut. With show set, a change in one field runs on to the end; without it the
 * per-person steps stop early and RecalcAll calls the remaining ones.
 */
#include <algorithm>

#include "base/amount/amountrange.h"
#include "base/amount/ratio.h"
#include "ownertax/taxscale.h"
#include "pit36/edition30/pit36return.h"

// The chain of recomputation: each step computes its positions from those
// before it and calls the next. Positions are edition (30)'s; a person's
// field is named by the taxpayer's number and moved with Of().
namespace PIT36_30 {

namespace {

// A zero is an absent column, not position 0; RecalcRow has to leave it out.
struct IncomeRow {
  int revenue[3];  // 0: none
  int costs[2];
  int income, loss, advance;
};
// Rows 1..11 of part E (taxpayer's numbers); row 3 comes from PIT/B.
constexpr IncomeRow kRows[] = {
    {{89, 94, 0}, {90, 95}, 91, 92, 93},        {{96, 0, 0}, {0, 0}, 97, 0, 98},
    {{99, 0, 0}, {100, 0}, 101, 102, 103},      {{105, 0, 0}, {106, 0}, 107, 108, 109},
    {{110, 115, 0}, {111, 116}, 112, 113, 114}, {{117, 0, 0}, {118, 0}, 119, 120, 0},
    {{121, 126, 0}, {122, 127}, 123, 124, 125}, {{128, 0, 0}, {129, 0}, 130, 131, 0},
    {{132, 0, 0}, {133, 0}, 134, 135, 0},       {{136, 0, 0}, {137, 0}, 138, 139, 0},
    {{140, 145, 146}, {141, 0}, 142, 143, 144},
};
constexpr int kRevenues[] = {89,  94,  96,  99,  105, 110, 115, 117,
                             121, 126, 128, 132, 136, 140, 145, 146};
constexpr int kCosts[] = {90, 95, 100, 106, 111, 116, 118, 122, 127, 129, 133, 137, 141};
constexpr int kIncomes[] = {91, 97, 101, 104, 107, 112, 119, 123, 130, 134, 138, 142};
constexpr int kAdvances[] = {93, 98, 103, 109, 114, 125, 144};
constexpr int kReliefs[] = {226, 228, 230, 232, 234, 236};  // fields 4..9

CAmount Smaller(CAmount a, CAmount b) { return b < a ? b : a; }
CAmount Larger(CAmount a, CAmount b) { return a < b ? b : a; }
CAmount Positive(CAmount a) { return a.IsNegative() ? CAmount() : a; }

}  // namespace

// Expects a taxpayer's number: 91 gives 153 and 213 gives 214. A number outside the ranges belongs
// to both persons and comes back unchanged. A spouse's number must not be passed, as 214 would
// move on to 215.
int SpouseOf(int p) {
  if (p == 7) return 8;
  if (p >= 36 && p <= 69) return p + 1;
  if (p >= 71 && p <= 88) return p + 1;
  if (p >= 89 && p <= 150) return p + 62;
  if (p >= 213 && p <= 301) return p + 1;
  if (p == 303 || p == 309 || p == 312) return p + 1;
  if (p >= 320 && p <= 371) return p + 52;
  if (p >= 424 && p <= 427) return p + 1;
  if (p >= 431 && p <= 442) return p + 1;
  if (p >= 447 && p <= 506) return p + 12;
  return p;
}

// Cuts to one decimal instead of rounding, so a product of 12.39 gives 12.3.
CAmount Return::OppAmountOf(CAmount taxDue) {
  return MulAmountByRatio(taxDue, CRatio(150)).Truncate(1);
}

CAmount Return::FromPitB(int person, int which) const {
  const PITB17Pg& b = PitB[person];
  switch (which) {
    case 0:
      return b.totalRevenue;
    case 1:
      return b.totalCosts;
    case 2:
      return b.d3Income;
    default:
      return b.d3Loss;
  }
}

// Rows count from 1. Income and loss exclude each other: revenue 1000 and costs 1200 give income 0
// and loss 200. Rows 3 and 6 keep the amounts they have, and just the sums after them are renewed.
void Return::RecalcRow(int person, int row, bool show) {
  const IncomeRow& r = kRows[row - 1];
  if (row != 3 && row != 6) {
    CAmount revenue, costs;
    for (int p : r.revenue)
      if (p) revenue += P(Of(person, p));
    for (int p : r.costs)
      if (p) costs += P(Of(person, p));
    // Row 2 has no costs and no loss column; the general branch would write its loss to position
    // 0.
    if (row == 2) {
      P(Of(person, r.income)) = revenue;
    } else {
      P(Of(person, r.income)) = Positive(revenue - costs);
      P(Of(person, r.loss)) = Positive(costs - revenue);
    }
  }
  if (row == 4) P(Of(person, 258)) = P(Of(person, 108));
  SumIncome(person, show);
}

void Return::SumRevenue(int person) {
  CAmount sum;
  for (int p : kRevenues) sum += P(Of(person, p));
  P(Of(person, 147)) = sum;
}

void Return::SumCosts(int person) {
  CAmount sum;
  for (int p : kCosts) sum += P(Of(person, p));
  P(Of(person, 148)) = sum;
}

void Return::SetPitOIncome(int person) {
  PitO.donationBaseIncome[person] = P(Of(person, 149)) + P(Of(person, 213));
}

void Return::SumIncome(int person, bool show) {
  CAmount sum;
  for (int p : kIncomes) sum += P(Of(person, p));
  P(Of(person, 149)) = sum;
  SetPitOIncome(person);
  RecalcLossesAndContributions(person, show, 0);
}

void Return::SumAdvances(int person, bool show) {
  CAmount sum;
  for (int p : kAdvances) sum += P(Of(person, p));
  P(Of(person, 150)) = sum;
  if (show) RecalcSettlement(show);
}

// The exempt limit is position 87, but no more than kExemptCap, which is in whole units and is
// scaled to the raw amount here. The limit has to be applied before row 3 is copied, because it
// changes PIT/B's own totals.
void Return::ApplyExemptRevenueLimit(int person, bool show) {
  const CAmount cap = CAmount::FromRaw(kExemptCap * CAmount::kScale);
  PitB[person].ApplyRevenueLimit(Smaller(P(Of(person, 87)), cap));
  P(Of(person, 99)) = FromPitB(person, 0);
  P(Of(person, 100)) = FromPitB(person, 1);
  P(Of(person, 101)) = FromPitB(person, 2);
  P(Of(person, 102)) = FromPitB(person, 3);
  SumRevenue(person);
  SumIncome(person, show);
}

// field names the amount just edited: 1 the losses, 2 the contributions, 0 none. What comes before
// the edited field keeps its value, and the edited one is taken as typed, cut only to its limits.
// w is the income still left.
void Return::RecalcLossesAndContributions(int person, bool show, int field) {
  const PersonData& d = Person[person];
  CAmount w = P(Of(person, 149)) + P(Of(person, 213));
  const int losses = Of(person, 218), contributions = Of(person, 220);
  const CAmount sourceIncome = P(Of(person, 101)) + P(Of(person, 119));
  if (field <= 1) {
    CAmount candidate = Typed(losses);
    if (field == 0) {
      // Each prior loss counts up to the income of its own source. With losses of 500 and 200
      // against incomes of 300 and 1000, the proposal is 300 + 200 = 500.
      const CAmount automatic = Smaller(d.businessLossPrior, P(Of(person, 101))) +
                                Smaller(d.rentalLossPrior, P(Of(person, 119)));
      candidate = Larger(candidate, automatic);
    }
    P(losses) = Smaller(Smaller(candidate, sourceIncome), w);
    // The edited field keeps what was typed even if less could be deducted; the others show the
    // amount used.
    if (show && field != 1) Typed(losses) = P(losses);
  }
  w -= P(losses);
  if (field <= 2) {
    CAmount candidate = Typed(contributions);
    if (field < 2) candidate = Larger(candidate, d.contributionsPaid);
    P(contributions) = Smaller(candidate, w);
    if (show && field != 2) Typed(contributions) = P(contributions);
  }
  w -= P(contributions);
  P(Of(person, 222)) = w;
  if (show) {
    RecalcReliefs(person, show, 0);
    RecalcBase(show);
  }
}

// Lets the deductions use up the income in a fixed order. The six reliefs have a second limit,
// inc, the income of position 101, which they share.
void Return::RecalcReliefs(int person, bool show, int field) {
  CAmount inc = P(Of(person, 101));
  CAmount base = P(Of(person, 222));
  PitO.incomeCap[person] = base;
  P(Of(person, 224)) = Smaller(PitO.IncomeTotalOf(person), base);
  base -= P(Of(person, 224));
  for (int i = 0; i < 6; ++i) {
    const int fieldNo = 4 + i, pos = Of(person, kReliefs[i]);
    // With base 1000, inc 300 and two typed reliefs of 200, the first takes 200 and the second the
    // remaining 100. Fields before the edited one are not recomputed but still reduce what is
    // left.
    if (fieldNo >= field) {
      P(pos) = Smaller(Typed(pos), Smaller(base, inc));
      if (show && fieldNo != field) Typed(pos) = P(pos);
    }
    base -= P(pos);
    inc -= P(pos);
  }
  P(Of(person, 238)) = Smaller(PitD.GetIncomeDeduction(person), base);
  base -= P(Of(person, 238));
  P(Of(person, 240)) = Smaller(Person[person].additionalReduction, base);
  base -= P(Of(person, 240));
  P(Of(person, 242)) = base;
  P(Of(person, 244)) = Smaller(PitD.GetHousingDeduction(person), base);
  base -= P(Of(person, 244));
  // Not taken off base any more; RecalcBase starts from 242 and subtracts 244 and 246 itself.
  P(Of(person, 246)) = Smaller(Person[person].zoneExemptIncome, base);
}

// Sets the lost deductions (248) against the business loss (102). A loss of 300 with 500 lost uses
// 300 and leaves 200 in 250, which later raises income; a loss of 500 with 300 lost leaves a loss
// of 200 in 256.
void Return::ApplyLostDeductions(int person) {
  const CAmount loss = P(Of(person, 102)), lost = P(Of(person, 248));
  if (loss < lost) {
    P(Of(person, 252)) = loss;
    P(Of(person, 256)) = CAmount();
    P(Of(person, 250)) = lost - loss;
  } else {
    P(Of(person, 250)) = CAmount();
    const bool any = CAmount() < lost;
    P(Of(person, 252)) = any ? lost : CAmount();
    P(Of(person, 256)) = any ? loss - lost : loss;
  }
  P(Of(person, 258)) = P(Of(person, 108));
}

void Return::RecalcBase(bool show) {
  for (int person = 0; person < 2; ++person) {
    // Adding the person works here because the spouse's number follows the taxpayer's throughout
    // 213 to 301. Position 139 lies outside that range and goes through Of().
    auto at = [&](int p) -> CAmount& { return P(p + person); };
    const auto& wz = Wz[person].sums;
    const CAmount b = wz[WZ2_Pg::B], c = wz[WZ2_Pg::C], d = wz[WZ2_Pg::D], e = wz[WZ2_Pg::E];
    // The PIT/WZ sums count once, either against the loss or against the income. With a loss of
    // 500, b + e = 100 and c + d = 700, the loss side comes to 600 against 700, and the excess of
    // 100 enters 290 through 268.
    const bool businessLoss = CAmount() < at(256);
    if (businessLoss) {
      at(260) = b + e;
      at(262) = at(256) + at(260);
      at(264) = c + d;
      at(266) = Positive(at(262) - at(264));
      at(268) = Positive(at(264) - at(262));
    } else {
      for (int p : {260, 262, 264, 266, 268}) at(p) = CAmount();
    }
    at(272) = at(276) = at(258);
    at(282) = at(286) = P(Of(person, 139));
    at(290) = at(242) - at(244) - at(246) + at(250) + at(268) + at(278) + at(288);
    at(292) = businessLoss ? CAmount() : c + d;
    at(294) = businessLoss ? CAmount() : b + e;
    at(296) = Positive(at(290) + at(292) - at(294));
  }
  SumTaxableIncome(show);
}

void Return::SumTaxableIncome(bool show) {
  P(302) = CAmount();
  for (int person = 0; person < 2; ++person) {
    P(300 + person) = Positive(P(296 + person) - P(298 + person));
    P(302) += P(300 + person);
  }
  RecalcTaxBase(show);
}

// For a way other than 0 the tax is taken on half the income; RecalcTax doubles it again. The two
// steps belong together.
void Return::RecalcTaxBase(bool show) {
  CAmount base = P(302);
  if (Way != 0) base = base.MulDiv(1, 2);
  P(305) = RoundedToZloty(base);
  RecalcTax(show);
}

void Return::RecalcTax(bool show) {
  const CAmount foreign = P(303) + P(304);
  // Foreign income sets the rate without being taxed itself. If the scale gave 10000 on a total of
  // 100000, the rate is 0.1, and a base of 60000 bears 6000.
  if (CAmount() < foreign) {
    CAmount t = P(302) + foreign;
    if (Way != 0) t = t.MulDiv(1, 2);
    t = RoundedToZloty(t);
    const CAmount tax = TaxByScale(TaxYear, 12, t, true, true);
    const CRatio rate = CRatio::FromDouble(tax.Ratio(t));
    P(306) = MulAmountByRatio(P(305), rate).Round(2);
  } else {
    P(306) = TaxByScale(TaxYear, 12, P(305), true, true);
  }
  if (Way != 0) P(306) = P(306) + P(306);
  RecalcTaxAfterForeign(show);
}

void Return::RecalcTaxAfterForeign(bool show) {
  P(311) = P(306) + P(308);
  for (int person = 0; person < 2; ++person) {
    // The limit is 0 on a zero income: no division by it.
    CAmount limit;
    // The credit is limited to the share of the tax that falls on the foreign income: tax 10000,
    // foreign income 20000 of 100000, so at most 2000 even if 2500 was paid abroad.
    if (CAmount() < P(302)) {
      limit = MultiplyAmountByDouble(P(306), PitZG[person].SumColumn(1).Ratio(P(302))).Round(2);
    }
    const CAmount paid = PitZG[person].SumColumn(2);
    P(309 + person) = paid < limit ? paid : limit;
    P(311) -= P(309 + person);
  }
  P(311) = Positive(P(311));
  RecalcTaxDeductions(show);
}

// One tax amount passes through both persons in turn, so the spouse's reliefs find just what the
// taxpayer's left. SetTax must come before TaxTotalOf.
void Return::RecalcTaxDeductions(bool show) {
  CAmount t = P(311);
  for (int person = 0; person < 2; ++person) {
    PitO.SetTax(person, t, show);
    P(312 + person) = Smaller(PitO.TaxTotalOf(person), t);
    t -= P(312 + person);
  }
  P(314) = t;
  P(315) = Smaller(HousingTaxFromPitD, t);
  t -= P(315);
  // What the tax could not absorb is kept aside, not lost.
  HousingTaxLeft = HousingTaxFromPitD - P(315);
  P(316) = RoundedToZloty(t);
  RecalcSettlement(show);
  ShowPaidAdvances(show);
  if (!Krs.empty()) RecalcOppAmount(show);
}

// Advances of both persons stand against the rounded tax; one of the two results is zero, and both
// are when they are equal.
void Return::RecalcSettlement(bool) {
  P(317) = P(150) + P(215) + P(212) + P(216);
  if (P(316) < P(317)) {
    P(318) = CAmount();
    P(319) = P(317) - P(316);
  } else {
    P(318) = P(316) - P(317);
    P(319) = CAmount();
  }
}

void Return::ShowPaidAdvances(bool show) { RecalcFlatTaxDifference(show); }

void Return::RecalcFlatTaxDifference(bool show) {
  for (int person = 0; person < 2; ++person) {
    const CAmount r1 = P(433 + person), r2 = P(435 + person);
    P(437 + person) = r2 < r1 ? RoundedToZloty(r1 - r2) : CAmount();
  }
  RecalcAmountDue(show);
}

void Return::RecalcAmountDue(bool show) {
  CAmount x = P(316);
  // Positions 433 to 436 are left out because they are the inputs of the differences in 437 and
  // 438, which are added here. Those must be computed first.
  for (int p = 431; p <= 442; ++p)
    if (p < 433 || p > 436) x += P(p);
  if (x < P(429)) {
    P(443) = CAmount();
    P(445) = P(429) - x;
  } else {
    P(443) = x - P(429);
    P(445) = CAmount();
  }
  RecalcChildRefund(show);
}

// The part of the child relief that the tax could not take is refunded up to the contributions.
// Without such a part the amounts are cleared and both persons go back to automatic contributions.
void Return::RecalcChildRefund(bool) {
  for (int person = 0; person < 2; ++person)
    P(426 + person) = Positive(PitO.childReliefFull[person] - PitO.AppliedReliefOf(person));
  if (CAmount() < P(426) + P(427)) {
    for (int person = 0; person < 2; ++person)
      if (Person[person].autoContributions) P(424 + person) = AutomaticContributions(person);
    const CAmount undeducted = P(426) + P(427), contributions = P(424) + P(425);
    P(428) = undeducted < contributions ? undeducted : contributions;
  } else {
    P(424) = P(425) = P(428) = CAmount();
    Person[0].autoContributions = Person[1].autoContributions = true;
  }
  // The refund first pays off the amount due. With 300 due and a refund of 1000, 444 becomes 0 and
  // 446 becomes 700.
  P(444) = Positive(P(443) - P(428));
  P(446) = Positive(P(428) + P(445) - P(443));
}

// Art. 27f ust. 8 as in force from 2022: the refund is capped by the social
// and the health contributions paid in the year.
CAmount Return::AutomaticContributions(int person) const {
  const PersonData& d = Person[person];
  // The contributions deducted and those paid overlap, so the larger one counts, not their sum;
  // the health contributions are added to it.
  return Larger(P(220 + person), d.contributionsPaid) + d.healthPaid;
}

void Return::RecalcOppAmount(bool) { P(521) = OppAmountOf(P(316)); }

// Runs the steps with show off, so typed amounts are not overwritten by cut ones. Returns false if
// a position ended up null.
bool Return::RecalcAll(const char* consequence) {
  // The way follows the return; a choice that fits it stays (a widowed or
  // single parent's return keeps its halving).
  if (!WayFits(Way)) Way = Joint ? 1 : 0;
  const int persons = Joint ? 2 : 1;
  for (int person = 0; person < persons; ++person) {
    for (int row = 1; row <= 11; ++row) RecalcRow(person, row, false);
    SumCosts(person);
    ApplyExemptRevenueLimit(person, false);
    SumAdvances(person, false);
    // Needs the loss of position 102, which ApplyExemptRevenueLimit has just taken from PIT/B.
    ApplyLostDeductions(person);
  }
  Person[0].autoContributions = Person[1].autoContributions = true;
  // Runs for both persons even on a single return, since RecalcBase adds up both in any case.
  for (int person = 0; person < 2; ++person) RecalcReliefs(person, false, 0);
  // From here the chain carries itself through to the child relief refund; its later steps do not
  // wait for show.
  RecalcBase(false);
  if (!P(244).IsZero() || !P(245).IsZero() || !HousingTaxFromPitD.IsZero()) PitDFiler = 1;
  // A position past the amount's range is told by its number; nothing is
  // filed, compared or printed of it.
  for (int p = 0; p < kPositions; ++p)
    if (P(p).IsNull()) {
      ShowTotalOutOfRange("Kwota poz. " + std::to_string(p), std::to_string(TaxYear), consequence);
      return false;
    }
  return true;
}

}  // namespace PIT36_30
