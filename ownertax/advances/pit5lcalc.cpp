/*
 * Computes the PIT-5L advance at the flat rate from business sources alone. Prepare builds the
 * source sums, has the year read and runs Recalc, which takes losses, social and health
 * contributions from income in turn, then computes the tax and the advance. Entries are held by
 * index, the earlier months' sums apart from the month's own, and Recalc works on the two
 * together.
 */
#include "ownertax/advances/pit5lcalc.h"

#include "ledger/amounts.h"
#include "base/app/desktop.h"
#include "base/dates/monthnames.h"
#include "base/msgbox/msgbox.h"
#include "ownertax/sourcelists.h"
#include "ownertax/taxscale.h"
#include "ownertax/yearfigures.h"

namespace {

using ledgeramount::Max0;
using ledgeramount::Min;

// Indexed like entries and earlier, so the order must match the named entry indexes.
constexpr std::size_t kEntryOffsets[Pit5LComputation::kEntryCount] = {
    pit5l::kBusinessLosses, pit5l::kSocialContrib, pit5l::kBaseIncreases,
    pit5l::kHealthContribFromTax, pit5l::kHealthContribFromIncome};

}  // namespace

Pit5LComputation::Pit5LComputation(std::int32_t ownerId, int year, int month, std::string name)
    : AdvanceComputation(ownerId, year, month, std::move(name), false,
                         {ReadPit5LFile, GetPit5LFilePath, "PIT-5L", "L", GetMonthAbbrev}) {}

bool Pit5LComputation::HealthFromIncomeOffered() const {
  // The right side is June 2022 in months counted from zero, so the offer starts with that month.
  return year * 12 + month - 1 >= 2022 * 12 + 5;
}

int Pit5LComputation::Pit5aPageCount() const {
  const int lines = static_cast<int>(business_.size());
  // Up to four lines need no extra page; 5 to 10 lines give one page and 11 give two.
  return lines > 4 ? (lines + 1) / 6 : 0;
}

bool Pit5LComputation::Prepare(const CIncomeSrcList0& business, bool forYearExport) {
  WaitCursorScope wait;
  business_.clear();
  businessRevenue = businessCosts = CAmount();
  SumsToMonth to;
  if (!BuildSourceLines(business, year, month, !forYearExport, true, business_, businessRevenue,
                        businessCosts, &to))
    return false;
  // The rental pair stays zero, as this form has no rental sources.
  for (std::size_t m = 0; m < 12; ++m) sumsToMonth[m] = {to.revenue[m], to.costs[m], {}, {}};
  SetCounted(Counted());

  if (!ReadYear()) return false;
  Recalc();
  KeepOpeningState();
  return true;
}

void Pit5LComputation::SetCounted(const SourceSums& sums) {
  businessRevenue = sums.businessRevenue;
  businessCosts = sums.businessCosts;
  businessIncome = Max0(businessRevenue - businessCosts);
  businessLoss = Max0(businessCosts - businessRevenue);
}

void Pit5LComputation::TakeOwnEarlier(const Pit5LData& r) {
  for (int e = 0; e < kEntryCount; ++e)
    earlier[static_cast<std::size_t>(e)] += r.GetAmount(kEntryOffsets[e]);
}

void Pit5LComputation::Restore(const Pit5LData& r) {
  for (int e = 0; e < kEntryCount; ++e)
    entries[static_cast<std::size_t>(e)] = r.GetAmount(kEntryOffsets[e]);
  // Drops a stored amount in months that do not offer the deduction; FillRecord likewise writes
  // zero for them.
  if (!HealthFromIncomeOffered()) entries[kHealthFromIncome] = CAmount();
  RestoreShared(r, pit5l::kLayout);
}

Pit5LData Pit5LComputation::FillRecord() const {
  Pit5LData r = records_[static_cast<std::size_t>(month - 1)];
  StoreShared(r, pit5l::kLayout, Counted());
  for (int e = 0; e < kEntryCount; ++e)
    r.SetAmount(kEntryOffsets[e], entries[static_cast<std::size_t>(e)]);
  if (!HealthFromIncomeOffered()) r.SetAmount(pit5l::kHealthContribFromIncome, CAmount());
  return r;
}

// "income" holds what is still left, so each deduction is limited by those before it: with income
// 1000, losses 700 and social contributions 400, the losses take 700 and the contributions 300.
void Pit5LComputation::Recalc() {
  RecalcInventoryLumpSum();
  CAmount income = businessIncome;
  lossesTotal = Min(Max0(Cumulative(kLosses)), income);
  income -= lossesTotal;
  socialContrib = Min(Max0(Cumulative(kSocial)), income);
  income -= socialContrib;
  healthContribFromIncome = CAmount();
  if (HealthFromIncomeOffered()) {
    // A year whose limit the program lacks deducts nothing, as it was told.
    const std::optional<CAmount> limit = LinearHealthLimit(year);
    if (!limit && CAmount() < Cumulative(kHealthFromIncome) && !healthLimitMissingTold_ && !quiet) {
      // Set before the box opens, so a Recalc run while it is showing does not open another.
      healthLimitMissingTold_ = true;
      MsgBox(NoLinearHealthLimitText(year), MB_OK | MB_ICONWARNING);
    }
    // The limit applies to the cumulative amount, not to each month's entry, and a missing limit
    // counts as zero.
    healthContribFromIncome = Min(Min(Max0(Cumulative(kHealthFromIncome)), limit.value_or(CAmount())), income);
    income -= healthContribFromIncome;
  }
  incomeAfterDeductions = income;
  baseIncreases = Cumulative(kBaseIncreases);
  RecalcTaxBase(businessIncome, businessLoss);
  taxOnBase = MulAmountByRatio(taxBase, FlatIncomeTaxRate).Round(2);
  // Limited by the tax, so the tax after deductions cannot fall below zero.
  healthContribFromTax =
      HealthFromTaxDeductible() ? Min(Max0(Cumulative(kHealthFromTax)), taxOnBase) : CAmount();
  taxAfterDeductions = Max0(taxOnBase - healthContribFromTax);
  RecalcAdvanceDue();
  RecalcLimitation();
  RecalcAdvanceAfterLimitation();
}

// Here the flag depends on the advance kind alone, without the flat-rate condition of the PIT-5.
void Pit5LComputation::GetYearAdvances(YearAdvanceTable& table) const {
  ComputeYearAdvances(year, advanceKind, YearMonths(), advanceKind != 1, table);
}
