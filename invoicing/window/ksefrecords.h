#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/amount/amount.h"
#include "base/dates/date.h"
#include "invoicing/window/invoicelist.h"
#include "platform/dao/dao.h"

// What the invoice window keeps of a document's sending to KSeF.

// Base64 of the SHA-256 digest of the exact bytes of the XML text sent.
std::string KsefDigestOf(const std::string& xml);

// One sending as it is recorded: the session (added to sesh when missing, a
// duplicate key of another workstation's row ignored) and the invoice's KSeF
// columns.
struct KsefSendRecord {
  std::string sessionRef;
  bool batch = false;
  std::string fullNumber;
  std::string digest;          // empty: kept empty (sent from elsewhere)
  std::string ref;             // the KSeF number once accepted, else the element reference
  std::int64_t timeSent = 0;
  std::int64_t timeDone = 0;   // 0: not yet accepted
  std::string failure;         // cut to 255 characters; empty: none
};

// Writes the record in one transaction of the default workspace: the sesh
// row and the invoice's columns together, so that a sent invoice is never
// left looking unsent. While another workstation holds the database's lock
// the write is tried again, up to attempts times. False when it could not be
// written (nothing written; the reason in *error, not shown).
bool RecordKsefSend(platform::dao::CdbDatabase& db, std::int32_t invoiceId, const KsefSendRecord& record,
                    int attempts = 5, std::string* error = nullptr);

// How a conditional record was written: written, not written because the
// invoice's sending is no longer the one expected (another workstation's
// sending or record meanwhile), or not written for a database failure.
enum class KsefRecordResult { Written, Changed, Failed };

// Writes the record as RecordKsefSend does, only while the invoice's
// sending is still the one expected records (its session, reference and
// file digest), read under the database's lock. replaced, when given, gets
// the KSeF columns the record replaced. The reason of a failure in *error.
KsefRecordResult ReplaceKsefSend(platform::dao::CdbDatabase& db, std::int32_t invoiceId,
                                 const KsefSendRecord& expected, const KsefSendRecord& record,
                                 KsefSendRecord* replaced = nullptr, int attempts = 5,
                                 std::string* error = nullptr);

// The text the user reads when the invoice went to KSeF but its record could
// not be written.
std::string KsefRecordFailedText(const std::string& sessionRef, const std::string& ref);

// The answer of the status query stored: a rejection (failure), or the
// KSeF number and the acceptance time.
bool RecordKsefStatus(platform::dao::CdbDatabase& db, std::int32_t invoiceId, const std::string& ksefNumber,
                      std::int64_t timeDone, const std::string& failure, std::string* error = nullptr);

// The data a KSeF number given by the user must match.
struct KsefCheckData {
  bool correction = false;
  std::string fullNumber;
  CDate issueDate;
  std::string nip;
  std::string country;  // the buyer's, beside a number without its prefix
  std::string currency;
  CAmount gross;
};

// Compares the FA XML KSeF gives for a number with the check data. False
// without a message when the text is no FA document ("Faktura" root, UTF-8);
// else message is empty when all agree, names what cannot be compared (a
// namespace of no FA form, an issue date or gross total that does not read
// whole), or is "Podany numer KSeF jest niewłaściwy bo nadano go ..." naming
// the first difference (kind, number, issue date, buyer, currency, gross
// total).
bool CompareKsefInvoice(const std::string& xml, const KsefCheckData& check, std::string& message);

// The document of a session receipt (UPO) with the KSeF number: the first
// "Dokument" whose first child (after "NipSprzedawcy" in the receipts of the
// 2.0 interface) is "NumerKSeFDokumentu" with that text.
struct UpoDocument {
  std::string fullNumber;
  std::string sent;      // DataPrzeslaniaDokumentu as written
  std::string accepted;  // DataNadaniaNumeruKSeF, in older receipts DataPrzyjeciaDokumentu
  std::string digest;    // SkrotDokumentu
};
bool FindUpoDocument(const std::string& upo, const std::string& ksefNumber, UpoDocument& out);

// The message of "Pokaż szczegóły wysyłki...".
std::string KsefDetailsText(const InvoiceRowState& row);

// The session row's receipt (empty when none or no row).
std::string ReadSessionUpo(platform::dao::CdbDatabase& db, const std::string& sessionRef);
