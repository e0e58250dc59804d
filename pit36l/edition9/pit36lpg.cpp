#include "pit36l/edition9/pit36lpg.h"

#include "annualreturn/frame.h"
#include "ownertax/attachments/pitb.h"
#include "ownertax/attachments/pitzg.h"
#include "pit36l/flat/flatrate.h"

namespace PIT36L09 {

using flat::Max;
using flat::Max0;
using flat::Min;

namespace {

// The columns of the numbering: (9); (10) and (11); (12) and (13); (14); (15).
int Column(int h) {
  static constexpr int kColumns[] = {0, 1, 1, 2, 2, 3, 4, 4};
  return kColumns[h < 0 || h > 7 ? 7 : h];
}

// The fields numbered apart from the runs below, in the columns before (15).
struct Numbering {
  int field;
  int at[4];
};
constexpr Numbering kNumbers[] = {
    {10, {10, 10, 10, 10}},     {25, {23, 23, 23, 23}},     {27, {24, 24, 24, 24}},
    {28, {25, 25, 25, 25}},     {29, {26, 26, 26, 26}},     {31, {27, 27, 27, 27}},
    {32, {0, 0, 28, 28}},       {33, {0, 0, 29, 29}},       {34, {0, 0, 30, 30}},
    {108, {48, 48, 51, 51}},    {kTax30e, {49, 0, 0, 0}},   {110, {50, 49, 52, 52}},
    {111, {51, 50, 53, 53}},    {112, {52, 51, 54, 54}},    {kR3, {53, 52, 55, 0}},
    {113, {54, 53, 56, 55}},    {kRMinusR1, {55, 54, 57, 0}}, {114, {56, 55, 58, 56}},
    {115, {57, 56, 59, 57}},    {146, {100, 99, 102, 100}}, {148, {102, 101, 104, 102}},
    {149, {0, 0, 105, 103}},
};

}  // namespace

int Number(int field, int h) {
  const int c = Column(h);
  if (c == 4) return field <= 153 ? field : 0;
  if (field >= 13 && field <= 22) return field;
  if (field >= 35 && field <= 49) return field - (c < 2 ? 7 : 4);
  if (field >= 51 && field <= 55) return field - (c < 2 ? 8 : 5);
  static constexpr int kInterest[] = {70, 69, 72, 70}, kOpp[] = {95, 94, 97, 95};
  if (field >= 128 && field <= 139) return kInterest[c] + field - 128;
  if (field >= 141 && field <= 145) return kOpp[c] + field - 141;
  for (const Numbering& n : kNumbers)
    if (n.field == field) return n.at[c];
  return 0;
}

int MonthDueNumber(int month, int h) {
  static constexpr int kDue[] = {82, 81, 84, 82};
  return Column(h) < 4 ? kDue[Column(h)] + month : 0;
}

int DueNumber15(int row) { return row < 6 ? 56 + row : row < 12 ? 80 + row - 6 : 86; }
int PaidNumber15(int row) { return row < 6 ? 74 + row : row < 12 ? 101 + row - 6 : 107; }

bool PIT36LPg::HasBusiness() const {
  return Business && (!Business->activities.empty() || !Business->partnerships.empty());
}

void PIT36LPg::TakeMonths(const flat::AdvanceMonths& a) {
  AdvanceLosses = a.losses;
  AdvanceSocial = a.social;
  AdvanceHealth = a.healthFromTax;
  P(35) = a.lostDeductions;
  Interest = a.interest;
  Due = a.due;
  Paid = a.paid;
  P(17) = a.dueTotal;
  P(108) = CAmount(a.paidTotal).Truncate(0);
  LossSources = "pozarolnicza działalność gospodarcza";
}

void PIT36LPg::RecalcFromPitB(bool show) {
  if (Business) {
    P(13) = Business->totalRevenue;
    P(14) = Business->totalCosts;
  }
  P(15) = P(16) = P(31) = CAmount();
  if (P(13) < P(14)) P(16) = P(14) - P(13);
  else P(15) = P(13) - P(14);
  const CAmount loss = P(16), lost = P(35);
  if (loss < lost) {
    P(37) = loss;
    P(39) = CAmount();
    P(36) = lost - loss;
  } else {
    P(37) = lost;
    P(39) = loss - lost;
    P(36) = CAmount();
  }
  RecalcDeductions(show, 0);
}

void PIT36LPg::RecalcDeductions(bool show, int changed) {
  TotalIncome = P(15) + P(20);
  // The exemption, the losses, the deceased's loss, the social
  // contributions, IKZE and the other deductions, each out of what the
  // one before left; a step before the changed one keeps its amount.
  struct Step {
    int field;
    CAmount proposal;
    CAmount* after;
  };
  const Step steps[] = {{23, P(23), &AfterExemption}, {25, AdvanceLosses, &AfterLosses},
                        {26, P(26), &AfterDeceased},  {27, AdvanceSocial, &AfterSocial},
                        {29, P(29), &AfterIkze},      {30, P(30), nullptr}};
  CAmount r = TotalIncome;
  for (const Step& s : steps) {
    if (!Has(s.field)) {
      P(s.field) = CAmount();
    } else if (s.field >= changed) {
      const CAmount v = s.field == changed ? Typed(s.field) : Max(s.proposal, Typed(s.field));
      P(s.field) = Min(Max0(v), r);
      if (s.field != changed) Typed(s.field) = P(s.field);
    }
    if (s.field == 27) P(28) = Min(P(28), P(27));
    r = Max0(r - P(s.field));
    if (s.after) *s.after = r;
  }
  P(31) = r;
  RecalcIncomeToTax(show);
}

void PIT36LPg::RecalcIncomeToTax(bool show) {
  P(41) = P(31);
  if (VariantIndex >= 3) {
    P(33) = Min(P(31), P(32));
    P(34) = P(32) - P(33);
    P(41) -= P(33);
  }
  P(41) += P(36);
  P(42) = flat::Rounded(P(41), 0);
  P(43) = flat::FlatTax(P(42));
  RecalcTax(show);
}

void PIT36LPg::RecalcTax(bool show, int changed) {
  const CAmount foreignIncome = pages.pitZg ? pages.pitZg->SumFirstAmount() : CAmount();
  const CAmount foreignTax = pages.pitZg ? pages.pitZg->SumSecondAmount() : CAmount();
  P(45) = Min(foreignTax, annual::ShareOf(P(43), foreignIncome, P(41)));
  P(46) = Max0(P(43) + P(44) - P(45));
  CAmount r = P(46);
  P(47) = Max0(AdvanceHealth);
  if (r < P(47)) {
    P(47) = r;
    if (P(47) < P(48)) P(48) = P(47);
  }
  r -= P(47);
  P(49) = Min(P(49), r);
  r -= P(49);
  if (Has(50)) {
    P(50) = Min(Max0(Max(P(50), Typed(50))), r);
    if (changed != 50) Typed(50) = P(50);
    r -= P(50);
  }
  P(51) = r;
  P(52) = flat::Rounded(r, 0);
  P(53) = P(17) + P(22);
  if (P(52) < P(53)) {
    P(54) = CAmount();
    P(55) = P(53) - P(52);
  } else {
    P(54) = P(52) - P(53);
    P(55) = CAmount();
  }
  RecalcAmountToPay(show);
  if (!KrsNumber.empty()) RecalcOppAmount(show);
}

void PIT36LPg::RecalcAmountToPay(bool) {
  P(113) = P(kRMinusR1) = CAmount();
  CAmount y = P(108);
  if (HasR3()) {
    const CAmount r = P(112) + P(kR3);
    if (P(111) < r) P(kRMinusR1) = flat::Rounded(r - P(111), 0);
    else P(113) = flat::Rounded(P(111) - r, 0);
    y += P(kRMinusR1);
  } else if (P(112) < P(111)) {
    P(113) = flat::Rounded(P(111) - P(112), 0);
  }
  const CAmount x = P(52) + P(110) + P(113);
  if (x < y) {
    P(114) = CAmount();
    P(115) = y - x;
  } else {
    P(114) = x - y;
    P(115) = CAmount();
  }
}

CAmount PIT36LPg::OppLimit() const { return flat::OppAmount(P(52), 100); }

void PIT36LPg::RecalcOppAmount(bool) { P(142) = OppLimit(); }

void PIT36LPg::EnterDeduction(int field, CAmount a) {
  Typed(field) = a;
  P(field) = a;
  switch (field) {
    case 28:
      return;  // of the social contributions; nothing follows from it
    case 32:
      return RecalcIncomeToTax(true);
    case 44:
      return RecalcTax(true);
    case 50:
      return RecalcTax(true, 50);
    case 110:
    case 111:
    case 112:
    case kR3:
      return RecalcAmountToPay(true);
    default:
      return RecalcDeductions(true, field);
  }
}

}  // namespace PIT36L09
