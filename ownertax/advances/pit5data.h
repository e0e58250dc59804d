#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "ownertax/advances/advancefile.h"

// The owner's PIT-5 file of a year, PERSON/<owner>/PIT5_<yy>C: twelve records
// of 384 bytes, January first (4608 bytes). Amounts are the month's own
// entries; advanceDue is the computed advance.
namespace pit5 {
inline constexpr std::size_t kRecordSize = 384;
inline constexpr std::size_t kFileSize = 12 * kRecordSize;  // 4608

inline constexpr std::size_t kSaved = 0;
inline constexpr std::size_t kExemptIncome = 1;
inline constexpr std::size_t kBusinessLosses = 9;
inline constexpr std::size_t kSocialContrib = 17;
inline constexpr std::size_t kArt26Deductions = 25;
inline constexpr std::size_t kHousingExpenses = 41;
inline constexpr std::size_t kOtherDeductions = 49;
inline constexpr std::size_t kAdditionalReduction = 57;
inline constexpr std::size_t kZoneExemptIncome = 73;
inline constexpr std::size_t kHousingDescription = 81;          // 41
inline constexpr std::size_t kOtherDeductionsDescription = 122;  // 41
inline constexpr std::size_t kBaseIncreases = 163;
inline constexpr std::size_t kHealthContribFromTax = 171;
inline constexpr std::size_t kInvestmentRelief = 179;
inline constexpr std::size_t kTrainingRelief = 187;
inline constexpr std::size_t kOtherTaxDeductionsDescription = 195;  // 41
inline constexpr std::size_t kOtherTaxDeductions = 236;
inline constexpr std::size_t kAdvanceDue = 244;
inline constexpr std::size_t kDecisionNumber = 260;  // 36
inline constexpr std::size_t kDecisionDate = 296;    // PackedDate
inline constexpr std::size_t kDecisionAmount = 300;
inline constexpr std::size_t kLimitationUsedNow = 308;
inline constexpr std::size_t kInterest = 316;
inline constexpr std::size_t kInventoryAttachments = 324;  // byte
inline constexpr std::size_t kInventoryValue = 329;
inline constexpr std::size_t kIncomeShare = 337;  // 16-bit, hundredths of a percent
inline constexpr std::size_t kRentalLosses = 339;
inline constexpr std::size_t kNoTaxFreeAmount = 347;  // byte
inline constexpr std::size_t kFlags = 348;            // byte
inline constexpr std::size_t kAdvancePaid = 349;
inline constexpr std::size_t kMiddleClass = 357;  // byte
inline constexpr std::size_t kReliefs2022 = 358;  // byte
inline constexpr std::size_t kDescriptionSize = 41;
inline constexpr std::size_t kDecisionNumberSize = 36;
inline constexpr AdvanceRecordLayout kLayout{.saved = kSaved,
                                             .advanceDue = kAdvanceDue,
                                             .decisionNumber = kDecisionNumber,
                                             .decisionNumberSize = kDecisionNumberSize,
                                             .decisionDate = kDecisionDate,
                                             .decisionAmount = kDecisionAmount,
                                             .limitationUsedNow = kLimitationUsedNow,
                                             .interest = kInterest,
                                             .inventoryAttachments = kInventoryAttachments,
                                             .inventoryValue = kInventoryValue,
                                             .incomeShare = kIncomeShare,
                                             .flags = kFlags,
                                             .advancePaid = kAdvancePaid,
                                             .reliefs2022 = kReliefs2022};
}  // namespace pit5

// The flags byte of the PIT-5 and PIT-5L records.
namespace advanceflag {
inline constexpr std::uint8_t kPaysTaxInstead = 0x01;  // the tax instead of the December advance
inline constexpr std::uint8_t kPaidEntered = 0x02;     // the advance paid was typed
}  // namespace advanceflag

// The reliefs byte of 2022.
namespace relief2022 {
inline constexpr std::uint8_t kReturn = 0x02;
inline constexpr std::uint8_t kFamily = 0x04;
inline constexpr std::uint8_t kPensioner = 0x08;
}  // namespace relief2022

// One month's record; all zero for a month never saved.
struct Pit5Data : AdvanceRecord<pit5::kRecordSize> {
  bool IsSaved() const { return GetByte(pit5::kSaved) == 1; }
  void Assign(const Pit5Data& other) { *this = other; }
};
using Pit5Year = std::array<Pit5Data, 12>;

// PERSON/<owner>/PIT5_<yy>C of the database folder.
std::string GetPit5FilePath(std::int32_t ownerId, int year);

// Reads the year's records into the buffer the caller preset: a missing file
// leaves it as it is; a longer file is read by its first 4608 bytes. False
// after "Plik %s jest uszkodzony" (a shorter file) or a file error, shown.
bool ReadPit5File(std::int32_t ownerId, int year, Pit5Year& records);

// Stores the record of the month (1 to 12) into the year's file; the other
// months stay as the file holds them. False after a file error (shown).
bool WritePit5Month(std::int32_t ownerId, int year, int month, const Pit5Year& records);
