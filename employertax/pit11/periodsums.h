#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"

// An employee's year as the older PIT-11 editions, their manager and PIT-40
// see it: payroll summed per calendar month of the payout date, bills per
// bill date. Any period of the year is then summed from memory.

struct PayrollMonthSums {
  bool onPayroll = false;  // a taxed row fell into the month
  CAmount gross, cost, advance;                 // rows not of other sources
  CAmount otherGross, otherCost, otherAdvance;  // rows of other sources
  CAmount social;  // employee's pension, disability and sickness
  CAmount health;  // deductible health contribution
};
using PayrollYear = std::array<PayrollMonthSums, 12>;

struct BillDateSums {
  PackedDate date = 0;
  CAmount amount, cost, advance;  // bills not for author's rights
  CAmount authorAmount, authorZeroCost, authorCost, authorAdvance;
  CAmount social, health;
};
// Ascending by date, one record per date.
using BillDates = std::vector<BillDateSums>;

struct Pit11PeriodSums {
  CAmount wagesRevenue, wagesCosts, wagesAdvance;
  CAmount contractRevenue, contractCosts, contractAdvance;
  CAmount authorRevenue, authorZeroCost, authorCosts, authorAdvance;
  CAmount otherRevenue, otherCosts, otherAdvance;
  CAmount social, health;
};

// The taxed payroll rows of the lists paid out in the year, under the PESEL
// and the "*" key. False after a database failure (shown); out is then
// untouched, so no partial figures are proposed.
bool GatherPayrollMonths(PayrollYear& out, std::int32_t firmId, int year, const std::string& pesel,
                         std::int32_t employeeId);
// The bills of the year, flat-rate and non-residents' bills left out. False
// after a database failure (shown); out is then untouched.
bool GatherBillDates(BillDates& out, std::int32_t firmId, std::int32_t employeeId, int year);

// Adds the whole months from the start's month to the end's month; with
// otherAsIncome the other-source revenue becomes revenue less costs.
void SumPayrollMonths(const PayrollYear& months, PackedDate from, PackedDate to, Pit11PeriodSums& sums,
                      bool otherAsIncome);
// Adds the bills dated within the period.
void SumBillDates(const BillDates& bills, PackedDate from, PackedDate to, Pit11PeriodSums& sums);
// Rounds the four advances to whole zloty, half away from zero.
void RoundAdvances(Pit11PeriodSums& sums);

// The year gathered once, summed for any period of it.
struct Pit11YearBooks {
  PayrollYear months{};
  BillDates bills;

  // False after a database failure (shown).
  bool Gather(std::int32_t firmId, std::int32_t employeeId, const std::string& pesel, int year);
  // Zeroed sums of the period, advances rounded.
  Pit11PeriodSums Sum(PackedDate from, PackedDate to, bool otherAsIncome) const;
};
