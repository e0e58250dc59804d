#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dao/dao.h"

class KsefSession;

// Receipts (UPO) of KSeF sessions, asked for in the firm's session, applied
// to the invoices they name, and the periodic fetch of missing receipts
// claimed across workstations.

// One invoice of a receipt.
struct UpoItem {
  std::string ksefNumber;     // at most 36 characters
  std::string invoiceNumber;  // at most 30 characters
  std::int64_t timeSent = 0;
  std::int64_t timeAccepted = 0;
};
using UpoItemList = std::vector<UpoItem>;

// The invoices a receipt names ("Dokument" children of "Potwierdzenie": the
// time its KSeF number was given, or in older receipts the time it was
// accepted); values longer than the fields are skipped with their item.
UpoItemList ReadKsefUpoItems(const std::string& upo);

// In one transaction: each invoice of the session that the receipt's pages
// name (by number) gets its KSeF number and times, and the session row its
// receipt (the pages one after another) and no pending date. Database
// failures pass to the caller.
void ApplyKsefUpo(platform::dao::CdbDatabase& firmDb, const std::string& referenceNumber,
                  const std::vector<std::string>& upoPages);
void ApplyKsefUpo(platform::dao::CdbDatabase& firmDb, const std::string& referenceNumber,
                  const std::string& upo);
// The session row ends pending with the failure.
void MarkKsefSessionFailed(platform::dao::CdbDatabase& firmDb, const std::string& referenceNumber,
                           const std::string& failure);
void MarkKsefSessionFailedInFirm(std::int32_t firmId, const std::string& referenceNumber,
                                 const std::string& failure);

// Asks the state of a batch session in the session given, records what it
// learns and tells the user "Status wysyłki wsadowej: ..."; 1 when a receipt
// was applied, 255 when the session was recorded as failed, 0 otherwise.
std::uint8_t ShowKsefBatchStatus(std::int32_t firmId, KsefSession& session,
                                 const std::string& referenceNumber);
// The same in the firm's session, opened with its invoicing token.
std::uint8_t ShowKsefBatchStatus(std::int32_t firmId, const std::string& nipDigits, int environment,
                                 const std::string& token, const std::string& referenceNumber);

// The periodic fetch of the receipts still missing, claimed in the firm row
// so that one workstation at a time does it. True when the caller should
// refresh its list.
bool FetchMissingKsefUpos(std::int32_t firmId, const std::string& nipDigits, int environment,
                          const std::string& token);

// The receipt of one invoice of a session, empty when none (told).
std::string GetKsefUpoOnDemand(const std::string& nipDigits, int environment,
                               const std::string& token, const std::string& referenceNumber,
                               const std::string& ksefNumber);
