#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"

class SuspensionList;

// The amortisation conditions of an asset from a year on (one WarunkiAmort
// row). The rate is kept in ten-thousandths (2000 is 20 %) and the
// coefficient in hundredths (200 is 2.0), as the dialogs and the transfer
// archive take them, so no product of the schedule goes through a double.
struct CRokItem {
  std::int16_t year = 0;
  std::int32_t rate = 0;
  std::int32_t coefficient = 100;
  CAmount fixedWriteOff;
  bool computed = true;
  std::uint16_t months = 4095;  // bit 0 January ... bit 11 December

  // The conditions of a year before the first row: rate 0, computed.
  static CRokItem Default(int year);
  bool operator==(const CRokItem&) const = default;
};

// The stored double of WarunkiAmort and the whole units of the schedule.
std::int32_t RateFromStored(double stawka);
std::int32_t CoefficientFromStored(double wsp);
double RateToStored(std::int32_t rate);
double CoefficientToStored(std::int32_t coefficient);

// One improvement (Ulepsz row) as the schedule takes it.
struct AmortImprovement {
  PackedDate accepted = 0;
  CAmount value;
  bool operator==(const AmortImprovement&) const = default;
};

// The limit of art. 22g ust. 17 of the PIT act: a tax year's improvements
// of an asset raise its initial value only when their sum passes it; smaller
// ones are current costs. 10 000 zł for assets accepted from 2018; 3 500 zł
// for those accepted earlier (the limit before the act of 27 October 2017,
// Dz.U. 2017 poz. 2175, kept for them by its art. 11). Zero for the years
// before 2000, whose limit this version does not know: their improvements
// raise the value as they come.
CAmount ImprovementLimit(PackedDate accepted, int year);

// One tax year's improvements of an asset (those from its acceptance, from
// 1997 for an older one).
struct ImprovementYear {
  int year = 0;
  CAmount total;
  CAmount limit;  // ImprovementLimit; zero: not known
  // The day of the improvement whose running sum passed the limit: the
  // value is raised by that sum from the month after it, and by each later
  // improvement of the year from the month after its own. 0: the year's
  // improvements are current costs. A year whose sum is below zero (a
  // correction) lowers the value as its improvements come.
  PackedDate raisedFrom = 0;
  bool Raises() const { return raisedFrom != 0; }
};
// The asset's improvements by tax year, in ascending year.
std::vector<ImprovementYear> ImprovementYears(std::span<const AmortImprovement> improvements,
                                              PackedDate accepted);
// What the improvements window says of a year: the sum and whether it raises
// the initial value (from which month) or is a current cost.
std::string ImprovementYearText(const ImprovementYear& year);

// What the schedule takes of a Srodek row.
struct AmortInputs {
  CAmount updatedValue1997;    // wart_zakt_0
  CAmount writeOffsBefore1997;  // odpisy_zakt_0
  CAmount initialValue;         // wart_pocz
  CAmount grant;                // the part that is no cost
  bool grantIsPercent = false;  // grant_rel
  CAmount priorWriteOffs;       // prev_odpis
  PackedDate accepted = 0;      // data_przyj
  PackedDate liquidated = 0;    // data_likwid, 0 unless likwid
  // The first day from which the write-offs are no costs (residential
  // buildings and flats, art. 22c pkt 2 of the PIT act); 0: none.
  PackedDate noCostFrom = 0;
  bool operator==(const AmortInputs&) const = default;
};

// The amortisation schedule of one fixed asset, month by month: write-offs,
// their cost part, improvements, the value left after each month and the
// end of amortisation. It computes from the inputs, conditions and
// improvements handed to it (read from the tables or from a sheet's unsaved
// list), so it needs neither a window nor a database. Money is CAmount;
// products truncate to ten-thousandths, ratios of amounts are truncated
// integer quotients, yearly and monthly write-offs are rounded half away
// from zero to two decimals.
class CAmort {
 public:
  static constexpr int kYears = 50;
  static constexpr int kLastYear = 2046;
  // The highest coefficient of a rate the act knows (hundredths): 2,0 for
  // the degressive method (art. 22k ust. 1 of the PIT act) and for the
  // increased linear rates (art. 22i ust. 2 pkt 3); a higher stored one
  // computes as 2,0.
  static constexpr std::int32_t kMaxCoefficient = 200;

