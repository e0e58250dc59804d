/*
 * Keeps a declaration's register row in step with its sending. RegisterEdekSending or
 * MarkRowSending commits a row of status 3000 before the request goes out. SettleEdekSending then
 * writes the answer, or DropSendingRow or UnmarkRowSending takes the row back when nothing was
 * filed. Both ways of reserving go through WriteSendingUnderLock, which scans for rows of the same
 * document under the write lock, so a sending made elsewhere since the user was asked shows up as
 * a conflict. Refusals that could not be written wait in a process-wide list guarded by one mutex
 * until one of the retry functions writes or forgets them.
 */
#include "edeclarations/register/sendingrow.h"

#include <strings.h>

#include <algorithm>
#include <ctime>
#include <mutex>

#include "base/app/appcontext.h"
#include "base/msgbox/msgbox.h"
#include "base/text/datetext.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "platform/dao/dao.h"

using platform::dao::CdbException;
using platform::dao::CdbRecordset;
using platform::dao::Variant;

namespace srow {

std::string Text(CdbRecordset& rs, std::string_view name) {
  std::string out;
  ReadFieldString(rs, name, &out);
  return out;
}

// The current row is one of the document: its sub key, symbol, period end,
// correction and type (the caller's test aside).
bool OfDocument(CdbRecordset& rs, const std::string& sub, const SentDocument& d) {
  // Tested before a field is read, since there is no current row after a failed Seek or past
  // either end. Both scanning loops end here.
  if (rs.GetNoMatch() || rs.GetEOF() || rs.GetBOF()) return false;
  std::int32_t thru = 0;
  ReadFieldAsLong(rs, "thru_date", &thru);
  // The sub key is compared without regard to case, the symbol exactly. Correction and type are
  // not tested here: ScanSentRows does that itself, and UnfiledRowsOfPeriod takes rows of every
  // correction and type.
  return strcasecmp(Text(rs, "sub").c_str(), sub.c_str()) == 0 && Text(rs, "symbol") == d.symbol &&
         static_cast<PackedDate>(thru) == d.lastDay;
}

// The document's filed or unsettled rows of the register (the recordset on
// the index "symbol"). A row whose status cannot be read counts: it cannot
// be told unfiled.
std::vector<SentRow> ScanSentRows(CdbRecordset& rs, const std::string& sub, const SentDocument& d) {
  std::vector<SentRow> rows;
  // Lands on the first row at or after the wanted key. When the document has no row, that is a row
  // of another key or no row, and the loop ends at once.
  rs.Seek(">=", {Variant(sub), Variant(d.symbol), Variant(static_cast<std::int32_t>(d.lastDay))});
  for (; OfDocument(rs, sub, d); rs.MoveNext()) {
    SentRow row;
    std::uint8_t korekta = 0, type = 0;
    // Read outside the try: a row without a readable id could not be matched against the known
    // ids, so that error goes to the caller and ends the scan.
    ReadFieldAsLong(rs, "id", &row.id);
    // From here a field that cannot be read, or an error in the caller's own test, turns the row
    // into one of status -1 instead of ending the scan. The row is then still pushed, with the
    // fields read so far.
    try {
      ReadFieldByte(rs, "korekta", &korekta);
      ReadFieldByte(rs, "type", &type);
      // With anyCorrection the correction is ignored but the type still has to match. The continue
      // leaves the try and goes on to MoveNext, so the row is not pushed.
      if ((!d.anyCorrection && korekta != d.korekta) || type != d.type) continue;
      row.korekta = korekta;
      std::int16_t status = 0;
      ReadFieldAsShort(rs, "status", &status);
      row.status = status;
      if (!IsFiledEdekStatus(row.status)) continue;
      // Runs after the cheaper field tests, with the recordset on the row. The test must leave it
      // there, since the time and reference are read next and the loop steps on from it.
      if (d.same && !d.same(rs)) continue;
      ReadFieldTime(rs, "time_sent", &row.sent);
      row.ref = Text(rs, "ref");
    } catch (const CdbException&) {
      row.status = -1;
    }
    rows.push_back(row);
  }
  return rows;
}

bool Known(const std::vector<std::int32_t>& known, std::int32_t id) {
  return std::find(known.begin(), known.end(), id) != known.end();
}

// The rows of a period below 32 (not filed), which a sending replaces, seen
// from its period end backwards on the index "symbol".
std::vector<std::int32_t> UnfiledRowsOfPeriod(CdbRecordset& rs, const std::string& sub,
                                              std::string_view symbol, PackedDate lastDay,
                                              std::int32_t except) {
  std::vector<std::int32_t> ids;
  PackedDate after = lastDay;
  // The seek below looks for keys strictly before its target, so the target is the day after the
  // period end: for 31 January it starts from 1 February and meets the last row of 31 January
  // first. Should the date arithmetic fail, the packed value plus one still sorts after lastDay.
  if (!PackedDateAddDays(after, 1)) after = lastDay + 1;
  rs.Seek("<", {Variant(sub), Variant(std::string(symbol)), Variant(static_cast<std::int32_t>(after))});
  SentDocument d;
  d.symbol = symbol;
  d.lastDay = lastDay;
  for (; OfDocument(rs, sub, d); rs.MovePrevious()) {
    std::int32_t id = 0;
    std::int16_t status = 0;
    ReadFieldAsLong(rs, "id", &id);
    ReadFieldAsShort(rs, "status", &status);
    // Statuses 0, 16 and 24 are collected, 32 and above stay. The ids are only gathered here, so
    // the walk is not disturbed by deletions.
    if (id != except && status < kEdekHandedOver) ids.push_back(id);
  }
  return ids;
}

// Needs a recordset on the index "ID", open for writing, and moves it off its current row. An id
// already gone is no error.
void DeleteRowById(CdbRecordset& byId, std::int32_t id) {
  byId.Seek("=", {Variant(id)});
  if (!byId.GetNoMatch()) byId.Delete();
}

// Runs on the caller's connection and so inside its transaction. A failure raises a database
// error, which rolls back the deletion of the row as well.
void DeleteSideDocuments(DbRef& db, std::int32_t id) {
  db.GetDatabase()->Execute("DELETE FROM " + EdekAttachmentTableName() + " WHERE edek_id = ?",
                            platform::dao::dbFailOnError, {Variant(id)});
}

// Called while another error is being handled or after a plain refusal. A failing rollback is
// swallowed so that it does not take the place of the first error.
void RollBackQuietly() {
  try {
    GetDbEngine().Rollback();
  } catch (const CdbException&) {
  }
}

// Runs body in a transaction under the register's write lock, taken before
// anything is read: no other process writes between what body looks for and
// what it writes. Committed when body returns true, else rolled back; a
// database error rolls back and goes on to the caller.
bool UnderWriteLock(const EdekRegKey& key, const std::function<bool(DbRef& db)>& body) {
  // Set only once BeginTrans has succeeded, so an error while the database is being opened does
  // not roll back a transaction this function never began.
  bool open = false;
  try {
    DbRef db;
    OpenRegisterDatabase(db, key.owner, key.id);
    GetDbEngine().BeginTrans();
    open = true;
    // Must come before body's first read. If it were taken after the scan, another workstation
    // could add its row between the scan and the write, and both would send.
    db.GetDatabase()->LockForWriting();
    if (!body(db)) {
      RollBackQuietly();
      return false;
    }
    GetDbEngine().CommitTrans();
    return true;
  } catch (const CdbException&) {
    if (open) RollBackQuietly();
    throw;
  }
}

}  // namespace srow

