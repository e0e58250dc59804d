#include "ownertax/advances/pit5lcalc.h"

#include "ledger/amounts.h"
#include "base/app/desktop.h"
#include "base/dates/monthnames.h"
#include "ownertax/sourcelists.h"
#include "ownertax/taxscale.h"

namespace {

using ledgeramount::Max0;
using ledgeramount::Min;
using ledgeramount::Zl;


constexpr std::size_t kEntryOffsets[Pit5LComputation::kEntryCount] = {
    pit5l::kBusinessLosses, pit5l::kSocialContrib, pit5l::kBaseIncreases,
    pit5l::kHealthContribFromTax, pit5l::kHealthContribFromIncome};

}  // namespace

Pit5LComputation::Pit5LComputation(std::int32_t ownerId, int year, int month, std::string name)
    : AdvanceComputation(ownerId, year, month, std::move(name), false,
                         {ReadPit5LFile, WritePit5LMonth, "L", GetMonthAbbrev}) {}

bool Pit5LComputation::HealthFromIncomeOffered() const {
  return year * 12 + month - 1 >= 2022 * 12 + 5;
}

CAmount Pit5LComputation::HealthFromIncomeLimit(int year) {
  if (year <= 2022) return Zl(8700);
  if (year == 2023) return Zl(10200);
  if (year == 2024) return Zl(11600);
  return Zl(12900);
}

int Pit5LComputation::Pit5aPageCount() const {
  const int lines = static_cast<int>(business_.size());
  return lines > 4 ? (lines + 1) / 6 : 0;
}

bool Pit5LComputation::Prepare(const CIncomeSrcList0& business, bool forYearExport) {
  WaitCursorScope wait;
  business_.clear();
  businessRevenue = businessCosts = CAmount();
  if (!BuildSourceLines(business, year, month, !forYearExport, true, business_, businessRevenue,
                        businessCosts))
    return false;
  businessIncome = Max0(businessRevenue - businessCosts);
  businessLoss = Max0(businessCosts - businessRevenue);

  if (!ReadYear()) return false;
  Recalc();
  KeepOpeningState();
  return true;
}

void Pit5LComputation::TakeOwnEarlier(const Pit5LData& r) {
  for (int e = 0; e < kEntryCount; ++e)
    earlier[static_cast<std::size_t>(e)] += r.GetAmount(kEntryOffsets[e]);
}

void Pit5LComputation::Restore(const Pit5LData& r) {
  for (int e = 0; e < kEntryCount; ++e)
    entries[static_cast<std::size_t>(e)] = r.GetAmount(kEntryOffsets[e]);
  if (!HealthFromIncomeOffered()) entries[kHealthFromIncome] = CAmount();
  RestoreShared(r, pit5l::kLayout);
}

Pit5LData Pit5LComputation::FillRecord() const {
  Pit5LData r = records_[static_cast<std::size_t>(month - 1)];
  StoreShared(r, pit5l::kLayout);
  for (int e = 0; e < kEntryCount; ++e)
    r.SetAmount(kEntryOffsets[e], entries[static_cast<std::size_t>(e)]);
  if (!HealthFromIncomeOffered()) r.SetAmount(pit5l::kHealthContribFromIncome, CAmount());
  return r;
}

void Pit5LComputation::Recalc() {
  RecalcInventoryLumpSum();
  CAmount income = businessIncome;
  lossesTotal = Min(Max0(Cumulative(kLosses)), income);
  income -= lossesTotal;
  socialContrib = Min(Max0(Cumulative(kSocial)), income);
  income -= socialContrib;
  healthContribFromIncome = CAmount();
  if (HealthFromIncomeOffered()) {
    healthContribFromIncome = Min(Min(Max0(Cumulative(kHealthFromIncome)), HealthFromIncomeLimit(year)), income);
    income -= healthContribFromIncome;
  }
  incomeAfterDeductions = income;
  baseIncreases = Cumulative(kBaseIncreases);
  RecalcTaxBase(businessIncome, businessLoss);
  taxOnBase = MulAmountByRatio(taxBase, FlatIncomeTaxRate).Round(2);
  healthContribFromTax =
      HealthFromTaxDeductible() ? Min(Max0(Cumulative(kHealthFromTax)), taxOnBase) : CAmount();
  taxAfterDeductions = Max0(taxOnBase - healthContribFromTax);
  RecalcAdvanceDue();
  RecalcLimitation();
  RecalcAdvanceAfterLimitation();
}

void Pit5LComputation::GetYearAdvances(YearAdvanceTable& table) const {
  ComputeYearAdvances(year, advanceKind, YearMonths(), advanceKind != 1, table);
}
