#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/dates/packeddate.h"
#include "firms/periods.h"
#include "platform/dao/dao.h"

// One firm as the firm lists show it and as per-firm commands receive it:
// the list texts, the end of activity, the two period lists and four bytes
// of the firm record.
struct FirmRow {
  // The bytes of a row on the private clipboard (format 0x304); the period
  // lists do not travel and are read again from the firm's files on paste.
  static constexpr std::size_t kBytes = 155;
  static constexpr unsigned kClipboardFormat = 0x304;

  std::string alias;      // at most 30
  std::string nip;        // at most 13, a display copy of the firm's NIP
  std::string shortName;  // at most 60
  std::string phone;      // at most 20
  std::int32_t id = 0;
  PackedDate endDate = 0;
  PitPeriods pitPeriods;
  VatPeriods vatPeriods;
  std::uint8_t legalPerson = 0;    // flag bit 18
  std::uint8_t privateRental = 0;  // flag bit 0
  std::uint8_t codeByte = 0;       // block byte 1451
  std::uint8_t marking = 0;        // block byte 2047

  // Fills the row from the firm record of the ID, read on the open table-type
  // recordset of Firma with index "ID", and loads both period lists. False
  // when the firm does not exist; database errors pass to the caller.
  bool Load(std::int32_t firmId, platform::dao::CdbRecordset& firma);

  // 1 lump sum without VAT, 2 lump sum with VAT, 3 tax book without VAT, 4 tax
  // book with VAT, by the income-tax form in force in the year (bit 0) and
  // whether any VAT period is flagged.
  int RegisterKind(int year) const;

  std::array<std::uint8_t, kBytes> ToBytes() const;
  // A row from clipboard bytes; its period lists are loaded from the firm's
  // files by its ID.
  static FirmRow FromBytes(const std::uint8_t* bytes);

  // Sets the NIP text, cut to the row's width.
  void SetNip(std::string_view text);
};