// Differs from UnderWriteLock in that the error is shown here and not passed on, and no write lock
// is taken: a body that needs one takes it itself. The body has no way to ask for a rollback
// except by throwing a CdbException.
bool RunRegisterTransaction(const std::function<void()>& body) {
  bool open = false;
  try {
    GetDbEngine().BeginTrans();
    open = true;
    body();
    GetDbEngine().CommitTrans();
    return true;
  } catch (const CdbException& e) {
    if (open) srow::RollBackQuietly();
    ShowDaoError(e);
    return false;
  }
}

// Reads without the write lock, so the answer may be out of date by the time the user has replied.
// WriteSendingUnderLock scans again for that reason. After false, rows is empty.
bool FindSentRows(const EdekRegKey& key, const SentDocument& document, std::vector<SentRow>& rows) {
  rows.clear();
  try {
    DbRef db;
    OpenRegisterDatabase(db, key.owner, key.id);
    CdbRecordset rs = OpenRegisterTable(db, EdekRegisterTableName(), "symbol", true);
    rows = srow::ScanSentRows(rs, key.sub, document);
    return true;
  } catch (const CdbException&) {
    return false;
  }
}

// Gives the rows FindSentRows found in the form the known parameters take.
std::vector<std::int32_t> SentRowIds(const std::vector<SentRow>& rows) {
  std::vector<std::int32_t> ids;
  for (const SentRow& r : rows) ids.push_back(r.id);
  return ids;
}

