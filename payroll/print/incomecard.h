#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "payroll/records/payrollentry.h"

// The amounts of the income card, in the order of its accumulator.
enum class CardAmount {
  kBasic, kHoliday, kBonus, kSick, kBenefits, kGross, kZusBase, kPpkRevenue, kIncome, kMiddleClass, kCost,
  kTaxBase, kTaxDue, kHealthDeducted, kDeferred, kAdvance, kAdvanceRaise, kAdvanceCutAndRefund, kAdditions,
  kUnions, kAllowances, kHealthWithheld, kEePpk, kPayment, kHealthBase, kPension, kDisability, kSickness,
  kHealth, kCount
};

// One month (or the year's total) of one card.
struct IncomeCardMonth {
  std::array<CAmount, static_cast<std::size_t>(CardAmount::kCount)> amounts{};
  void AddRow(const PayrollEntry& row);
  const CAmount& operator[](CardAmount a) const { return amounts[static_cast<std::size_t>(a)]; }
};

// The card of a row: 0 the basic one, 1 income from other sources, 2 untaxed.
int IncomeCardOf(const PayrollEntry& row);

// What the employee window hands the card.
struct IncomeCardSetup {
  std::int32_t firmId = 0;
  std::string firmName;
  int year = 0;
  std::int32_t employeeId = 0;
  std::string pesel, nip, firstName, surname;
};

// The card's figures: per card 12 months and the total, which cards have
// rows, up to three employment periods (the latest first) and the payment
// dates of the year's tax advances.
struct IncomeCardData {
  std::array<std::array<IncomeCardMonth, 13>, 3> cards{};
  std::array<bool, 3> present{true, false, false};
  std::vector<std::string> periods;
  std::array<PackedDate, 12> advanceDates{};
};

// Gathers the person's rows of the lists paid out in the year, each in the
// month of its payout date. False after a database failure (shown): a part
// of the year would pass for the whole of it.
bool CollectIncomeCard(const IncomeCardSetup& setup, IncomeCardData& data);

// Command 42241: the yearly income card ("KartaPrz"), landscape, a page per
// card present. No document after a database failure. False when no file
// was made.
bool PrintIncomeCard(const IncomeCardSetup& setup);

// The payment dates of the payer's monthly tax advances of the year (table
// pit4_zal); months without a row keep what the caller put there. False
// after a database failure (shown).
bool GetPit4AdvancePayDate(std::int32_t firmId, int year, std::array<PackedDate, 12>& dates);