  CAmort();

  // First year 0, end date empty.
  void Reset();
  // Each marks the schedule for recomputation when something changed.
  void SetInputs(const AmortInputs& inputs);
  // The conditions in ascending year.
  void LoadYearConditions(std::span<const CRokItem> conditions);
  // The asset's improvements (any order).
  void SetImprovements(std::span<const AmortImprovement> improvements);

  // Builds the schedule when anything changed since the last build: with the
  // stored method, the firm's periods of suspended activity and the last date
  // computed (0: up to 2046).
  void Compute(bool degressive, const SuspensionList& suspensions, PackedDate lastDate = 0);

  // The conditions in force in the year (a copy of the item, its own year
  // kept; the default item when none applies).
  CRokItem GetYearConditions(int year) const;

  CAmount YearTotal(int year, bool costs) const;
  CAmount MonthWriteOff(int year, int month, bool costs) const;
  CAmount MonthImprovements(int year, int month) const;
  CAmount MonthValue(int year, int month) const;
  // The month's write-off, two decimals and grouping, zero and the months
  // outside the plan as the empty text.
  std::string MonthWriteOffText(int year, int month, bool costs) const;
  // The month's end value, zero shown; the months outside as the empty text.
  std::string MonthValueText(int year, int month) const;
  bool IsAllCost() const { return inputs_.grant.IsZero() && inputs_.noCostFrom == 0; }

  int FirstYear() const { return firstYear_; }
  // The last day of the last month with a write-off; 0 when the schedule did
  // not end within the years computed.
  PackedDate EndDate() const { return endDate_; }
  bool ZeroRate() const { return zeroRate_; }
  bool Liquidated() const { return liquidation_; }
  bool WrittenOffBefore1997() const { return before1997_; }
  // What was left to write off after 2046 (zero otherwise).
  CAmount Remaining() const { return remaining_; }
  CAmount RemainingCost() const { return remainingCost_; }
  const AmortInputs& Inputs() const { return inputs_; }

 private:
  // A cost share K / V as a fraction; a zero denominator is the share 0.
  struct Share {
    std::int64_t num = 0;
    std::int64_t den = 0;
  };
  using YearRow = std::array<CAmount, 12>;

  void Build(bool degressive, const SuspensionList& suspensions, int lastYear);
  // The improvements into the table by the month they raise the base in.
  void LoadImprovements(PackedDate from, int y0);
  void ComputeValues() const;
  bool Accepted1997() const;
  bool MonthShown(int year, int month) const;

  AmortInputs inputs_;
  std::vector<CRokItem> conditions_;
  std::vector<AmortImprovement> improvements_;
  int firstYear_ = 0;
  PackedDate endDate_ = 0;
  std::array<YearRow, kYears> writeOffs_{};
  std::array<YearRow, kYears> costWriteOffs_{};
  std::array<YearRow, kYears + 1> improvementsByMonth_{};
  mutable std::array<YearRow, kYears + 1> values_{};
  mutable bool valuesReady_ = false;
  int rowsUsed_ = 0;  // write-off rows written by the last build
  CAmount remaining_;
  CAmount remainingCost_;
  bool zeroRate_ = false;
  bool liquidation_ = false;
  bool before1997_ = false;
  bool recompute_ = true;
  // What the last build was made with.
  bool builtDegressive_ = false;
  int builtLastYear_ = 0;
  std::vector<std::pair<PackedDate, PackedDate>> builtSuspensions_;
};