// The most uncertain case wins: first a row of unreadable status, then the newest lost answer,
// last a plain "already filed". With rows of status 48 and 3000 the text is about the 3000 one.
// The filed text therefore needs every row to be readable and answered.
std::string AppearedSendingQuestion(std::string_view symbol, std::uint8_t korekta,
                                    const std::vector<SentRow>& appeared) {
  const std::string what = std::string(korekta ? "korekty " : "deklaracji ") + std::string(symbol);
  const auto unreadable = std::find_if(appeared.begin(), appeared.end(),
                                       [](const SentRow& r) { return r.status < 0; });
  if (unreadable != appeared.end())
    return "Nie udało się sprawdzić w rejestrze deklaracji, czy wcześniejsza wysyłka " + what +
           " za ten okres doczekała się odpowiedzi bramki.\nJeśli deklaracja została już "
           "złożona, wysłanie jej ponownie złoży ją po raz drugi.\nCzy mimo to kontynuować?";
  // The newest one whose answer is not in: a sending under way elsewhere, or
  // one whose answer was lost.
  const SentRow* open = nullptr;
  // With lost answers sent at 100 and 200 the one of 200 is chosen; at equal times the first one
  // found stays.
  for (const SentRow& r : appeared)
    if (r.status == kEdekAnswerLost && (!open || r.sent > open->sent)) open = &r;
  if (open) {
    const std::string when = FormatTime64(open->sent, false);
    return "Wcześniejsza wysyłka " + what + " za ten okres" + (when.empty() ? "" : " (" + when + ")") +
           " nie doczekała się odpowiedzi bramki: " + kEdekAnswerLostText +
           ".\nDeklaracja mogła już zostać złożona - wysłanie jej ponownie złoży ją po raz drugi."
           "\nCzy mimo to kontynuować?";
  }
  // This sentence needs another grammatical case of the noun than the two above, so it does not
  // use what.
  return "Złożono już " + std::string(korekta ? "korektę " : "deklarację ") + std::string(symbol) +
         " za ten okres.\nCzy mimo to kontynuować?";
}

// After Yes the ids are in known and appeared is empty, so the caller can repeat the same write.
// That write can still meet a conflict, but only over rows not yet asked about. After No both
// lists stay as they were.
bool ConfirmAppearedSending(std::string_view symbol, std::uint8_t korekta,
                            std::vector<SentRow>& appeared, std::vector<std::int32_t>& known) {
  if (MsgBox(AppearedSendingQuestion(symbol, korekta, appeared),
             MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON2) != IDYES)
    return false;
  for (const SentRow& r : appeared) known.push_back(r.id);
  appeared.clear();
  return true;
}

// Pass as skipped the row that is itself to be marked, so that it does not conflict with itself,
// or 0 for a new row. Whatever write did before returning false is rolled back.
SendingRowResult WriteSendingUnderLock(
    const EdekRegKey& key, const SentDocument& document, const std::vector<std::int32_t>& known,
    std::int32_t skipped, std::vector<SentRow>& appeared,
    const std::function<bool(DbRef& db, CdbRecordset& rs)>& write) {
  appeared.clear();
  SendingRowResult result = SendingRowResult::Written;
  try {
    // The return value is not used: false stands for both Conflict and Gone, so the lambda puts
    // the exact outcome in result.
    srow::UnderWriteLock(key, [&](DbRef& db) {
      CdbRecordset bySymbol = OpenRegisterTable(db, EdekRegisterTableName(), "symbol", true);
      for (const SentRow& r : srow::ScanSentRows(bySymbol, key.sub, document))
        if (r.id != skipped && !srow::Known(known, r.id)) appeared.push_back(r);
      bySymbol.Close();
      if (!appeared.empty()) {
        result = SendingRowResult::Conflict;
        return false;
      }
      CdbRecordset rs = OpenRegisterTable(db, EdekRegisterTableName(), "ID", false);
      if (!write(db, rs)) {
        result = SendingRowResult::Gone;
        return false;
      }
      return true;
    });
    return result;
  } catch (const CdbException& e) {
    ShowDaoError(e);
    return SendingRowResult::Failed;
  }
}

