#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "ownertax/advances/advancefile.h"
#include "ownertax/advances/pit5data.h"

// The owner's PIT-5L file of a year, PERSON/<owner>/PIT5L<yy>: twelve records
// of 160 bytes, January first (1920 bytes); the flags and reliefs bytes as in
// the PIT-5 record; an empty entry of the income share is -32768. The basis
// lies at 41, 142, 150 and the mark at 158.
inline constexpr AdvanceRecordLayout kPit5LLayout{
    .saved = 0, .advanceDue = 33, .decisionNumber = 49, .decisionNumberSize = 36, .decisionDate = 85,
    .decisionAmount = 89, .limitationUsedNow = 97, .interest = 105, .inventoryAttachments = 113,
    .inventoryValue = 114, .incomeShare = 122, .flags = 124, .advancePaid = 125, .reliefs2022 = 133,
    .basisMark = 158, .basisRevenue = 142, .basisCosts = 150, .basisPreviousDue = 41};
struct pit5l : AdvanceMonthOffsets<160, kPit5LLayout> {
  static constexpr std::size_t kBusinessLosses = 1;
  static constexpr std::size_t kSocialContrib = 9;
  static constexpr std::size_t kBaseIncreases = 17;
  static constexpr std::size_t kHealthContribFromTax = 25;
  static constexpr std::size_t kHealthContribFromIncome = 134;
};

struct Pit5LData : AdvanceMonthRecord<pit5l> {};
using Pit5LYear = std::array<Pit5LData, 12>;

// PERSON/<owner>/PIT5L<yy> of the database folder.
std::string GetPit5LFilePath(std::int32_t ownerId, int year);
// As ReadPit5File, for 1920 bytes.
bool ReadPit5LFile(std::int32_t ownerId, int year, Pit5LYear& records);
// As WritePit5Month.
bool WritePit5LMonth(std::int32_t ownerId, int year, int month, const Pit5LYear& records);
