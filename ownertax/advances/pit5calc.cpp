/*
 * Computes a month's PIT-5 advance as a chain of plain fields, each step reading what the one
 * before it left. Prepare starts it: the source lines give the revenue and cost sums, SetCounted
 * derives incomes and losses, ReadYear brings in the stored records, and Recalc runs the chain.
 * TakeOwnEarlier and Restore turn records into the sums in "earlier" and the month's own
 * "entries"; FillRecord goes the other way. Deductions work on earlier plus entries, so results go
 * stale when an entry, a choice or a source sum changes, until Recalc runs again.
 */
#include "ownertax/advances/pit5calc.h"

#include <string>

#include "ledger/amounts.h"
#include "base/app/desktop.h"
#include "ownertax/sourcelists.h"
#include "ownertax/taxscale.h"

namespace {

using ledgeramount::Max0;
using ledgeramount::Min;

// Numbers months without a break across years, so periods compare as plain integers: January 2022
// is 24264 and June 2022 is 24269.
int AdvanceMonthIndex(int year, int month) { return year * 12 + month - 1; }

// The record's offset of each deduction from income and from tax.
constexpr std::size_t kIncomeOffsets[Pit5Computation::kIncomeDeductionCount] = {
    pit5::kExemptIncome,    pit5::kBusinessLosses, pit5::kRentalLosses,
    pit5::kSocialContrib,   pit5::kArt26Deductions, pit5::kHousingExpenses,
    pit5::kOtherDeductions, pit5::kAdditionalReduction, pit5::kZoneExemptIncome};
// Both offset tables are indexed by the enums of the class, so a new or moved deduction must
// change the enum and its table together; otherwise amounts land in another deduction's field.
constexpr std::size_t kTaxOffsets[Pit5Computation::kTaxDeductionCount] = {
    pit5::kHealthContribFromTax, pit5::kInvestmentRelief, pit5::kTrainingRelief,
    pit5::kOtherTaxDeductions};

}  // namespace

Pit5Computation::Pit5Computation(std::int32_t ownerId, int year, int month, std::string name)
    : AdvanceComputation(ownerId, year, month, std::move(name), true,
                         {ReadPit5File, GetPit5FilePath, "PIT-5", "", [](int n) { return std::to_string(n); }}) {}

bool Pit5Computation::MiddleClassOffered() const {
  const int n = AdvanceMonthIndex(year, month);
  return n >= AdvanceMonthIndex(2022, 1) && n <= AdvanceMonthIndex(2022, 5);
}

int Pit5Computation::ScaleMonth() const {
  if (year == 2019 && month == 9) return 10;
  if (year == 2022 && month == 6) return 7;
  return month;
}

bool Pit5Computation::Prepare(const CIncomeSrcList0& business, const CIncomeSrcList0& rental,
                              bool wholeYear) {
  WaitCursorScope wait;
  business_.clear();
  rental_.clear();
  businessRevenue = businessCosts = rentalRevenue = rentalCosts = CAmount();
  SumsToMonth businessTo, rentalTo;
  // The rental lines are not built once the business lines fail, and the object is then left
  // partly filled.
  if (!BuildSourceLines(business, year, month, !wholeYear, true, business_, businessRevenue,
                        businessCosts, &businessTo) ||
      !BuildSourceLines(rental, year, month, !wholeYear, false, rental_, rentalRevenue, rentalCosts,
                        &rentalTo))
    return false;
  for (std::size_t m = 0; m < 12; ++m)
    sumsToMonth[m] = {businessTo.revenue[m], businessTo.costs[m], rentalTo.revenue[m], rentalTo.costs[m]};
  // Passing the four sums back through the setter derives the incomes, losses and totals that
  // Recalc reads.
  SetCounted(Counted());

  if (!ReadYear()) return false;
  Recalc();
  // Kept after the first Recalc, so the opening state is taken with the results already computed.
  KeepOpeningState();
  return true;
}

void Pit5Computation::SetCounted(const SourceSums& sums) {
  businessRevenue = sums.businessRevenue;
  businessCosts = sums.businessCosts;
  rentalRevenue = sums.rentalRevenue;
  rentalCosts = sums.rentalCosts;
  // Income and loss are the two sides of one difference, and at most one is above zero: revenue
  // 100 with costs 150 gives income 0 and loss 50.
  businessIncome = Max0(businessRevenue - businessCosts);
  businessLoss = Max0(businessCosts - businessRevenue);
  rentalIncome = Max0(rentalRevenue - rentalCosts);
  rentalLoss = Max0(rentalCosts - rentalRevenue);
  totalRevenue = businessRevenue + rentalRevenue;
  totalCosts = businessCosts + rentalCosts;
  // Adds the clipped incomes, so a loss in one source does not lower the other's income: business
  // -50 and rental 80 give a total income of 80 and a total loss of 50, not 30.
  totalIncome = businessIncome + rentalIncome;
  totalLoss = businessLoss + rentalLoss;
}