SendingRowResult RegisterEdekSending(const EdekRegKey& key, std::string_view symbol,
                                     std::string_view name, PackedDate firstDay,
                                     PackedDate lastDay, std::uint8_t korekta,
                                     std::uint8_t authKind, const EdekFillerData& filler,
                                     std::string_view document, const void* sideDocument,
                                     std::size_t sideLength, const std::vector<std::int32_t>& known,
                                     std::vector<SentRow>& appeared, std::int32_t& rowId) {
  // Packed before the transaction begins, so that other workstations do not wait on the lock for
  // it.
  const std::vector<std::uint8_t> packed = PackSideDocument(sideDocument, sideLength);
  // The type stays 0 and no same-document test is given: every filed or unsettled gateway row of
  // this symbol, period end and correction counts as the same document.
  SentDocument d;
  d.symbol = symbol;
  d.lastDay = lastDay;
  d.korekta = korekta;
  const std::int64_t now = std::time(nullptr);
  rowId = 0;
  const SendingRowResult result =
      WriteSendingUnderLock(key, d, known, 0, appeared, [&](DbRef& db, CdbRecordset& rs) {
        const EdekRowText row{.head = {.sub = key.sub,
                                       .symbol = symbol,
                                       .name = name,
                                       .firstDay = firstDay,
                                       .lastDay = lastDay,
                                       .korekta = korekta,
                                       .authKind = authKind,
                                       .status = kEdekAnswerLost,
                                       .timeSent = &now},
                              .filler = &filler,
                              .document = document,
                              .info = kEdekAnswerLostText};
        // Assigned before the commit, so a failing commit can leave an id whose row was rolled
        // back. The value holds only together with Written.
        rowId = AddEdekRow(db, rs, row, packed);
        return true;
      });
  // Told after the commit, when whoever reacts by reading the register can find the row.
  if (result == SendingRowResult::Written) NotifyRegisterRow(key, rowId);
  return result;
}

bool SettleEdekSending(const EdekRegKey& key, std::int32_t rowId, std::string_view symbol,
                       PackedDate lastDay, int status, std::string_view ref,
                       std::string_view info, std::string_view upo, const std::int64_t* timeSent) {
  // Declared outside the body so that the connection is still open when the transaction is
  // committed or rolled back.
  DbRef db;
  bool done = RunRegisterTransaction([&] {
    OpenRegisterDatabase(db, key.owner, key.id);
    db.GetDatabase()->LockForWriting();
    CdbRecordset bySymbol = OpenRegisterTable(db, EdekRegisterTableName(), "symbol", true);
    // Collected under the lock, before the answer is written. The sending's own row is left out by
    // id, whatever its status, so it cannot delete itself.
    const std::vector<std::int32_t> replaced =
        srow::UnfiledRowsOfPeriod(bySymbol, key.sub, symbol, lastDay, rowId);
    bySymbol.Close();
    CdbRecordset rs = OpenRegisterTable(db, EdekRegisterTableName(), "ID", false);
    rs.Seek("=", {Variant(rowId)});
    // 3021 is the DAO error "no current record". Throwing it makes a missing row a failure: the
    // transaction is rolled back, the user is told and no replaced row is deleted.
    if (rs.GetNoMatch()) throw CdbException(3021);
    rs.Edit();
    SetFieldShort(rs, "status", status);
    SetFieldString(rs, "ref", ref);
    rs.SetField("info", TextToVariantOrNull(info));
    rs.SetField("UPO", TextToVariantOrNull(upo));
    const std::int64_t now = std::time(nullptr);
    WriteFieldTime(rs, "time_chgd", &now);
    // Without a given time the row keeps the time of sending written when it was reserved.
    if (timeSent) WriteFieldTime(rs, "time_sent", timeSent);
    SetFieldLong(rs, "chgd_by", static_cast<std::int32_t>(GetCurrentUserId()));
    rs.Update();
    // Has to follow Update, because DeleteRowById moves this same recordset to other rows. In one
    // transaction with the answer, the old rows go only if the answer stays.
    for (const std::int32_t id : replaced) {
      srow::DeleteRowById(rs, id);
      srow::DeleteSideDocuments(db, id);
    }
  });
  if (done) NotifyRegisterRow(key, rowId);
  return done;
}

// A row already gone still counts as success, and its side documents are deleted all the same.
bool DropSendingRow(const EdekRegKey& key, std::int32_t rowId) {
  DbRef db;
  return RunRegisterTransaction([&] {
    OpenRegisterDatabase(db, key.owner, key.id);
    CdbRecordset rs = OpenRegisterTable(db, EdekRegisterTableName(), "ID", false);
    srow::DeleteRowById(rs, rowId);
    srow::DeleteSideDocuments(db, rowId);
  });
}

