#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "firms/blockfields.h"
#include "platform/dao/dao.h"

// The equipment register of a firm (table Equipment of the firm database):
// one fixed-layout record per item, the note beside it.

// One item: its ordinal number and the 210 bytes of `bin` (little-endian,
// texts Windows-1250, zero-terminated and zero-filled).
struct EquipmentRecord {
  static constexpr std::size_t kSize = 210;
  static constexpr std::size_t kNameWidth = 50, kInvoiceWidth = 20, kReasonWidth = 50,
                               kPositionWidth = 62;
  enum Offset : std::size_t {
    kName = 0,
    kPurchaseDate = 51,
    kPrice = 55,
    kInvoice = 63,
    kLiquidationDate = 84,
    kReason = 88,
    kDocumentId = 143,
    kPosition = 147,
  };

  std::int32_t ord = 0;
  ByteBlock<kSize> bin{};

  std::string Name() const { return bin.Text(kName, kNameWidth); }
  PackedDate PurchaseDate() const { return bin.Get<PackedDate>(kPurchaseDate); }
  CAmount Price() const { return CAmount::FromRaw(bin.Get<std::int64_t>(kPrice)); }
  std::string Invoice() const { return bin.Text(kInvoice, kInvoiceWidth); }
  PackedDate LiquidationDate() const { return bin.Get<PackedDate>(kLiquidationDate); }
  std::string Reason() const { return bin.Text(kReason, kReasonWidth); }
  std::int32_t DocumentId() const { return bin.Get<std::int32_t>(kDocumentId); }
  std::string Position() const { return bin.Text(kPosition, kPositionWidth); }
  bool Linked() const { return DocumentId() != 0; }
  bool Liquidated() const { return LiquidationDate() != 0; }

  void SetName(std::string_view s) { bin.SetText(kName, kNameWidth, s); }
  void SetPurchaseDate(PackedDate d) { bin.Set(kPurchaseDate, d); }
  void SetPrice(CAmount a) { bin.Set<std::int64_t>(kPrice, a.GetRaw()); }
  void SetInvoice(std::string_view s) { bin.SetText(kInvoice, kInvoiceWidth, s); }
  void SetLiquidationDate(PackedDate d) { bin.Set(kLiquidationDate, d); }
  void SetReason(std::string_view s) { bin.SetText(kReason, kReasonWidth, s); }
  // A link zeroes the position text; breaking it stores the text given.
  void SetLink(std::int32_t documentId, std::string_view position);

  // The record of an ordinal number and stored bytes: as many as there are,
  // at most 210, the rest zero.
  static EquipmentRecord FromBytes(std::int32_t ord, const std::vector<std::uint8_t>& bytes);
  // `ord` and `bin` of the current row. A `bin` of another length is read as
  // far as it goes, the rest zero.
  void Read(const platform::dao::CdbRecordset& rs);
  // Sets `ord` and the 210 bytes of the pending row (after AddNew or Edit).
  void Write(platform::dao::CdbRecordset& rs) const;
};

// Creates Equipment from the firm declaration when the database lacks it.
void EnsureEquipmentTable(platform::dao::CdbDatabase& db);
// Opens Equipment on Index1 (made first when missing).
platform::dao::CdbRecordset OpenEquipmentTable(platform::dao::CdbDatabase& db);
// The largest ord + 1, 1 for an empty table; errors pass to the caller.
std::int32_t NextEquipmentOrd(platform::dao::CdbDatabase& db);
// The tax-book positions of a document ("nr/mm/rrrr" joined by ", "), at
// most count, then ", .." when count were taken; cut to 62 characters. A
// database error ends the text where it is (reported through onError).
std::string BookPositionsText(platform::dao::CdbRecordset& pkpir, std::int32_t documentId,
                              int count);
std::string BookPositionsText(platform::dao::CdbDatabase& db, std::int32_t documentId, int count);
// An unlinked position text as the report prints it: longer than 16
// characters with a comma after its first character, the part before the
// comma and ", ..".
std::string ShortPositionText(const std::string& text);

// The report's choice of items.
struct EquipmentFilter {
  PackedDate from = 0, to = 0;  // 0: open
  CAmount minPrice;
  bool liquidated = true, notLiquidated = true;

  bool Matches(const EquipmentRecord& r) const;
  std::string Describe() const;
  // The designed message of a filter that cannot be used, or empty.
  std::string Problem() const;
};
