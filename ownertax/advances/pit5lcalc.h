#pragma once

#include <array>
#include <string>

#include "ownertax/advances/pit5base.h"
#include "ownertax/advances/pit5ldata.h"

// The PIT-5L advance of one month at the flat rate: only business income,
// less the losses of earlier years, the social contributions and (from June
// 2022) the health contributions within the yearly limit, taxed at 19 %, less
// the health contributions deducted from tax.
class Pit5LComputation : public AdvanceComputation<Pit5LComputation, Pit5LData> {
 public:
  // The month's five entries.
  enum Entry { kLosses, kSocial, kBaseIncreases, kHealthFromTax, kHealthFromIncome, kEntryCount };

  Pit5LComputation(std::int32_t ownerId, int year, int month, std::string name);

  // As Pit5Computation::Prepare, for the general sources; forYearExport
  // reads December as the whole-year uses do.
  bool Prepare(const CIncomeSrcList0& business, bool forYearExport);
  void Recalc();

  CAmount Cumulative(int e) const {
    return earlier[static_cast<std::size_t>(e)] + entries[static_cast<std::size_t>(e)];
  }
  // The health contributions deducted from income (dialog 968): from June 2022.
  bool HealthFromIncomeOffered() const;
  // From 2022 no taxpayer deducts the health contribution from tax: the field
  // is not offered and an amount stored earlier does not count.
  bool HealthFromTaxDeductible() const { return year < 2022; }
  bool PaysTaxInsteadOffered() const { return month == 12 && year >= 2012 && year <= 2018; }
  // PIT-5/A pages the business lines need.
  int Pit5aPageCount() const;

  Pit5LData FillRecord() const;
  // The sources' sums the month counts (no rental at the flat rate); setting
  // them sets the income and the loss.
  SourceSums Counted() const { return {businessRevenue, businessCosts, {}, {}}; }
  void SetCounted(const SourceSums& sums);

  const CIncomeSrcList& GetBusinessSources() const override { return business_; }
  const CIncomeSrcList* GetRentalSources() const override { return nullptr; }
  void GetYearAdvances(YearAdvanceTable& table) const override;

  std::array<CAmount, kEntryCount> entries{};
  std::array<CAmount, kEntryCount> earlier{};
  CAmount businessRevenue, businessCosts, businessIncome, businessLoss;

 private:
  friend AdvanceComputation;
  void Restore(const Pit5LData& r);
  // An earlier month saved: its entries summed.
  void TakeOwnEarlier(const Pit5LData& r);
  void AfterRecordsTaken() {}

  CIncomeSrcList business_;
  bool healthLimitMissingTold_ = false;
};
