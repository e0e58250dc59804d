/*
 * Recomputes an estate's annual return from PIT/B's result down to the tax to pay, as a chain in
 * which each step calls the next: income and loss, deductions, PIT/WZ corrections, tax base, tax,
 * foreign credit, PIT/O's tax deductions, settlement. An edit or an attachment's note enters the
 * chain at the step it affects, and the steps above keep their values. values_ holds the accepted
 * amounts and typed_ the entered ones, which may be higher. Family, variant and kind choose the
 * branches.
 */
#include <algorithm>

#include "annualreturn/frame.h"
#include "base/amount/ratio.h"
#include "ownertax/taxscale.h"
#include "pit36l/estate/estatereturn.h"

namespace estate {
namespace {

using namespace ctl;

CAmount Min(CAmount a, CAmount b) { return b < a ? b : a; }
CAmount Max(CAmount a, CAmount b) { return a < b ? b : a; }
CAmount NotBelowZero(CAmount a) { return a.IsNegative() ? CAmount() : a; }
CAmount Rounded(CAmount a, int decimals) { return a.Round(decimals); }
CAmount Truncated(CAmount a, int decimals) { return a.Truncate(decimals); }

// The items of section E in the chain's order; their numbers are what
// `changed` names.
constexpr int kResearchItems[] = {kResearch, kNewProduct, kSales, kSport, kTerminals, kRobots};

}  // namespace

EstateReturn::EstateReturn(Family family_, int kind_, std::int32_t ownerId, int taxYear)
    : family(family_),
      kind(kind_),
      Owner(ownerId),
      TaxYear(static_cast<std::int16_t>(taxYear)),
      PitB(ownerId, Persons),
      PitZG(kind_ == kFlat),
      PitO(ownerId, Persons),
      Wz2(ownerId),
      Wz1(ownerId) {
  // A year beyond the family's last variant is held at that variant, so the index does not run
  // past the forms.
  variant = static_cast<std::uint8_t>(std::min(FormVariantByYear(family, taxYear), VariantCount(family) - 1));
  PitB.SetHost(this);
  PitZG.SetPerson(ownerId, &Persons[0]);
  PitZG.SetHost(this);
  PitO.SetHost(this);
  PitO.returnKind = kind == kFlat ? 3 : 1;
  PitO.estate = true;
  Wz2.SetPerson(&Persons[0]);
  Wz2.SetHost(this);
  Wz2.variant = 1;
  Wz1.SetPerson(&Persons[0]);
  Wz1.SetHost(this);
  Wz1.variant = 1;
  SetAttachmentVariants(variant);
}

void EstateReturn::SetAttachmentVariants(int v) {
  const FormInfo& f = Form(family, kind, v);
  const auto year = static_cast<std::uint16_t>(TaxYear);
  PitB.variant = static_cast<std::uint8_t>(f.pitB);
  PitB.taxYear = year;
  PitZG.variantIndex = static_cast<std::uint8_t>(f.pitZG);
  PitZG.taxYear = year;
  PitO.edition = static_cast<std::uint8_t>(f.pitO);
  PitO.taxYear = TaxYear;
  Wz2.schemaIndex = static_cast<std::uint8_t>(f.pitWZ);
  Wz2.taxYear = year;
  Wz1.taxYear = year;
}

CAmount EstateReturn::V(int ctrl) const {
  const auto it = values_.find(ctrl);
  // A field not yet set reads as zero and is not added to the map.
  return it == values_.end() ? CAmount() : it->second;
}

CAmount EstateReturn::Typed(int ctrl) const {
  const auto it = typed_.find(ctrl);
  // Without an entry the accepted value stands in, so a field nobody has typed keeps its amount in
  // a recompute.
  return it == typed_.end() ? V(ctrl) : it->second;
}

bool EstateReturn::Mark(int ctrl) const {
  const auto it = Marks.find(ctrl);
  return it != Marks.end() && it->second;
}

bool EstateReturn::Has(int ctrl) const {
  // In the 2019 family this sum is a field only in variant 1; in variant 0 Deductions sends it
  // straight to kIncomeG.
  if (ctrl == kIncomeToTax && family == Family::Y2019) return variant == 1;
  return Position(ctrl) >= 0;
}

int EstateReturn::WzPageCount() const {
  if (!HasWzPage()) return 0;
  return family == Family::Y2019 ? Wz1.GetPageCount() : Wz2.GetPageCount();
}

void EstateReturn::TakePitBTotals() {
  V(kRevenue) = PitB.totalRevenue;
  V(kCosts) = PitB.totalCosts;
  IncomeFromPitB(false);
}

void EstateReturn::IncomeFromPitB(bool) {
  V(kIncome) = PitB.d3Income;
  V(kLoss) = PitB.d3Loss;
  V(kAfterDeductions) = CAmount();
  if (family == Family::Y2019 || variant == 0) {
    // Lost deductions use up the loss first and the rest raises the base. A loss of 300 with 500
    // lost leaves no loss and a base increase of 200; a loss of 500 with 200 lost leaves 300 and
    // no increase.
    const CAmount loss = V(kLoss), lost = V(kLostDeductions);
    if (loss < lost) {
      V(kLossDecrease) = loss;
      V(kLossAfter) = CAmount();
      V(kBaseIncrease) = lost - loss;
    } else {
      V(kLossDecrease) = lost;
      V(kLossAfter) = loss - lost;
      V(kBaseIncrease) = CAmount();
    }
  }
  // The deductions always show what they accept.
  Deductions(true, 0);
}

// `changed` is the number of the item edited, 0 for a full run. Items with a lower number keep
// their accepted value but still reduce s; the edited one and those after it are capped anew.
void EstateReturn::Deductions(bool redraw, int changed) {
  CAmount s = V(kIncome);
  PitO.donationBaseIncome[0] = s;
  // One item of section E: taken from its edit (with the proposal as its
  // floor on a full recompute), capped at the income left and shown again
  // unless it is the one being typed; items above `changed` keep theirs.
  auto item = [&](int number, int ctrl, const CAmount* proposal) {
    if (changed <= number) {
      CAmount a = Typed(ctrl);
      // The proposal is a floor in a full run only, so the user can go below it: proposal 300 and
      // typed 200 give 300 with changed = 0, but 200 while the item itself is being entered.
      if (proposal && changed == 0) a = Max(a, *proposal);
      // With 1000 left, a typed 1500 is accepted as 1000. The 2019 family keeps the 1500 in
      // typed_, so more of it counts if the income later grows.
      a = Min(a, NotBelowZero(s));
      V(ctrl) = a;
      // The editions from 2021 show the accepted value again; the earlier
      // ones leave the edit as typed.
      if (family == Family::Y2021 && redraw && changed != number) typed_[ctrl] = a;
    }
    s -= V(ctrl);
  };
  const bool v0 = family == Family::Y2019 || variant == 0;
  if (v0 && !IsFlat()) item(1, kExempt63a, &Proposal63a);
  else V(kExempt63a) = CAmount();
  if (v0) item(2, kExempt63b, nullptr);
  else V(kExempt63b) = CAmount();
  item(3, kPastLosses, &ProposalLosses);
  item(4, kDeceasedLoss, nullptr);
  // PIT/O is told the income left before it is asked for its deduction, and the answer is capped
  // by that income again.
  PitO.SetIncome(0, NotBelowZero(s), false);
  if (changed <= 5) V(kPitOIncome) = Min(NotBelowZero(PitO.IncomeTotalOf(0)), NotBelowZero(s));
  s -= V(kPitOIncome);
  if (v0) {
    V(kAfterDeductions) = s;
    if (changed <= 6) {
      // Costs of 1000 against 400 of income give 400 deducted and 600 for later. kAfterDeductions
      // is not lowered here; the deducted part comes off where the income to tax is formed.
      V(kBrDeducted) = NotBelowZero(Min(s, V(kBrCosts)));
      V(kBrLater) = V(kBrCosts) - V(kBrDeducted);
    }
  } else {
    for (int k = 0; k < 6; ++k) {
      // The numbers go on from PIT/O's 5, and EnterDeduction works out the same 6 + k, so both
      // depend on the order of kResearchItems.
      const int ctrl = kResearchItems[k], number = 6 + k;
      if (changed <= number) {
        V(ctrl) = Min(Typed(ctrl), NotBelowZero(s));
        if (redraw && changed != number) typed_[ctrl] = V(ctrl);
      }
      s -= V(ctrl);
    }
    V(kAfterDeductions) = s;
  }
  if (family == Family::Y2019) {
    const CAmount toTax = V(kAfterDeductions) - V(kBrDeducted) + V(kBaseIncrease);
    if (variant == 1) {
      V(kIncomeToTax) = toTax;
      Section2020(redraw);
    } else {
      V(kIncomeG) = toTax;
      TaxBase(redraw);
    }
    return;
  }
  BaseFromPitWz(redraw);
}

// Section F of 2020: the bad debts of the first-generation PIT/WZ.
void EstateReturn::Section2020(bool redraw) {
  const CAmount income = V(kIncomeToTax), loss = V(kLossAfter);
  const auto& sums = Wz1.sums;
  const CAmount b = sums[0], c = sums[1], d = sums[2], e = sums[3];
  const int base = kBad2020First;  // 6919 .. 6930
  V(base + 0) = Min(b, NotBelowZero(income));
  // b is used first and e gets the income that remains. An income of 1000 with b = 700 and e = 500
  // takes 700 and 300, and the other 200 of e goes to base + 8.
  V(base + 7) = Min(e, NotBelowZero(income - V(base + 0)));
  // The sums go to different fields with and without a loss. Those of the other case are zeroed,
  // or the two totals below would pick up amounts from an earlier run.
  if (!(CAmount() < loss)) {
    V(base + 1) = b - V(base + 0);
    V(base + 8) = e - V(base + 7);
    V(base + 2) = CAmount();
    V(base + 3) = c;
    V(base + 4) = CAmount();
    V(base + 5) = d;
    V(base + 6) = CAmount();
    V(base + 9) = CAmount();
  } else {
    V(base + 1) = CAmount();
    V(base + 8) = CAmount();
    V(base + 2) = b;
    V(base + 3) = CAmount();
    V(base + 4) = c;
    V(base + 5) = CAmount();
    V(base + 6) = d;
    V(base + 9) = e;
  }
  const CAmount decrease = V(base + 0) + V(base + 2) + V(base + 7) + V(base + 9);
  const CAmount increase = V(base + 3) + V(base + 4) + V(base + 5) + V(base + 6);
  V(base + 10) = decrease;
  V(base + 11) = increase;
  if (CAmount() < income) V(kBase) = NotBelowZero(income - decrease + increase);
  else if (income.IsZero() && loss < increase) V(kBase) = NotBelowZero(increase - loss - decrease);
  else V(kBase) = CAmount();
  V(kLoss2020) = CAmount() < V(kBase) ? CAmount() : NotBelowZero(loss + decrease - increase);
  V(kIncomeG) = V(kBase);
  TaxBase(redraw);
}

void EstateReturn::BaseFromPitWz(bool redraw) {
  // For this family IncomeFromPitB fills kLossAfter in variant 0 only, so later variants take the
  // loss itself.
  const CAmount loss = variant == 0 ? V(kLossAfter) : V(kLoss);
  const auto& sums = Wz2.sums;
  const CAmount b = sums[0], c = sums[1], d = sums[2], e = sums[3];
  if (CAmount() < loss) {
    // A loss of 300 with b + e = 100 becomes 400; c + d = 600 then uses it up and 200 goes on as
    // kWzAddition, which must be known before kIncomeToTax is formed.
    V(kWzLossIncrease) = b + e;
    V(kWzLossAfter) = loss + V(kWzLossIncrease);
    V(kWzLossDecrease) = c + d;
    V(kWzLossLater) = NotBelowZero(V(kWzLossAfter) - V(kWzLossDecrease));
    V(kWzAddition) = NotBelowZero(V(kWzLossDecrease) - V(kWzLossAfter));
  } else {
    for (int ctrl : {kWzLossIncrease, kWzLossAfter, kWzLossDecrease, kWzLossLater, kWzAddition})
      V(ctrl) = CAmount();
  }
  V(kIncomeToTax) = variant == 0 ? V(kAfterDeductions) - V(kBrDeducted) + V(kBaseIncrease) + V(kWzAddition)
                                 : V(kAfterDeductions) + V(kWzAddition);
  if (CAmount() < loss) {
    V(kWzBaseIncrease) = CAmount();
    V(kWzBaseDecrease) = CAmount();
  } else {
    V(kWzBaseIncrease) = c + d;
    V(kWzBaseDecrease) = b + e;
  }
  // Without a loss, an income of 1000, an increase of 200 and a decrease of 1500 give a base of 0
  // and, in variant 0, 300 to take off later.
  V(kWzBase) = NotBelowZero(V(kIncomeToTax) + V(kWzBaseIncrease) - V(kWzBaseDecrease));
  V(kWzDecreaseLater) =
      variant == 0 ? NotBelowZero(V(kWzBaseDecrease) - V(kIncomeToTax) - V(kWzBaseIncrease)) : CAmount();
  TaxBase(redraw);
}

void EstateReturn::TaxBase(bool redraw) {
  // The 2019 family has its kIncomeG already when it comes here, and its variant 0 does not set
  // kBase on the way; ForeignTaxCredit therefore reads kIncomeG for that family.
  if (family == Family::Y2021) {
    V(kBase) = NotBelowZero(V(kWzBase) - V(kEarlierDecrease));
    V(kIncomeG) = V(kBase);
  }
  V(kTaxBase) = Rounded(V(kIncomeG), 0);
  ComputeTax(redraw);
}

void EstateReturn::ComputeTax(bool redraw) {
  const CAmount base = V(kTaxBase);
  CAmount tax;
  if (IsFlat()) {
    tax = Rounded(MulAmountByRatio(base, FlatIncomeTaxRate), 2);
  } else if (CAmount() < V(kAbroadIncome)) {
    // Progression: the rate of the scale on the income with the income
    // abroad, applied to the base.
    const CAmount t = Rounded(V(kIncomeG) + V(kAbroadIncome), 0);
    // If the scale gave 20000 on a total of 100000, of which 60000 came from abroad, the rate
    // would be 0.2 and the base of 40000 would be taxed 8000.
    const CAmount whole = TaxByScale(TaxYear, 12, t, true, true);
    // Keeps the rate from being divided by zero: 0.30 from abroad with no other income rounds to
    // 0.
    if (!(CAmount() < t)) {
      tax = CAmount();
    } else if (family == Family::Y2021) {
      tax = Rounded(MulAmountByRatio(base, CRatio::FromDouble(whole.Ratio(t))), 2);
    } else {
      tax = Rounded(MultiplyAmountByDouble(base, whole.Ratio(t)), 2);
    }
  } else {
    tax = TaxByScale(TaxYear, 12, base, true, true);
  }
  V(kComputedTax) = tax;
  ForeignTaxCredit(redraw);
}

void EstateReturn::ForeignTaxCredit(bool redraw) {
  const CAmount abroad = IsFlat() ? PitZG.SumFirstAmount() : PitZG.SumColumn(1);
  const CAmount paid = IsFlat() ? PitZG.SumSecondAmount() : PitZG.SumColumn(2);
  const CAmount base = family == Family::Y2021 ? V(kBase) : V(kIncomeG);
  // The limit of the credit: the tax's share of the income abroad; none on a
  // zero base.
  CAmount limit;
  // A tax of 1900 on a base of 10000 with 2000 from abroad gives a limit of 380; with 500 paid
  // abroad the credit is 380, with 300 paid it is 300.
  if (CAmount() < base && !V(kComputedTax).IsZero())
    limit = Rounded(MultiplyAmountByDouble(V(kComputedTax), abroad.Ratio(base)), 2);
  V(kForeignCredit) = NotBelowZero(Min(limit, paid));
  V(kTax) = NotBelowZero(V(kComputedTax) + V(kAdditions) - V(kForeignCredit));
  TaxAfterPitO(redraw);
}

void EstateReturn::TaxAfterPitO(bool redraw) {
  PitO.SetTax(0, V(kTax), false);
  // PIT/O gets the tax first and its answer is capped by it, so kTaxAfter does not fall below
  // zero.
  V(kPitOTax) = Min(NotBelowZero(PitO.TaxTotalOf(0)), V(kTax));
  V(kTaxAfter) = V(kTax) - V(kPitOTax);
  const CAmount due = Rounded(V(kTaxAfter), 0);
  const CAmount advances = V(kAdvance);
  V(kTaxDue) = due;
  V(kAdvancesDue) = advances;
  if (due < advances) {
    V(kDueMinusAdv) = CAmount();
    V(kAdvMinusDue) = advances - due;
  } else {
    V(kDueMinusAdv) = due - advances;
    V(kAdvMinusDue) = CAmount();
  }
  Settlement(redraw);
  // Waits until kTaxDue is set, as the maximum is a share of it. A recompute that passes here with
  // a KRS number sets the amount back to that maximum.
  if (!Krs.empty()) OppAmount(redraw);
}

void EstateReturn::Settlement(bool) {
  CAmount t = V(kTaxDue) + V(kPitIpTax);
  if (Has(kArt21_5c)) t += V(kArt21_5c);
  const CAmount paid = V(kAdvancesPaid);
  // 800 due against 1000 paid gives 200 overpaid; the opposite field is cleared, so at most one of
  // the two is non-zero.
  if (t < paid) {
    V(kToPay) = CAmount();
    V(kOverpaid) = paid - t;
  } else {
    V(kToPay) = t - paid;
    V(kOverpaid) = CAmount();
  }
}

CAmount EstateReturn::OppMaximum() const {
  // A tax due of 1234 gives 12.34 at 1 percent, cut to 12.3, or 18.51 at 1.5 percent, cut to 18.5;
  // cutting instead of rounding keeps the amount within the share.
  CAmount a = V(kTaxDue);
  if (family == Family::Y2019 || variant == 0) a.MulDiv(1, 100);
  else a.MulDiv(150, 10000);
  return Truncated(a, 1);
}

void EstateReturn::OppAmount(bool redraw) {
  V(kOppAmount) = OppMaximum();
  if (redraw) typed_[kOppAmount] = V(kOppAmount);
}

void EstateReturn::EnterDeduction(int ctrl, CAmount typed) {
  typed_[ctrl] = typed;
  int number = 0;
  switch (ctrl) {
    case kExempt63a: number = 1; break;
    case kExempt63b: number = 2; break;
    case kPastLosses: number = 3; break;
    case kDeceasedLoss: number = 4; break;
    case kBrCosts:
      // The costs are stored uncapped, because Deductions limits only the deducted part and
      // carries the rest.
      V(kBrCosts) = typed;
      number = 6;
      break;
    default:
      // A control found neither above nor here leaves the number at 0, which means a full run with
      // the proposals as floors.
      for (int k = 0; k < 6; ++k)
        if (kResearchItems[k] == ctrl) number = 6 + k;
  }
  Deductions(true, number);
}

void EstateReturn::EnterAmount(int ctrl, CAmount typed) {
  typed_[ctrl] = typed;
  V(ctrl) = typed;
  switch (ctrl) {
    case kEarlierDecrease: TaxBase(true); break;
    case kAdditions: ForeignTaxCredit(true); break;
    case kPitIpTax:
    case kArt21_5c: Settlement(true); break;
    // Other amounts are only stored and start no recompute.
    default: break;
  }
}

void EstateReturn::EnterKrs(const std::string& krs) {
  const bool wasEmpty = Krs.empty();
  Krs = krs;
  // Clearing the number zeroes the amount and going from none to one proposes the maximum, while
  // replacing one number with another keeps the amount.
  if (Krs.empty()) {
    V(kOppAmount) = CAmount();
    typed_[kOppAmount] = CAmount();
  } else if (wasEmpty) {
    OppAmount(true);
  }
}

void EstateReturn::EnterAbroadIncome() {
  V(kAbroadIncome) = PitZG.SumColumn(0);
  // The income abroad sets the rate of the progression, so the tax itself is computed again and
  // not just the credit that follows it.
  ComputeTax(true);
}

void EstateReturn::Notify(AttachNote note, const void*, int) {
  switch (note) {
    case AttachNote::EnteredAmountChanged: IncomeFromPitB(true); break;
    // 5 is PIT/O's place among the deductions: items 1 to 4 keep their values, and PIT/O's
    // deduction and those after it are taken again.
    case AttachNote::IncomeDeductionsChanged: Deductions(true, 5); break;
    case AttachNote::TaxDeductionsChanged: TaxAfterPitO(true); break;
    case AttachNote::ExemptIncomeChanged:
      // The flat tax does not depend on the income abroad, so only the credit is worked out again.
      if (IsFlat()) ForeignTaxCredit(true);
      else EnterAbroadIncome();
      break;
    case AttachNote::CreditChanged: ForeignTaxCredit(true); break;
    case AttachNote::WzPartB:
    case AttachNote::WzPartC:
    case AttachNote::WzPartD:
    case AttachNote::WzPartE:
      if (family == Family::Y2019) {
        if (Is2020Section()) Section2020(true);
      } else {
        BaseFromPitWz(true);
      }
      break;
    // Other notes change nothing here, so they leave without calling Recalculated.
    default: return;
  }
  Recalculated();
}

}  // namespace estate
