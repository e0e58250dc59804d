#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/dates/packeddate.h"
#include "edeclarations/register/edekregister.h"

namespace platform::dao {
class CdbRecordset;
}

// A sending is on disk before it goes: its register row is written and
// committed before the request leaves, under the register's write lock (the
// database's own, which every process and workstation sharing the folder
// sees), and the answer brings it up to date. A process killed at any step
// leaves the row, which the questions before a second filing and the
// receipt fetching find; a second workstation sending the same document
// meanwhile meets it under the lock and is asked before anything goes.

// A filed or unsettled row (32 to 3999) of one document. status -1: its
// status cannot be read (it cannot be told unfiled).
struct SentRow {
  std::int32_t id = 0;
  int status = 0;
  std::int64_t sent = 0;
  std::string ref;
  std::uint8_t korekta = 0;
};

// Whether a register row (the recordset on it) of the document's symbol,
// period end, correction and type holds the same document (a JPK row: one of
// its files); none: every such row does.
using SameDocumentTest = std::function<bool(platform::dao::CdbRecordset& rs)>;

// One document of a register: the symbol, the period end, the correction
// and the gateway (type 0 e-declaration, 1 JPK). anyCorrection: the period's
// documents of every correction, as a question before the correction is
// chosen counts them.
struct SentDocument {
  std::string symbol;
  PackedDate lastDay = 0;
  std::uint8_t korekta = 0;
  std::uint8_t type = 0;
  SameDocumentTest same;
  bool anyCorrection = false;
};

// The document's filed or unsettled rows in the key's register, as they are
// before the user is asked: those a sending need not ask about again. False
// when the register cannot be read (nothing told: the questions that follow
// tell it).
bool FindSentRows(const EdekRegKey& key, const SentDocument& document, std::vector<SentRow>& rows);

// Runs body in a transaction of its own (the default workspace's); a
// database error rolls it back and is told. True when committed.
bool RunRegisterTransaction(const std::function<void()>& body);

// What a write under the register's lock found.
enum class SendingRowResult {
  Written,
  Conflict,  // rows of the document appeared that were not known: nothing written
  Gone,      // the row to be marked is no longer what it was: nothing written
  Failed,    // a database error, told: nothing written
};

// The question asked when rows of the document appeared beyond those the
// user was asked about (another process's sending, under way or done): as
// after a lost answer while its answer is not in, else that it was filed.
// Yes/No, No the default.
std::string AppearedSendingQuestion(std::string_view symbol, std::uint8_t korekta,
                                    const std::vector<SentRow>& appeared);
// Asks it; true for Yes, and then the rows join known.
bool ConfirmAppearedSending(std::string_view symbol, std::uint8_t korekta,
                            std::vector<SentRow>& appeared, std::vector<std::int32_t>& known);

// The ids of rows.
std::vector<std::int32_t> SentRowIds(const std::vector<SentRow>& rows);

// In one transaction under the register's write lock: the document's rows
// beyond known (and the row skipped) are looked for; any found go to
// appeared and nothing is written (Conflict); else write runs on the
// register table (a recordset on the index "ID") and the transaction is
// committed. write returns false for Gone. A database error rolls back and
// is told (Failed).
SendingRowResult WriteSendingUnderLock(
    const EdekRegKey& key, const SentDocument& document, const std::vector<std::int32_t>& known,
    std::int32_t skipped, std::vector<SentRow>& appeared,
    const std::function<bool(DbRef& db, platform::dao::CdbRecordset& rs)>& write);

// The row of a declaration about to go to the gateway (status 3000 and
// "nie wiadomo, czy bramka przyjęła deklarację", no reference, the time of
// sending now; the document as sent and its side document), written under
// the lock unless rows of it beyond known appeared. rowId: the new row's.
SendingRowResult RegisterEdekSending(const EdekRegKey& key, std::string_view symbol,
                                     std::string_view name, PackedDate firstDay,
                                     PackedDate lastDay, std::uint8_t korekta,
                                     std::uint8_t authKind, const EdekFillerData& filler,
                                     std::string_view document, const void* sideDocument,
                                     std::size_t sideLength, const std::vector<std::int32_t>& known,
                                     std::vector<SentRow>& appeared, std::int32_t& rowId);

// The gateway's answer written into the sending's row (status, reference,
// description, receipt, the time of change; the time it went out when
// given), and the unfiled rows (below 32) of its period that it replaces
// deleted, in one transaction. False, told, when it cannot be written.
bool SettleEdekSending(const EdekRegKey& key, std::int32_t rowId, std::string_view symbol,
                       PackedDate lastDay, int status, std::string_view ref,
                       std::string_view info, std::string_view upo,
                       const std::int64_t* timeSent = nullptr);

// A sending's row whose request never reached the gateway, or was refused
// without a reference (nothing filed): the row and its side document go.
// False, told, when they cannot (the row stays as a sending that may have
// been filed).
bool DropSendingRow(const EdekRegKey& key, std::int32_t rowId);

// A signed row (24) about to go out in a bulk run, marked a sending under the
// lock: status 3000 with info, the reference when one is known, the time of
// sending now. Gone when the row is no longer signed (another process took
// it); Conflict when other rows of the document appeared beyond known.
SendingRowResult MarkRowSending(const EdekRegKey& key, std::int32_t rowId,
                                const SentDocument& document,
                                const std::vector<std::int32_t>& known, std::string_view ref,
                                std::string_view info, std::vector<SentRow>& appeared);
// A marked row whose request filed nothing (never out, refused without a
// reference, a JPK upload that failed), signed again. False, told, when the
// register refused it (the row stays marked).
bool UnmarkRowSending(const EdekRegKey& key, std::int32_t rowId);

// A sending the gateway did not file (refused, or never out) whose row,
// written as 3000 before it went, the register could not bring up to date:
// the refusal's status, reference and description to write (ref empty: the
// row and its side document to go). Kept while the program runs and written
// before the register's next sending or receipt fetch
// (RetryUnsettledSendings), while the row is still as it was reserved (3000,
// no reference, its time of sending). False when the row cannot be read:
// nothing is kept, and the row stays as it is until corrected by hand.
bool KeepUnsettledSending(const EdekRegKey& key, std::int32_t rowId, int status,
                          std::string_view ref, std::string_view info);
// A marked row UnmarkRowSending could not sign again: kept the same way, to
// be signed again (24) while it is still as marked (3000, markedRef, its
// time of sending). False when the row cannot be read (nothing kept).
bool KeepRowToSignAgain(const EdekRegKey& key, std::int32_t rowId, std::string_view markedRef);
// Writes those kept of the register; those written, or whose row is no
// longer as reserved, are forgotten, the others kept. Nothing is told.
void RetryUnsettledSendings(const EdekRegKey& key);
// The same for every sub key of the owner's or firm's register.
void RetryUnsettledSendingsOfDatabase(std::uint8_t owner, std::int32_t id);
