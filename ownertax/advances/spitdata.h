#pragma once

#include <cstdint>
#include <string>

#include "base/amount/amount.h"
#include "ownertax/advances/advancefile.h"

// The owner's simplified advances of a year, PERSON/<owner>/SPIT<yy>: one
// record of 512 bytes.
namespace spit {
inline constexpr std::size_t kRecordSize = 512;
inline constexpr std::size_t kReturnIncome = 0;
inline constexpr std::size_t kHealthContrib = 8;      // 12 amounts
inline constexpr std::size_t kPaid = 104;             // 12 amounts
inline constexpr std::size_t kPaidEnteredMask = 200;  // 16-bit
inline constexpr std::size_t kDueReducedByHealth = 202;
inline constexpr std::size_t kSuspendedMonthsMask = 203;  // 16-bit, unaligned
}  // namespace spit

struct SimplifiedAdvanceData : AdvanceRecord<spit::kRecordSize> {
  // All zero but the advances due reduced by the health contributions.
  SimplifiedAdvanceData() { SetByte(spit::kDueReducedByHealth, 1); }

  CAmount ReturnIncome() const { return GetAmount(spit::kReturnIncome); }
  void SetReturnIncome(CAmount v) { SetAmount(spit::kReturnIncome, v); }
  // Months 0 to 11.
  CAmount HealthContrib(int m) const { return GetAmount(spit::kHealthContrib + 8u * static_cast<unsigned>(m)); }
  void SetHealthContrib(int m, CAmount v) { SetAmount(spit::kHealthContrib + 8u * static_cast<unsigned>(m), v); }
  CAmount Paid(int m) const { return GetAmount(spit::kPaid + 8u * static_cast<unsigned>(m)); }
  void SetPaid(int m, CAmount v) { SetAmount(spit::kPaid + 8u * static_cast<unsigned>(m), v); }
  std::uint16_t PaidEnteredMask() const { return GetU16(spit::kPaidEnteredMask); }
  void SetPaidEnteredMask(std::uint16_t v) { SetU16(spit::kPaidEnteredMask, v); }
  bool DueReducedByHealth() const { return GetByte(spit::kDueReducedByHealth) != 0; }
  void SetDueReducedByHealth(bool v) { SetByte(spit::kDueReducedByHealth, v ? 1 : 0); }
  std::uint16_t SuspendedMonthsMask() const { return GetU16(spit::kSuspendedMonthsMask); }
  void SetSuspendedMonthsMask(std::uint16_t v) { SetU16(spit::kSuspendedMonthsMask, v); }

  // The advances due and paid of the first monthCount months of the year as
  // the annual returns count them from the twelfth, month by month as the
  // dialog shows them (SimplifiedAdvanceMonth). dueTotal is set, paidTotal
  // added to; a typed amount paid counts as paid, else the advance due.
  void ComputeAdvances(int year, CAmount twelfth, int monthCount, CAmount& dueTotal, CAmount& paidTotal,
                       CAmount* dueByMonth, CAmount* paidByMonth) const;
};

// PERSON/<owner>/SPIT<yy> of the database folder.
std::string BuildSimplifiedAdvanceFilePath(std::int32_t ownerId, int year);
// 1 read whole, 0 no file (the record as the caller made it), -1 damaged or
// unreadable (told).
int ReadSimplifiedAdvanceFile(SimplifiedAdvanceData& record, std::int32_t ownerId, int year);
// Replaces the file with the record; false after a file error (told).
bool WriteSimplifiedAdvanceFile(const SimplifiedAdvanceData& record, std::int32_t ownerId, int year);

// The twelfth the annual returns count the simplified advances from: the
// record's income taxed at 19 % (flat rate, to the grosz) or by the year's
// scale, divided by 12 and rounded to the grosz.
CAmount SimplifiedTwelfth(int year, CAmount income, bool flatRate, bool taxFreeAmount);

// An advance rounded as the year's rules want it: 0.10 zł before 2006,
// whole złoty from 2006.
CAmount RoundSimplifiedAdvance(int year, CAmount amount);

// One month of the simplified advances, the one rule of the dialog and the
// annual returns: the twelfth (zero in a suspended month) less the health
// contributions carried in and paid in the month, what they leave over
// carried on; without reducedByHealth the advance is the plain twelfth and
// nothing is carried. Rounded by RoundSimplifiedAdvance.
struct SimplifiedMonth {
  CAmount due;
  CAmount carryOut;
};
SimplifiedMonth SimplifiedAdvanceMonth(int year, CAmount twelfth, bool suspended, CAmount carryIn, CAmount health,
                                       bool reducedByHealth);

// The twelfth of the tax on the income of the return: at 19 % or by the scale
// of the year (month 1, the reducing amount by applyReducingAmount), a
// twelfth of it cut to ten-thousandths and rounded to 2 decimals.
CAmount ComputeTwelfth(int year, CAmount returnIncome, bool linearTax, bool applyReducingAmount);

// The health contribution of the month (1 to 12) in the owner's simplified
// advances of the year, or of the whole year with wholeYear; zero when there
// is no record (or it cannot be read).
CAmount GetSimplifiedHealthContrib(std::int32_t ownerId, int year, int month, bool wholeYear);
