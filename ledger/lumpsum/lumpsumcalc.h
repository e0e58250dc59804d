#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/amount/amount.h"
#include "firms/incomesources.h"
#include "firms/shares.h"
#include "ledger/datafile/pit28file.h"
#include "ledger/recomputed.h"

// The lump-sum tax of an owner for a month or a quarter of a tax year: the
// revenue of the owner's lump-sum income sources by rate (the owner's
// shares applied), the 8.5 % revenue above the revenue threshold moved to
// 12.5 %, the year's deductions taken off (from revenue, from 2022 also the
// exempt revenue of three reliefs and the health contribution, then from the
// tax), the lump sum per rate and the amount due in whole złoty. The
// period's results are kept in the owner's lump-sum data file.

using RateAmounts = std::array<CAmount, kLumpSumPositions>;

// One lump-sum income source of the owner, as the owner's tax hub lists it.
struct LumpSumSource {
  bool isFirm = false;
  std::int32_t id = 0;
  bool rental = false;  // a separate source that is no business
  std::string name;
  std::array<ShareRatio, 12> shares;  // the owner's share in each month
};

// What the hub hands over.
struct LumpSumOwner {
  std::int32_t ownerId = 0;
  int year = 0;
  int firstMonth = 0;
  int lastMonth = 0;
  std::string displayName;  // "J. Kowalski"
  std::string firstName, surname, nip, pesel, street, house, flat, town;
  std::string officeName, officeAccount;
  CAmount threshold;  // the rental revenue limit at 8.5 % (December's parameters)
  // 2023: the limit in force before June (the parameters of May, or of March
  // for a quarter); equal to threshold when it did not change.
  CAmount splitThreshold;
};

// A row of the computation's grid: a source, or one of the summary rows.
struct LumpSumGridRow {
  std::string label;
  std::string share;  // sources only
  RateAmounts amounts{};
  CAmount total;
  bool hasTotal = true;
  bool summary = false;
  bool rental = false;  // a source row of a rental source
};

class LumpSumComputation {
 public:
  static constexpr std::int64_t kReliefLimitZl = 85528;

  using RevenueLoader =
      std::function<bool(const LumpSumSource&, int year, CAmount out[12][kLumpSumPositions])>;

  explicit LumpSumComputation(LumpSumOwner owner);

  // The revenue of the sources (LoadZrdStatIncome unless set; for tests).
  void SetRevenueLoader(RevenueLoader loader) { loader_ = std::move(loader); }

  // Gathers the revenue of the period, applies the threshold, asks what
  // must be asked (no source, rental revenue at a wrong rate, periods never
  // computed) and reads the data file; then the earlier periods computed
  // are computed again in order from today's figures, and those whose
  // results (or the figures they were computed from) are not those stored
  // are named, each with its own shortfall: Yes stores them again, No takes
  // them as stored, Cancel stops. False ends the command (after any message
  // shown).
  bool Prepare(const std::vector<LumpSumSource>& sources);
  // The deductions, bases, tax, deductions from the tax and the amount due.
  void Recompute();
  // Stores the period's status and results; the write's failure is shown and
  // gives false.
  bool Save(CAmount paid);

  // The earlier periods named when the period was prepared.
  const std::vector<RecomputedPeriod>& Recomputed() const { return recomputed_; }

  bool IsQuarter() const;
  // "%d kw. %d" for a quarter, else the last month's month and year.
  std::string PeriodText() const;

  const LumpSumOwner& owner() const { return owner_; }
  int year() const { return owner_.year; }
  // Source rows and the summary rows that follow them (after a blank row
  // when there are several sources), in grid order.
  const std::vector<LumpSumGridRow>& sourceRows() const { return sources_; }
  const std::vector<LumpSumGridRow>& summaryRows() const { return summary_; }

  CAmount taxTotal() const { return taxTotal_; }
  CAmount taxDeductions() const { return taxDeducted_; }
  CAmount due() const { return due_; }
  CAmount revenueDeductions() const { return revenueDeducted_; }
  CAmount exempt() const { return exempt_; }
  CAmount healthDeducted() const { return health_; }
  const RateAmounts& revenue() const { return A_; }
  const RateAmounts& rentalRevenue() const { return B_; }
  bool hasBusiness() const { return businessCount_ > 0; }

  // The owner's choices of the dialog.
  bool nonCumulative = false;
  bool paidComputed = false;
  std::array<bool, 3> reliefs{};  // return to Poland, family of 4+, working pensioner
  CAmount paidAmount;             // the paid amount read with the period

 private:
  void RecomputeFrom2022();
  void RecomputeBefore2022();
  void ReadDeductions();
  // The results and the basis of the period into its months of data: the
  // status, what was deducted and is due; what it was computed from.
  void StoreResults(Pit28Data& data) const;
  bool ReviewEarlierPeriods(const std::vector<LumpSumSource>& sources);

  LumpSumOwner owner_;
  RevenueLoader loader_;
  Pit28Data data_;
  std::vector<LumpSumGridRow> sources_;
  std::vector<LumpSumGridRow> summary_;
  RateAmounts A_{}, B_{};
  CAmount total_, rentalTotal_;
  int businessCount_ = 0, rentalCount_ = 0;
  // Deductions from revenue and from the tax, health contributions and the
  // reliefs' exempt revenue: in the period, to date, and applied earlier.
  CAmount revPeriod_, revToDate_, revEarlier_;
  CAmount taxPeriod_, taxToDate_, taxEarlier_;
  CAmount healthPeriod_, healthToDate_, healthEarlier_;
  CAmount reliefEarlier_;
  std::string missing_;
  // An earlier period computed again in the background: asks and shows
  // nothing and takes the data as given.
  bool quiet_ = false;
  const Pit28Data* given_ = nullptr;
  std::vector<RecomputedPeriod> recomputed_;
  // Results.
  CAmount revenueDeducted_, exempt_, health_, taxTotal_, taxDeducted_, due_;
};

// The tax transfer of a computed period.
struct LumpSumTransfer {
  PackedDate date = 0;   // the 20th of the month after the period
  std::string period;    // "24K02" or "24M05"
  std::string payer;     // first name and surname
  std::string address;   // town, street line
};
LumpSumTransfer MakeLumpSumTransfer(const LumpSumComputation& c);
