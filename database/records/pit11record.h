#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "base/amount/amount.h"

// One older PIT-11 form as table pit11 keeps it in column struct: 512 bytes,
// little-endian, amounts as 8-byte money, texts zero-terminated Windows-1250.
// The year is the row's yr. Encoding starts from the bytes decoded, so the
// reserved areas, the bytes behind the texts and unchanged marks are written
// back as read: an unchanged record encodes byte for byte.
struct Pit11Record {
  static constexpr std::size_t kSize = 512;

  // Revenue, costs and advance of a row (unused parts stay zero).
  struct Triple {
    CAmount revenue, costs, advance;
  };

  std::uint8_t fromMonth = 1, fromDay = 1, toMonth = 12, toDay = 31;
  bool filed = false;
  bool severalEmployments = false;  // "z wielu stosunków pracy"
  bool raisedCosts = false;         // "podwyższone"
  bool pitR = false;
  Triple wages;               // 8
  CAmount art22Revenue, art22Costs;  // 32: wages under art. 22 ust. 9 pkt 3
  CAmount coopRevenue, coopAdvance;  // 48: agricultural cooperatives
  CAmount foreignPensionRevenue, foreignPensionAdvance;  // 64
  CAmount arrestRevenue, arrestAdvance;                  // 80
  CAmount fundsRevenue, fundsAdvance;                    // 96: FP and FGŚP
  Triple contracts;           // 112: mandate and specific work
  Triple socialDuties;        // 136
  // 160: 48 reserved bytes (two groups of three amounts)
  Triple authors;             // 208
  CAmount otherRevenue;       // 232
  CAmount otherAdvance;       // 240
  CAmount social, health;     // 248, 256
  CAmount exemptAbroad, exemptForeignAid;  // 264, 272
  Triple activation;          // 280
  CAmount wagesExempt, foreignPensionExempt, otherExempt;  // 304, 312, 320
  CAmount socialForeign, healthForeign;                    // 328, 336
  // 344: 39 reserved bytes
  bool ordZu = false;         // 383; the text is column descr
  std::string signerFirstName;  // 384, 16 bytes
  std::string signerSurname;    // 400, 31 bytes
  std::string description;      // 431, 81 bytes: at most 80 characters

  // False when bytes is not exactly 512 bytes long.
  bool Decode(std::span<const std::uint8_t> bytes);
  std::array<std::uint8_t, kSize> Encode() const;

  // The older generation kept two more groups of contract amounts in the
  // reserved bytes at 160 and 184; its conversion adds them into `contracts`
  // (a null in a sum gives a null) and clears the 48 bytes.
  void FoldOlderContractGroups();

 private:
  std::array<std::uint8_t, kSize> image_{};  // as decoded; zero for a new record
  std::string decodedTexts_[3];
};
