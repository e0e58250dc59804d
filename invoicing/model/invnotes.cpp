/*
 * Keeps the reusable invoice texts of table InvNotes and shapes text for storing and for the edit
 * control. Single rows are reached by Seek on index "note" with category, optional flag and text
 * as the key, so a caller must know a row's flag or try both. Adding and editing first look for a
 * duplicate, then write in one engine transaction, while deleting is a single step outside one.
 * Database errors are shown here, and the caller sees just the return value.
 */
#include "invoicing/model/invnotes.h"

#include <functional>
#include <optional>

#include "base/msgbox/msgbox.h"
#include "base/text/compose.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"

namespace dao = platform::dao;

namespace {

std::string WithoutCr(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != '\r') out += c;
  return out;
}

// Seek needs a table-type recordset with a current index, so both are set here for each caller.
dao::CdbRecordset OpenNotes(dao::CdbDatabase& db) {
  dao::CdbRecordset rs = db.OpenRecordset("InvNotes", dao::dbOpenTable);
  rs.SetIndex("note");
  return rs;
}

// Whether the category holds the text; a database error is shown and gives
// nullopt, which stops the add or the change (it cannot be told that the
// text is new).
std::optional<bool> NoteExists(dao::CdbDatabase& db, std::string_view category, std::string_view text) {
  try {
    dao::CdbRecordset rs = OpenNotes(db);
    // The flag stands between category and text in the key, so it takes one seek per flag value to
    // find the text both as an optional one and as a default.
    for (bool optional : {true, false}) {
      rs.Seek("=", {dao::Variant(category), dao::Variant(optional), dao::Variant(text)});
      if (!rs.GetNoMatch()) return true;
    }
    return false;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return std::nullopt;
  }
}

// Every default of the category becomes optional.
void ClearDefaults(dao::CdbDatabase& db, std::string_view category) {
  db.Execute("UPDATE InvNotes SET optional = -1 WHERE cat = ? AND optional = 0", dao::dbFailOnError,
             {dao::Variant(category)});
}

// Runs write in one transaction of the engine; a database failure rolls it
// back and is shown. True when all was written.
bool WriteInTransaction(const std::function<void()>& write) {
  dao::CdbDBEngine& engine = GetDbEngine();
  // Stays false when BeginTrans itself fails, so that no Rollback runs without an open
  // transaction.
  bool begun = false;
  try {
    engine.BeginTrans();
    begun = true;
    write();
    engine.CommitTrans();
    return true;
  } catch (const dao::CdbException& e) {
    if (begun) engine.Rollback();
    ShowDaoError(e);
    return false;
  }
}

}  // namespace

std::string DefaultInvoiceNote(dao::CdbDatabase& db, std::string_view category) {
  try {
    dao::CdbRecordset rs = OpenNotes(db);
    // DAO holds True as -1 and False as 0, so optional rows sort before defaults and this lands on
    // the first default. If "a" has none, it can land on a row of "c", hence the check of cat
    // below.
    rs.Seek(">=", {dao::Variant(category), dao::Variant(false)});
    if (rs.GetNoMatch()) return {};
    std::string cat, text;
    std::uint8_t optional = 1;
    ReadFieldString(rs, "cat", &cat);
    ReadFieldBool(rs, "optional", &optional);
    if (cat != category || optional) return {};
    ReadFieldString(rs, "note1", &text);
    return text;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return {};
  }
}

std::string DefaultInvoiceNotes(dao::CdbDatabase& db, std::string_view category) {
  std::string out;
  try {
    dao::CdbRecordset rs =
        db.OpenRecordset("SELECT note1 FROM InvNotes WHERE cat = ? AND optional = 0 ORDER BY note1",
                         dao::dbOpenSnapshot, 0, {dao::Variant(category)});
    for (; !rs.GetEOF(); rs.MoveNext()) {
      std::string text;
      ReadFieldString(rs, "note1", &text);
      if (!out.empty()) out += '\n';
      out += text;
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
  return out;
}

std::string NormalizeNoteText(std::string_view category, std::string_view text, std::string* message) {
  std::string out;
  if (IsLegalBasisCategory(category)) {
    out = NormalizeSpaces(text);
    if (out.empty() && message) *message = "Podstawa prawna nie może być pusta";
  } else {
    out = WithoutCr(text);
    if (out.empty() && message) *message = "Uwaga nie może być pusta";
  }
  return out;
}

bool AddInvoiceNote(dao::CdbDatabase& db, std::string_view category, std::string_view text, bool isDefault) {
  const std::optional<bool> exists = NoteExists(db, category, text);
  if (!exists) return false;
  if (*exists) {
    MsgBox("Nie można dopisać tego tekstu, bo jest już taki w słowniku", MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  return WriteInTransaction([&] {
    // Runs before the new row exists, which would otherwise be made optional with the rest.
    // Categories other than "zw" may keep several defaults.
    if (IsLegalBasisCategory(category) && isDefault) ClearDefaults(db, category);
    dao::CdbRecordset rs = OpenNotes(db);
    rs.AddNew();
    SetFieldString(rs, "cat", category);
    WriteFieldBool(rs, "optional", !isDefault);
    SetFieldString(rs, "note1", text);
    rs.Update();
  });
}

bool EditInvoiceNote(dao::CdbDatabase& db, std::string_view category, std::string_view oldText, bool oldDefault,
                     std::string_view newText, bool newDefault) {
  // An unchanged text would find its own row and be refused as a duplicate.
  if (newText != oldText) {
    const std::optional<bool> exists = NoteExists(db, category, newText);
    if (!exists) return false;
    if (*exists) {
      MsgBox("Nie można zapisać zmiany, bo jest już w słowniku taki tekst", MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
  }
  return WriteInTransaction([&] {
    if (IsLegalBasisCategory(category) && newDefault && !oldDefault) ClearDefaults(db, category);
    dao::CdbRecordset rs = OpenNotes(db);
    // The row is found again: making the others optional may have moved it.
    rs.Seek("=", {dao::Variant(category), dao::Variant(!oldDefault), dao::Variant(oldText)});
    // With oldDefault set, the first seek looked among the defaults; this one still finds the row
    // if it has become optional in the meantime.
    if (rs.GetNoMatch())
      rs.Seek("=", {dao::Variant(category), dao::Variant(true), dao::Variant(oldText)});
    // Thrown inside the transaction, so the rollback also restores the defaults cleared above.
    if (rs.GetNoMatch()) dao::ThrowDaoError(dao::err::kRecordDeleted);
    rs.Edit();
    WriteFieldBool(rs, "optional", !newDefault);
    SetFieldString(rs, "note1", newText);
    rs.Update();
  });
}

bool DeleteInvoiceNote(dao::CdbDatabase& db, std::string_view category, std::string_view text, bool isDefault) {
  try {
    dao::CdbRecordset rs = OpenNotes(db);
    rs.Seek("=", {dao::Variant(category), dao::Variant(!isDefault), dao::Variant(text)});
    // A row that is already gone gives false without a message.
    if (rs.GetNoMatch()) return false;
    rs.Delete();
    return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

// CR is dropped first so that each line break gets just one: "a\r\nb" with "c" added gives
// "a\r\nb\r\nc". The added text must have bare LF, as NormalizeNoteText leaves notes, since its
// CRs are not dropped.
std::string AppendNoteText(std::string_view editText, std::string_view added) {
  std::string text = WithoutCr(editText);
  if (!text.empty()) text += '\n';
  text += added;
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}
