#pragma once

#include <cstdint>
#include <string>

#include "firms/contractors.h"
#include "platform/dao/dao.h"

// Every column of a contractor table (Kontrahent of a firm database, or the
// shared one of the main database), as the contractor editor keeps them.
struct ContractorRecord {
  std::int32_t id = 0;
  std::string name;         // NAZWA, 255
  std::string nip;          // NIP, 15
  std::string vatId;        // VATN, 15: PartyVatKey of the country and NIP
  std::string regon;        // REGON
  std::string address1;     // ADRES_1
  std::string address2;     // ADRES_2
  std::string address;      // Address: the two lines joined by ", "
  std::string bankAccount;  // NR_KONTA, 40
  std::string notes1;       // UWAGI_1, 70
  std::string notes2;       // UWAGI_2, 70
  std::string phone;        // Phone, 20
  std::string email;        // EMail, 254
  std::string account;      // Account, 10
  std::string invoiceNote;  // InvNote, 255
  std::string signatory;    // InvSignatory, 30
  std::int16_t priceLevel = 0;
  double discount = 0;
  std::int32_t proc = 0;
  std::string country;  // 2

  // Reads the current row. Database errors pass to the caller.
  void Read(platform::dao::CdbRecordset& rs);
  // The lookup block of the record.
  ContractorData ToData() const;
};

// Stores the contractor into the firm's table (firm 0: the shared one): a new
// row for id 0 (its new ID set). VATN is made from the country and NIP
// (PartyVatKey, the key of the buyer's invoices) and Address from
// the two lines (the older single-line address stays when both lines are
// empty). A database error is shown and gives false.
bool SaveContractor(std::int32_t firmId, ContractorRecord& record);

// Deletes the contractor; a database error is shown and gives false.
bool DeleteContractor(std::int32_t firmId, std::int32_t contractorId);

// Opens the database of the firm's contractors (firm 0: the main database)
// into ref, or gives the main database; null after an error, which is shown.
platform::dao::CdbDatabase* OpenContractorDatabase(std::int32_t firmId, DbRef& ref);