SendingRowResult MarkRowSending(const EdekRegKey& key, std::int32_t rowId,
                                const SentDocument& document,
                                const std::vector<std::int32_t>& known, std::string_view ref,
                                std::string_view info, std::vector<SentRow>& appeared) {
  return WriteSendingUnderLock(key, document, known, rowId, appeared,
                               [&](DbRef&, CdbRecordset& rs) {
                                 rs.Seek("=", {Variant(rowId)});
                                 if (rs.GetNoMatch()) return false;
                                 std::int16_t status = 0;
                                 ReadFieldAsShort(rs, "status", &status);
                                 // Read again under the lock. If two workstations mark the same
                                 // row, the first commits 24 to 3000; the second then reads 3000
                                 // here and gets Gone, so the document goes out once.
                                 if (status != kEdekSigned) return false;
                                 rs.Edit();
                                 SetFieldShort(rs, "status", kEdekAnswerLost);
                                 SetFieldString(rs, "ref", ref);
                                 rs.SetField("info", TextToVariantOrNull(info));
                                 const std::int64_t now = std::time(nullptr);
                                 WriteFieldTime(rs, "time_chgd", &now);
                                 WriteFieldTime(rs, "time_sent", &now);
                                 SetFieldLong(rs, "chgd_by",
                                              static_cast<std::int32_t>(GetCurrentUserId()));
                                 rs.Update();
                                 return true;
                               });
}

namespace srow {

// The current row signed again, as before it was marked.
void SignAgain(CdbRecordset& rs) {
  rs.Edit();
  SetFieldShort(rs, "status", kEdekSigned);
  SetFieldString(rs, "ref", "");
  rs.SetField("info", Variant());
  const std::int64_t none = 0;
  const std::int64_t now = std::time(nullptr);
  WriteFieldTime(rs, "time_sent", &none);
  WriteFieldTime(rs, "time_chgd", &now);
  rs.Update();
}

}  // namespace srow

// The status is not tested, so rowId must be a row the caller itself has marked. A row that no
// longer exists gives true, as there is nothing left to undo.
bool UnmarkRowSending(const EdekRegKey& key, std::int32_t rowId) {
  DbRef db;
  return RunRegisterTransaction([&] {
    OpenRegisterDatabase(db, key.owner, key.id);
    CdbRecordset rs = OpenRegisterTable(db, EdekRegisterTableName(), "ID", false);
    rs.Seek("=", {Variant(rowId)});
    if (rs.GetNoMatch()) return;
    srow::SignAgain(rs);
  });
}

namespace srow {

// A refusal whose row the register could not take, by the register's file.
struct Unsettled {
  // One list serves all registers, so each entry carries the database path, the gateway setting
  // and the sub key by which Retry finds its own.
  std::string database;
  bool test = false;
  std::string sub;
  std::int32_t rowId = 0;
  std::int64_t sent = 0;  // the row's time of sending: an id may come again
  // A marked row to be signed again (markedRef: the reference it was marked
  // with), else a refusal to write (ref empty: the row to go).
  bool signAgain = false;
  std::string markedRef;
  int status = 0;
  std::string ref, info;
};

// Guards the list below. It is held for list work only, not during database access, so a slow or
// locked register does not block other threads.
std::mutex& UnsettledMutex() {
  static std::mutex mutex;
  return mutex;
}

// Hold UnsettledMutex for as long as the returned reference is used. The list lives in memory and
// ends with the process; rows not written by then keep their status of 3000.
std::vector<Unsettled>& UnsettledSendings() {
  static std::vector<Unsettled> kept;
  return kept;
}

// Keep and Retry both take the path from here, so entries of the same register compare equal.
std::string DatabaseOf(const EdekRegKey& key) {
  return key.owner ? GetOwnerDatabasePath(key.id) : GetFirmDatabasePath(key.id);
}

// Writes one in a transaction of its own; false when the register refused
// (the row stays as it is). A row no longer as reserved is left alone.
bool WriteUnsettled(const EdekRegKey& key, const Unsettled& u) {
  try {
    UnderWriteLock(key, [&](DbRef& db) {
      CdbRecordset rs = OpenRegisterTable(db, EdekRegisterTableName(), "ID", false);
      rs.Seek("=", {Variant(u.rowId)});
      if (rs.GetNoMatch()) return true;
      std::int16_t status = 0;
      std::int64_t sent = 0;
      ReadFieldAsShort(rs, "status", &status);
      ReadFieldTime(rs, "time_sent", &sent);
      // All three must still match. If the row was sent again, say at 1500 after an entry kept for
      // 1000, the time differs and the newer sending is not overwritten by the old refusal. For a
      // refusal markedRef is empty, so a row that has since received a reference is left alone
      // too.
      if (status != kEdekAnswerLost || sent != u.sent || Text(rs, "ref") != u.markedRef)
        return true;
      if (u.signAgain) {
        SignAgain(rs);
        return true;
      }
      // No reference means nothing was filed, so the reserved row goes together with its side
      // documents. A refusal with a reference stays in the register with its status and
      // description.
      if (u.ref.empty()) {
        rs.Delete();
        DeleteSideDocuments(db, u.rowId);
        return true;
      }
      rs.Edit();
      SetFieldShort(rs, "status", u.status);
      SetFieldString(rs, "ref", u.ref);
      rs.SetField("info", TextToVariantOrNull(u.info));
      const std::int64_t now = std::time(nullptr);
      WriteFieldTime(rs, "time_chgd", &now);
      SetFieldLong(rs, "chgd_by", static_cast<std::int32_t>(GetCurrentUserId()));
      rs.Update();
      return true;
    });
    return true;
  } catch (const CdbException&) {
    return false;
  }
}

}  // namespace srow

