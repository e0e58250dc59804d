#pragma once

#include <array>
#include <string>

#include "ownertax/advances/pit5base.h"
#include "ownertax/advances/pit5data.h"

// The PIT-5 advance of one month by the scale: the owner's business and
// rental sources, the entries of the month and the sums of the earlier
// months from the year's file, and the chain of values computed from them.
class Pit5Computation : public AdvanceComputation<Pit5Computation, Pit5Data> {
 public:
  // The nine deductions from income, in the order they are taken.
  enum IncomeDeduction {
    kExempt,
    kBusinessLosses,
    kRentalLosses,
    kSocial,
    kArt26,
    kHousing,
    kOther,
    kAdditional,
    kZone,
    kIncomeDeductionCount
  };
  // The four deductions from tax, in their order.
  enum TaxDeduction { kHealth, kInvestment, kTraining, kOtherTax, kTaxDeductionCount };

  // The month's own entries.
  struct Entries {
    std::array<CAmount, kIncomeDeductionCount> income{};
    std::array<CAmount, kTaxDeductionCount> tax{};
    CAmount baseIncreases;
  };

  Pit5Computation(std::int32_t ownerId, int year, int month, std::string name);

  // Reads the sources' figures, the year's file and the earlier months,
  // restores or defaults the month and computes it. False when the sheet is
  // not to be shown (a failure told, or missing months refused).
  bool Prepare(const CIncomeSrcList0& business, const CIncomeSrcList0& rental, bool wholeYear);

  // The chain from its first step.
  void Recalc();

  CAmount CumulativeIncome(int d) const { return earlier.income[d] + entries.income[d]; }
  CAmount CumulativeTax(int d) const { return earlier.tax[d] + entries.tax[d]; }
  CAmount DeductedIncome(int d) const { return deducted_[static_cast<std::size_t>(d)]; }
  CAmount DeductedTax(int d) const { return deductedTax_[static_cast<std::size_t>(d)]; }
  // From 2022 the scale deducts no health contribution; the field is not
  // offered.
  bool HealthDeductible() const { return year < 2022; }
  // The middle-class relief may be chosen (January to May 2022).
  bool MiddleClassOffered() const;
  // The 2022 reliefs may be chosen (from 2022).
  bool Reliefs2022Offered() const { return year >= 2022; }
  // The box "Zamiast zaliczki podatnik płaci podatek" (December 2012-2018).
  bool PaysTaxInsteadOffered() const { return month == 12 && year >= 2012 && year <= 2018; }
  // The scale month of the advance (October for September 2019, July for
  // June 2022).
  int ScaleMonth() const;
  // The description of the housing (other) deductions takes the last earlier
  // one when empty while its cumulative amount is not zero; emptied when the
  // cumulative amount is zero.
  void FollowDescriptions();

  // The month's record of the current entries and results.
  Pit5Data FillRecord() const;
  // The sources' sums the month counts; setting them sets the incomes,
  // losses and totals.
  SourceSums Counted() const { return {businessRevenue, businessCosts, rentalRevenue, rentalCosts}; }
  void SetCounted(const SourceSums& sums);

  const CIncomeSrcList& GetBusinessSources() const override { return business_; }
  const CIncomeSrcList* GetRentalSources() const override { return &rental_; }
  void GetYearAdvances(YearAdvanceTable& table) const override;

  Entries entries;
  Entries earlier;
  bool middleClass = false;
  bool noTaxFreeAmount = false;
  // The last earlier month's values, used as defaults.
  std::string lastHousingDescription, lastOtherDescription, lastOtherTaxDescription;

  CAmount businessRevenue, businessCosts, businessIncome, businessLoss;
  CAmount rentalRevenue, rentalCosts, rentalIncome, rentalLoss;
  CAmount totalRevenue, totalCosts, totalIncome, totalLoss;
  CAmount incomeLessExemptAndLosses;

 private:
  friend AdvanceComputation;
  void RecalcIncomeDeductions();
  void RecalcTax();
  void RecalcTaxDeductions();
  void Restore(const Pit5Data& r);
  // An earlier month saved: its deductions summed, its descriptions and
  // choices the defaults.
  void TakeOwnEarlier(const Pit5Data& r);
  // The middle-class relief gone from June 2022; the descriptions' defaults.
  void AfterRecordsTaken();

  CIncomeSrcList business_;
  CIncomeSrcList rental_;
  std::array<CAmount, kIncomeDeductionCount> deducted_{};
  std::array<CAmount, kTaxDeductionCount> deductedTax_{};
};
