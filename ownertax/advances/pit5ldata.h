#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "ownertax/advances/advancefile.h"
#include "ownertax/advances/pit5data.h"

// The owner's PIT-5L file of a year, PERSON/<owner>/PIT5L<yy>: twelve records
// of 160 bytes, January first (1920 bytes); the flags and reliefs bytes as in
// the PIT-5 record.
namespace pit5l {
inline constexpr std::size_t kRecordSize = 160;
inline constexpr std::size_t kFileSize = 12 * kRecordSize;  // 1920

inline constexpr std::size_t kSaved = 0;
inline constexpr std::size_t kBusinessLosses = 1;
inline constexpr std::size_t kSocialContrib = 9;
inline constexpr std::size_t kBaseIncreases = 17;
inline constexpr std::size_t kHealthContribFromTax = 25;
inline constexpr std::size_t kAdvanceDue = 33;
inline constexpr std::size_t kDecisionNumber = 49;  // 36
inline constexpr std::size_t kDecisionDate = 85;    // PackedDate
inline constexpr std::size_t kDecisionAmount = 89;
inline constexpr std::size_t kLimitationUsedNow = 97;
inline constexpr std::size_t kInterest = 105;
inline constexpr std::size_t kInventoryAttachments = 113;  // byte
inline constexpr std::size_t kInventoryValue = 114;
inline constexpr std::size_t kIncomeShare = 122;  // 16-bit; -32768 for an empty entry
inline constexpr std::size_t kFlags = 124;        // byte
inline constexpr std::size_t kAdvancePaid = 125;
inline constexpr std::size_t kReliefs2022 = 133;  // byte
inline constexpr std::size_t kHealthContribFromIncome = 134;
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
}  // namespace pit5l

struct Pit5LData : AdvanceRecord<pit5l::kRecordSize> {
  bool IsSaved() const { return GetByte(pit5l::kSaved) == 1; }
  void Assign(const Pit5LData& other) { *this = other; }
};
using Pit5LYear = std::array<Pit5LData, 12>;

// PERSON/<owner>/PIT5L<yy> of the database folder.
std::string GetPit5LFilePath(std::int32_t ownerId, int year);
// As ReadPit5File, for 1920 bytes.
bool ReadPit5LFile(std::int32_t ownerId, int year, Pit5LYear& records);
// As WritePit5Month.
bool WritePit5LMonth(std::int32_t ownerId, int year, int month, const Pit5LYear& records);
