#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/dates/packeddate.h"
#include "database/folder/stepprogress.h"

struct DocRecord;

// The defects of a booked document's entry, one bit each with its letter.
namespace defect {
inline constexpr std::uint16_t kNumber = 0x0001;       // N
inline constexpr std::uint16_t kName = 0x0002;         // K
inline constexpr std::uint16_t kAddress = 0x0004;      // A
inline constexpr std::uint16_t kDescription = 0x0008;  // O
inline constexpr std::uint16_t kBadNip = 0x0010;       // I
inline constexpr std::uint16_t kViesInvalid = 0x0020;  // J
inline constexpr std::uint16_t kAmounts = 0x0040;      // V
inline constexpr std::uint16_t kViesNoAnswer = 0x0080; // ?
inline constexpr std::uint16_t kFirmsOwn = 0x0100;     // F
}  // namespace defect

// A VIES check of a foreign number: 2 valid, 1 invalid, 0 no answer.
using ViesCheck = std::function<int(std::string_view country, std::string_view number)>;

// The defects of one document; J and ? only with a VIES check.
std::uint16_t GetEntryDefects(std::string_view firmNipDigits, const DocRecord& doc,
                              const ViesCheck* vies);

// Scans the firm's documents of the dates start to end and prints the
// defective ones ("Wady zapisów") under a progress window the user may stop;
// the pages made before stay. Database and file failures are shown and end it without a
// file. With no defective document the document library says "Dokument jest
// pusty".
void ScanEntryDefects(std::int32_t firmId, std::string_view firmNip, const std::string& firmName,
                      PackedDate start, PackedDate end, const ViesCheck* vies);