void Pit5Computation::AfterRecordsTaken() {
  // Overrides whatever a record put in the flag, so RecalcIncomeDeductions grants no such relief
  // from June 2022.
  if (AdvanceMonthIndex(year, month) >= AdvanceMonthIndex(2022, 6)) middleClass = false;
  if (housingDescription.empty() && !CumulativeIncome(kHousing).IsZero())
    housingDescription = lastHousingDescription;
  if (otherDeductionsDescription.empty() && !CumulativeIncome(kOther).IsZero())
    otherDeductionsDescription = lastOtherDescription;
  if (otherTaxDeductionsDescription.empty() && !CumulativeTax(kOtherTax).IsZero())
    otherTaxDeductionsDescription = lastOtherTaxDescription;
}

// Amounts add up over the calls, while descriptions and choices are overwritten, so the last
// record passed wins, even with an empty text. Records must therefore come in month order.
void Pit5Computation::TakeOwnEarlier(const Pit5Data& r) {
  for (int d = 0; d < kIncomeDeductionCount; ++d)
    earlier.income[static_cast<std::size_t>(d)] += r.GetAmount(kIncomeOffsets[d]);
  for (int d = 0; d < kTaxDeductionCount; ++d)
    earlier.tax[static_cast<std::size_t>(d)] += r.GetAmount(kTaxOffsets[d]);
  earlier.baseIncreases += r.GetAmount(pit5::kBaseIncreases);
  lastHousingDescription = r.GetText(pit5::kHousingDescription, pit5::kDescriptionSize);
  lastOtherDescription = r.GetText(pit5::kOtherDeductionsDescription, pit5::kDescriptionSize);
  lastOtherTaxDescription = r.GetText(pit5::kOtherTaxDeductionsDescription, pit5::kDescriptionSize);
  // These two go straight into the live choices and stand until Restore replaces them with the
  // month's own.
  noTaxFreeAmount = r.GetByte(pit5::kNoTaxFreeAmount) != 0;
  middleClass = r.GetByte(pit5::kMiddleClass) != 0;
}

void Pit5Computation::Restore(const Pit5Data& r) {
  for (int d = 0; d < kIncomeDeductionCount; ++d)
    entries.income[static_cast<std::size_t>(d)] = r.GetAmount(kIncomeOffsets[d]);
  for (int d = 0; d < kTaxDeductionCount; ++d)
    entries.tax[static_cast<std::size_t>(d)] = r.GetAmount(kTaxOffsets[d]);
  entries.baseIncreases = r.GetAmount(pit5::kBaseIncreases);
  housingDescription = r.GetText(pit5::kHousingDescription, pit5::kDescriptionSize);
  otherDeductionsDescription = r.GetText(pit5::kOtherDeductionsDescription, pit5::kDescriptionSize);
  otherTaxDeductionsDescription = r.GetText(pit5::kOtherTaxDeductionsDescription, pit5::kDescriptionSize);
  RestoreShared(r, pit5::kLayout);
  noTaxFreeAmount = r.GetByte(pit5::kNoTaxFreeAmount) != 0;
  middleClass = r.GetByte(pit5::kMiddleClass) != 0;
}

// Starts from the month's record as held, so bytes that no setter here touches survive. It stores
// the entries as typed, not the amounts cut down by Recalc, because later months add them up
// again.
Pit5Data Pit5Computation::FillRecord() const {
  Pit5Data r = records_[static_cast<std::size_t>(month - 1)];
  StoreShared(r, pit5::kLayout, Counted());
  for (int d = 0; d < kIncomeDeductionCount; ++d)
    r.SetAmount(kIncomeOffsets[d], entries.income[static_cast<std::size_t>(d)]);
  for (int d = 0; d < kTaxDeductionCount; ++d)
    r.SetAmount(kTaxOffsets[d], entries.tax[static_cast<std::size_t>(d)]);
  r.SetAmount(pit5::kBaseIncreases, entries.baseIncreases);
  r.SetText(pit5::kHousingDescription, pit5::kDescriptionSize, housingDescription);
  r.SetText(pit5::kOtherDeductionsDescription, pit5::kDescriptionSize, otherDeductionsDescription);
  r.SetText(pit5::kOtherTaxDeductionsDescription, pit5::kDescriptionSize, otherTaxDeductionsDescription);
  r.SetByte(pit5::kNoTaxFreeAmount, noTaxFreeAmount ? 1 : 0);
  r.SetByte(pit5::kMiddleClass, middleClass ? 1 : 0);
  return r;
}

