#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dao/dao.h"

// Receipts (UPO) of KSeF sessions, fetched without a session from KSeF's
// common status service, applied to the invoices they name, and the
// periodic fetch of missing receipts claimed across workstations.

// One invoice of a receipt.
struct UpoItem {
  std::string ksefNumber;     // at most 36 characters
  std::string invoiceNumber;  // at most 30 characters
  std::int64_t timeSent = 0;
  std::int64_t timeAccepted = 0;
};
using UpoItemList = std::vector<UpoItem>;

// The invoices a receipt names ("Dokument" children of "Potwierdzenie");
// values longer than the fields are skipped with their item.
UpoItemList ReadKsefUpoItems(const std::string& upo);

// The session's processing code and description and, when given, its
// receipt; true when KSeF answered (status 200).
bool GetKsefCommonStatus(int environment, const std::string& referenceNumber, std::int64_t& code,
                         std::string& description, std::string& upo);

// In one transaction: each invoice of the session that the receipt names
// (by number) gets its KSeF number and times, and the session row its
// receipt and no pending date. Database failures pass to the caller.
void ApplyKsefUpo(platform::dao::CdbDatabase& firmDb, const std::string& referenceNumber,
                  const std::string& upo);
// The session row ends pending with the failure.
void MarkKsefSessionFailed(platform::dao::CdbDatabase& firmDb, const std::string& referenceNumber,
                           const std::string& failure);
void MarkKsefSessionFailedInFirm(std::int32_t firmId, const std::string& referenceNumber,
                                 const std::string& failure);

// Asks the status of a batch session, records what it learns and tells the
// user "Status wysyłki wsadowej: ..."; 1 when a receipt was applied, 255 when
// the session was recorded as failed, 0 otherwise.
std::uint8_t ShowKsefBatchStatus(std::int32_t firmId, int environment,
                                 const std::string& referenceNumber);

// The periodic fetch of the receipts still missing, claimed in the firm row
// so that one workstation at a time does it. True when the caller should
// refresh its list.
bool FetchMissingKsefUpos(std::int32_t firmId, const std::string& nipDigits, int environment,
                          const std::string& token);

// The receipt of one invoice of a session, empty when none (told).
std::string GetKsefUpoOnDemand(int environment, const std::string& referenceNumber,
                               const std::string& ksefNumber);
