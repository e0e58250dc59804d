#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "ownertax/advances/advancefile.h"

// The owner's PIT-5 file of a year, PERSON/<owner>/PIT5_<yy>C: twelve records
// of 384 bytes, January first (4608 bytes). Amounts are the month's own
// entries; advanceDue is the computed advance; the basis (what the month
// was computed from) lies at 33, 65, 252, 359, 367 and the mark at 383.
inline constexpr AdvanceRecordLayout kPit5Layout{
    .saved = 0, .advanceDue = 244, .decisionNumber = 260, .decisionNumberSize = 36, .decisionDate = 296,
    .decisionAmount = 300, .limitationUsedNow = 308, .interest = 316, .inventoryAttachments = 324,
    .inventoryValue = 329, .incomeShare = 337, .flags = 348, .advancePaid = 349, .reliefs2022 = 358,
    .basisMark = 383, .basisRevenue = 33, .basisCosts = 65, .basisPreviousDue = 252,
    .basisRentalRevenue = 359, .basisRentalCosts = 367};
struct pit5 : AdvanceMonthOffsets<384, kPit5Layout> {
  static constexpr std::size_t kExemptIncome = 1;
  static constexpr std::size_t kBusinessLosses = 9;
  static constexpr std::size_t kSocialContrib = 17;
  static constexpr std::size_t kArt26Deductions = 25;
  static constexpr std::size_t kHousingExpenses = 41;
  static constexpr std::size_t kOtherDeductions = 49;
  static constexpr std::size_t kAdditionalReduction = 57;
  static constexpr std::size_t kZoneExemptIncome = 73;
  static constexpr std::size_t kHousingDescription = 81;          // 41
  static constexpr std::size_t kOtherDeductionsDescription = 122;  // 41
  static constexpr std::size_t kBaseIncreases = 163;
  static constexpr std::size_t kHealthContribFromTax = 171;
  static constexpr std::size_t kInvestmentRelief = 179;
  static constexpr std::size_t kTrainingRelief = 187;
  static constexpr std::size_t kOtherTaxDeductionsDescription = 195;  // 41
  static constexpr std::size_t kOtherTaxDeductions = 236;
  static constexpr std::size_t kRentalLosses = 339;
  static constexpr std::size_t kNoTaxFreeAmount = 347;  // byte
  static constexpr std::size_t kMiddleClass = 357;      // byte
  static constexpr std::size_t kDescriptionSize = 41;
};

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

struct Pit5Data : AdvanceMonthRecord<pit5> {};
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
