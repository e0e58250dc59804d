#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "database/pool/dbpool.h"
#include "platform/dao/dao.h"

// The contractor block handed from the contractor lookups to the entry
// dialogs, one member per column of a contractor table (Kontrahent).
struct ContractorData {
  std::int32_t id = 0;          // ID
  std::string name;             // NAZWA
  std::string address;          // Address
  std::string country;          // country
  std::string nip;              // NIP
  std::string regon;            // REGON
  std::string bankAccount;      // NR_KONTA
  std::string notes1;           // UWAGI_1
  std::string notes2;           // UWAGI_2
  std::string account;          // Account, the default account
  std::string signatory;        // InvSignatory
  std::string invoiceNote;      // InvNote
  std::int32_t proc = 0;        // procedure marks
  std::int16_t priceLevel = 0;  // InvPriceLevel
  double discount = 0;          // InvDiscount

  // Mark 16 of proc: "Kontrahent powiązany z firmą wg art.32 ust.2 pkt 1 ustawy".
  static constexpr std::int32_t kRelatedMark = 16;
  bool IsRelated() const { return (proc & kRelatedMark) != 0; }

  // Fills every member from the current row of a contractor table: texts
  // (null gives the empty text), ID and proc as 32-bit, the price level as
  // 16-bit, the discount only from a floating-point value (else 0). Database
  // errors pass to the caller.
  void ReadFromRecordset(platform::dao::CdbRecordset& rs);
};

// The contractor of the table (Kontrahent, its index VATN) keyed by the
// party's number beside its country (PartyVatKey), or, for a row stored
// before, by the number alone when that row is the party
// (IsPartyUnderOlderKey); false when neither. The table stays on the row
// found. Database errors pass to the caller.
bool FindContractorByVatNumber(platform::dao::CdbRecordset& table, std::string_view country, std::string_view nip,
                               ContractorData& out);

// Finds contractors of a firm, the firm's own before the common ones of the
// main database.
class KtLookup {
 public:
  enum Mode { kByName = 0, kByVatId = 1 };

  // Opens Kontrahent of the firm's database (for a firm other than 0) and of
  // the main database. A database error is shown and gives false.
  bool OpenTables(std::int32_t firmId);

  // The first contractor of that name (kByName) or VAT identifier (kByVatId,
  // the text beside the country normalised as VATN keeps it, PartyVatKey:
  // "PL" and the digits of a Polish NIP, "DE" and "811234567" DE811234567),
  // from the firm's table first; a row stored before under the number alone
  // (PL811234567) or as typed after, when it is that party
  // (IsPartyUnderOlderKey). False when none; a database error is shown and
  // gives false.
  bool Find(int mode, std::string_view text, ContractorData& out, std::string_view country = {});

 private:
  bool FindIn(platform::dao::CdbRecordset& table, int mode, const std::string& key,
              ContractorData& out, const std::string& party);

  DbRef firmDb_;
  platform::dao::CdbRecordset firmTable_;
  platform::dao::CdbRecordset mainTable_;
};