namespace srow {

// Keeps u for the row, told by its time of sending too; false when the row
// cannot be read (nothing kept).
bool Keep(const EdekRegKey& key, std::int32_t rowId, Unsettled u) {
  try {
    DbRef db;
    OpenRegisterDatabase(db, key.owner, key.id);
    CdbRecordset rs = OpenRegisterTable(db, EdekRegisterTableName(), "ID", true);
    rs.Seek("=", {Variant(rowId)});
    if (rs.GetNoMatch()) return false;
    // Taken from the stored row and not from the caller, so that WriteUnsettled later compares two
    // values read from the same field.
    ReadFieldTime(rs, "time_sent", &u.sent);
  } catch (const CdbException&) {
    return false;
  }
  u.database = DatabaseOf(key);
  u.test = GetTestGateway();
  u.sub = key.sub;
  u.rowId = rowId;
  // Locked only now, after the register has been read.
  std::lock_guard<std::mutex> lock(UnsettledMutex());
  UnsettledSendings().push_back(std::move(u));
  return true;
}

}  // namespace srow

// markedRef stays empty, which fits rows written by RegisterEdekSending: they have no reference
// until the answer comes.
bool KeepUnsettledSending(const EdekRegKey& key, std::int32_t rowId, int status,
                          std::string_view ref, std::string_view info) {
  srow::Unsettled u;
  u.status = status;
  u.ref = ref;
  u.info = info;
  return srow::Keep(key, rowId, std::move(u));
}

// Only the flag and the reference are needed, since SignAgain sets the status and clears the rest
// itself.
bool KeepRowToSignAgain(const EdekRegKey& key, std::int32_t rowId, std::string_view markedRef) {
  srow::Unsettled u;
  u.signAgain = true;
  u.markedRef = markedRef;
  return srow::Keep(key, rowId, std::move(u));
}

namespace srow {

// Takes the matching entries out of the list first and writes them with the mutex free. Two
// threads retrying at once therefore cannot get the same entry.
void Retry(const EdekRegKey& key, bool everySub) {
  std::vector<Unsettled> mine;
  const std::string database = DatabaseOf(key);
  const bool test = GetTestGateway();
  {
    std::lock_guard<std::mutex> lock(UnsettledMutex());
    std::vector<Unsettled>& kept = UnsettledSendings();
    for (auto it = kept.begin(); it != kept.end();) {
      if (it->database == database && it->test == test && (everySub || it->sub == key.sub)) {
        mine.push_back(std::move(*it));
        // erase gives the iterator to the next entry, so only the other branch steps forward.
        it = kept.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (Unsettled& u : mine) {
    if (WriteUnsettled(key, u)) continue;
    std::lock_guard<std::mutex> lock(UnsettledMutex());
    // WriteUnsettled does not change the entry, so a failed one goes back whole, at the end of the
    // list, for the next retry.
    UnsettledSendings().push_back(std::move(u));
  }
}

}  // namespace srow

void RetryUnsettledSendings(const EdekRegKey& key) { srow::Retry(key, false); }

void RetryUnsettledSendingsOfDatabase(std::uint8_t owner, std::int32_t id) {
  // The sub key is not compared in this mode, and writing an entry uses only the key's owner and
  // id, so none has to be given.
  srow::Retry(EdekRegKey(owner, id, ""), true);
}