void Pit5Computation::FollowDescriptions() {
  // Clearing an amount also drops a typed text; when the amount returns, the text comes from the
  // earlier month, not from what was dropped.
  auto follow = [](std::string& text, CAmount cumulative, const std::string& last) {
    if (cumulative.IsZero())
      text.clear();
    else if (text.empty())
      text = last;
  };
  follow(housingDescription, CumulativeIncome(kHousing), lastHousingDescription);
  follow(otherDeductionsDescription, CumulativeIncome(kOther), lastOtherDescription);
  follow(otherTaxDeductionsDescription, CumulativeTax(kOtherTax), lastOtherTaxDescription);
}

// The order matters: RecalcTax needs the tax base, which follows the income deductions, and
// RecalcTaxDeductions is limited by the tax that RecalcTax sets.
void Pit5Computation::Recalc() {
  RecalcInventoryLumpSum();
  RecalcIncomeDeductions();
  RecalcTaxBase(businessIncome, businessLoss);
  RecalcTax();
  RecalcTaxDeductions();
  RecalcAdvanceDue();
  RecalcLimitation();
  RecalcAdvanceAfterLimitation();
}

void Pit5Computation::RecalcIncomeDeductions() {
  std::array<CAmount, kIncomeDeductionCount> c{};
  for (int d = 0; d < kIncomeDeductionCount; ++d) c[static_cast<std::size_t>(d)] = Max0(CumulativeIncome(d));
  // Tested before the limits below, so any positive exempt income rules out the zone exemption,
  // even if the exemption itself is later cut.
  if (!c[kExempt].IsZero()) c[kZone] = CAmount();
  // A loss is taken from the income of its own source only, before the common limit applies.
  c[kBusinessLosses] = Min(c[kBusinessLosses], businessIncome);
  c[kRentalLosses] = Min(c[kRentalLosses], rentalIncome);
  middleClassRelief = middleClass ? ComputeAnnualMiddleClassRelief(businessIncome) : CAmount();
  CAmount used = middleClassRelief;
  // Each deduction gets what income the relief and the earlier ones left, and the reference writes
  // the cut amount back into c. With income 1000, relief 200, exempt income 500 and business
  // losses 400, the exemption takes 500, the losses 300 and the rest nothing.
  for (CAmount& d : c) {
    d = Min(d, Max0(totalIncome - used));
    used += d;
  }
  deducted_ = c;
  exemptIncome = c[kExempt];
  businessLossDeducted = c[kBusinessLosses];
  rentalLossDeducted = c[kRentalLosses];
  socialContrib = c[kSocial];
  art26Deductions = c[kArt26];
  housingExpenses = c[kHousing];
  otherDeductions = c[kOther];
  additionalReduction = c[kAdditional];
  zoneExemptIncome = c[kZone];
  lossesTotal = businessLossDeducted + rentalLossDeducted;
  // Needs no clipping: the loop has kept the sum of these deductions within the total income.
  incomeLessExemptAndLosses = totalIncome - exemptIncome - lossesTotal;
  incomeAfterDeductions = Max0(totalIncome - used);
  baseIncreases = earlier.baseIncreases + entries.baseIncreases;
}

void Pit5Computation::RecalcTax() {
  taxOnBase = TaxByScale(year, ScaleMonth(), taxBase, !noTaxFreeAmount, false);
}

// Shares the tax among the deductions in enum order, so none brings it below zero. Tax 300 with
// health 200 and investment 150 gives 200 and 100, leaving nothing for training and the others.
void Pit5Computation::RecalcTaxDeductions() {
  CAmount left = taxOnBase;
  std::array<CAmount, kTaxDeductionCount> t{};
  for (int d = 0; d < kTaxDeductionCount; ++d) {
    CAmount v = Max0(CumulativeTax(d));
    // Zeroed before the share is taken, so an amount in the records uses up none of the tax left
    // for the next deductions.
    if (d == kHealth && !HealthDeductible()) v = CAmount();
    v = Min(v, Max0(left));
    left -= v;
    t[static_cast<std::size_t>(d)] = v;
  }
  deductedTax_ = t;
  healthContribFromTax = t[kHealth];
  investmentRelief = t[kInvestment];
  trainingRelief = t[kTraining];
  otherTaxDeductions = t[kOtherTax];
  taxAfterDeductions = Max0(taxOnBase - healthContribFromTax - investmentRelief - trainingRelief -
                            otherTaxDeductions);
}

// The flag passed on is false only for advance kind 1 with the business not at the flat rate.
void Pit5Computation::GetYearAdvances(YearAdvanceTable& table) const {
  ComputeYearAdvances(year, advanceKind, YearMonths(), !(advanceKind == 1 && !businessAtFlatRate), table);
}
