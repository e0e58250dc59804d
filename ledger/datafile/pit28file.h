#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/amount/amount.h"

// The lump-sum data file of an owner and year: PERSON/<owner>/PIT28_<yy>,
// 8192 bytes, no header: twelve month records of 640 bytes (January first)
// and one yearly block of 512 bytes. Amounts are 8-byte little-endian
// ten-thousandths at packed (mostly odd) offsets, texts NUL-terminated
// Windows-1250. Bytes the program does not know are carried as they are.

namespace pit28 {
inline constexpr std::size_t kMonthSize = 640;
inline constexpr std::size_t kMonthsSize = 12 * kMonthSize;  // 7680
inline constexpr std::size_t kTotalsSize = 512;
inline constexpr std::size_t kFileSize = kMonthsSize + kTotalsSize;  // 8192

// Offsets in a month record.
inline constexpr int kStatus = 0;
inline constexpr int kLosses = 1;             // from revenue
inline constexpr int kInternet = 9;           // from revenue
inline constexpr int kSocial = 17;            // from revenue
inline constexpr int kRefund = 41;            // from revenue
inline constexpr int kRehabilitation = 49;    // from revenue
inline constexpr int kDonations = 65;         // from revenue
inline constexpr int kDonationsOther = 73;    // from revenue
inline constexpr int kHousingOld = 81;        // from revenue
inline constexpr int kIkze = 89;              // from revenue, from 2012
inline constexpr int kText1 = 97;             // 31 bytes, December's used
inline constexpr int kOtherReliefs1 = 128;    // from revenue
inline constexpr int kHealthTax = 136;        // from the tax, up to 2021
inline constexpr int kApprentices = 144;      // from the tax
inline constexpr int kHousingFund = 231;      // from the tax
inline constexpr int kArt27g = 248;           // from the tax
inline constexpr int kUnemployed = 256;       // from the tax
inline constexpr int kText2 = 280;            // 31 bytes, December's used
inline constexpr int kOtherReliefs2 = 311;    // from the tax
inline constexpr int kRevenueDeducted = 319;  // result
inline constexpr int kTaxDeducted = 327;      // result
inline constexpr int kPaid = 343;             // result
inline constexpr int kPaidComputed = 351;     // result, byte
inline constexpr int kNonCumulative = 368;    // result, byte
inline constexpr int kLoanInterest = 400;     // from revenue
inline constexpr int kDue = 416;              // result, whole złoty
inline constexpr int kDonationsWorship = 424;  // from revenue, from 2013
inline constexpr int kDonationsBlood = 432;    // from revenue, from 2013
inline constexpr int kHealthDeducted = 440;    // result, from 2022
inline constexpr int kReliefs = 448;           // result, byte: bits 1, 2, 3
inline constexpr int kExempt = 449;            // result, from 2022
inline constexpr int kHealthRevenue = 457;     // from revenue, from 2022
// What a computed period was computed from, in bytes the first programs left
// unused (in its last month, beside the results): the mark (1 when kept),
// the period's revenue after the owner's shares, its rental part, and what
// the earlier periods had deducted from revenue and from the tax, of the
// health contribution and as exempt revenue.
inline constexpr int kBasisMark = 465;                    // byte
inline constexpr int kBasisRevenue = 466;
inline constexpr int kBasisRentalRevenue = 474;
inline constexpr int kBasisRevenueDeductedEarlier = 482;
inline constexpr int kBasisTaxDeductedEarlier = 490;
inline constexpr int kBasisHealthEarlier = 498;
inline constexpr int kBasisExemptEarlier = 506;
inline constexpr int kBasisEnd = 514;
inline constexpr std::size_t kTextSize = 31;

// Offset in the yearly block of the amount rounded to whole złoty on reading.
inline constexpr int kYearExemptTax = 18;

// What of the health contributions paid (kHealthRevenue, kept as paid)
// lowers the lump-sum revenue: half of them, rounded to the grosz (lump-sum
// act art. 11 ust. 1a, from 2022), in the months and in the return alike.
inline CAmount DeductibleHealth(CAmount paid) { return paid.HalveRounded(); }
}  // namespace pit28

struct Pit28MonthData {
  std::array<std::uint8_t, pit28::kMonthSize> bytes{};

  CAmount GetAmount(int offset) const;
  void SetAmount(int offset, CAmount value);
  std::uint8_t GetByte(int offset) const { return bytes[static_cast<std::size_t>(offset)]; }
  void SetByte(int offset, std::uint8_t value) { bytes[static_cast<std::size_t>(offset)] = value; }
  // A text field of 31 bytes, as UTF-8.
  std::string GetText(int offset) const;
  // Cut to 30 Windows-1250 characters, zero-filled.
  void SetText(int offset, std::string_view text);
};

struct Pit28YearTotals {
  std::array<std::uint8_t, pit28::kTotalsSize> bytes{};
  CAmount GetAmount(int offset) const;
  void SetAmount(int offset, CAmount value);
};

struct Pit28Data {
  std::array<Pit28MonthData, 12> months{};
  Pit28YearTotals totals{};

  Pit28MonthData& month(int m) { return months[static_cast<std::size_t>(m - 1)]; }
  const Pit28MonthData& month(int m) const { return months[static_cast<std::size_t>(m - 1)]; }

  // The 8192 bytes of the file, and back; false for fewer than 8192 bytes
  // (a longer content gives its first 8192).
  std::string ToBytes() const;
  bool FromBytes(std::string_view content);
};

// The file's path: the owner's folder and "PIT28_" with the year's last two
// digits.
std::string Pit28DataFilePath(std::int32_t ownerId, int year);

// Reads the owner's file of the year into data (zeroed first). A missing file
// is no error: data stays zero. A file shorter than 8192 bytes is reported
// damaged, other failures with the file-error message; both give false.
// After reading, the yearly amount at offset 18 is rounded to whole złoty and
// December's empty texts take the latest earlier month's text.
bool ReadPit28DataFile(std::int32_t ownerId, int year, Pit28Data& data);
// What reading does after the bytes: the yearly amount at offset 18 rounded to
// whole złoty, December's empty texts from the latest earlier month's.
void NormalizeReadPit28Data(Pit28Data& data);

// What a writer changes in the file; everything else stays as the file holds
// it when the write happens, so two writers that read the same file keep
// each other's changes.
enum class Pit28Fields {
  // The computation: status of every month of the period and the results
  // of its last month.
  PeriodResults,
  // The deductions sheet: the entry amounts of every month and the two
  // texts.
  Entries,
  // Everything (a writer of the yearly block or a test).
  Whole,
  // What an annual return of the years up to 2012 keeps in the yearly
  // block: additions, organisation, exemption, correction, KRS, amounts paid
  // abroad, consent and the organisation's texts.
  ReturnTotals,
};

// Writes the writer's fields under the file's lock: the current file is read
// (a missing or damaged one counts as data), the fields change, and the new
// content replaces the file at once, so a write cut off leaves the old file
// whole. The owner's folder is made when missing. For PeriodResults, the
// period's months are firstMonth to lastMonth. A failure is shown and gives
// false.
bool WritePit28DataFile(std::int32_t ownerId, int year, const Pit28Data& data, Pit28Fields fields,
                        int firstMonth = 1, int lastMonth = 12);

// Copies the writer's fields from source into target (the merge the write
// does under the lock).
void MergePit28Fields(const Pit28Data& source, Pit28Data& target, Pit28Fields fields,
                      int firstMonth, int lastMonth);
