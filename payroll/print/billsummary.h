#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/amount/amount.h"
#include "payroll/contracts/contract.h"

// The kind of a bill on the yearly summary: 0 personally performed
// activity, 1 author's rights, 2 the flat-rate tax (which wins).
int BillSummaryKind(const ContractRec& bill);

// The sums of one month's bills of one kind, in the order of the columns.
enum class BillSum {
  kAmount, kEePension, kEeDisability, kSickness, kHealth, kPpkRevenue, kRevenue, kCost, kTaxBase, kTaxDue,
  kHealthDeducted, kDeferred, kAdvance, kAdditions, kHealthWithheld, kEePpk, kPayment, kCount
};
struct BillSummaryCell {
  int bills = 0;
  std::array<CAmount, static_cast<std::size_t>(BillSum::kCount)> sums{};
  void Add(const ContractRec& bill);
  const CAmount& operator[](BillSum s) const { return sums[static_cast<std::size_t>(s)]; }
};
// 12 months by 3 kinds.
using BillSummary = std::array<std::array<BillSummaryCell, 3>, 12>;

struct BillSummarySetup {
  std::int32_t firmId = 0;
  std::string firmName;
  int year = 0;
  std::int32_t employeeId = 0;
  std::string pesel, firstName, surname;
};

// The person's bills dated in the year. False after a database failure
// (shown).
bool CollectBillSummary(const BillSummarySetup& setup, BillSummary& out);

// "W MAR. i MAJ. przekroczono miesięczny limit przychodu objętego
// ryczałtem" for the months (1 to 12) given, empty for none.
std::string FlatRateLimitWarning(const std::vector<int>& months);

// Command 42048: the year's bills month by month and kind on a landscape page
// ("RkiUmow"). Months whose flat-rate bills pass the month's limit are named
// first (Cancel prints nothing). False when no file was made.
bool PrintBillSummary(const BillSummarySetup& setup);
