/*
 * Puts rows straight into the registers and main tables, past the program's saving rules and
 * questions, and reads register rows back. InsertRow and StoredRow find the register by the same
 * owner flag and id, so a test must pass both calls the same pair, and the row id from the first
 * is the key for the second. The functions that return an id share one pattern: add a record, fill
 * it, update, step to the record just written, and read its number. Firms and owners go into the
 * main database, employees into their firm's own.
 */
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "database/fields/fieldhelpers.h"
#include "database/pool/dbpool.h"
#include "edeclarations/register/edekregister.h"
#include "edeclarations/register/registerrow.h"
#include "platform/dao/dao.h"

// A register row as the tests write it straight into a firm's or owner's
// register.
struct RowSpec {
  std::string sub;
  std::string symbol = "VAT-7";
  std::string name = "VAT-7(20)";
  PackedDate from = MakePackedDate(2024, 3, 1);
  PackedDate thru = MakePackedDate(2024, 3, 31);
  int type = 0;
  int korekta = 0;
  // The default row is a declaration ready to be signed, so a test need only set what differs.
  int status = 16;
  int auth = 0;
  bool complete = true;
  std::string doc =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Deklaracja "
      "xmlns=\"http://crd.gov.pl/wzor/2019/11/08/8836/\"><Pole>1</Pole></Deklaracja>";
  std::string ref;
  std::string upo;
  std::string info;
  std::string note;
  // Zero is written as it stands, unlike a zero timeChanged, which InsertRow replaces.
  std::int64_t timeSent = 0;
  std::int64_t timeChanged = 0;
  std::vector<std::uint8_t> k, iv;
};

// Writes the row; its id.
inline std::int32_t InsertRow(bool owner, std::int32_t id, const RowSpec& r) {
  DbRef db;
  OpenRegisterDatabase(db, owner, id);
  auto rs = db.GetDatabase()->OpenRecordset(EdekRegisterTableName(), platform::dao::dbOpenTable);
  rs.AddNew();
  SetFieldString(rs, "sub", r.sub);
  SetFieldString(rs, "symbol", r.symbol);
  SetFieldString(rs, "name", r.name);
  SetFieldLong(rs, "from_date", static_cast<std::int32_t>(r.from));
  SetFieldLong(rs, "thru_date", static_cast<std::int32_t>(r.thru));
  // The int members are narrowed to the column's width: type, korekta and auth must lie within 0
  // to 255 and status within 16 signed bits, or another value is stored.
  SetFieldByte(rs, "type", static_cast<std::uint8_t>(r.type));
  SetFieldByte(rs, "korekta", static_cast<std::uint8_t>(r.korekta));
  SetFieldShort(rs, "status", static_cast<std::int16_t>(r.status));
  SetFieldByte(rs, "auth", static_cast<std::uint8_t>(r.auth));
  WriteFieldBool(rs, "complete", r.complete);
  SetFieldString(rs, "doc", r.doc);
  SetFieldString(rs, "ref", r.ref);
  // An empty text is stored as NULL in these three columns.
  rs.SetField("UPO", TextToVariantOrNull(r.upo));
  rs.SetField("info", TextToVariantOrNull(r.info));
  rs.SetField("note", TextToVariantOrNull(r.note));
  // Without a given time the row counts as changed an hour ago. It is then new to a user whose
  // WriteLastSeen time is older than that, and not to one who looked later.
  const std::int64_t changed = r.timeChanged ? r.timeChanged : std::time(nullptr) - 3600;
  WriteFieldTime(rs, "time_chgd", &changed);
  WriteFieldTime(rs, "time_sent", &r.timeSent);
  // An empty vector leaves the column unset, so a row without key material differs from one with
  // an empty value.
  if (!r.k.empty()) rs.SetField("k", platform::dao::Variant::Binary(r.k.data(), r.k.size()));
  if (!r.iv.empty()) rs.SetField("iv", platform::dao::Variant::Binary(r.iv.data(), r.iv.size()));
  rs.Update();
  // After Update a DAO recordset does not stand on the record it added. Without this step the id
  // read next would not be the new row's.
  rs.SetBookmark(rs.GetLastModified());
  std::int32_t rowId = 0;
  ReadFieldAsLong(rs, "id", &rowId);
  return rowId;
}

// Marks a firm's register as seen by user 0 at the given time (rows changed
// since then are new to them).
inline void WriteLastSeen(std::int32_t firm, std::int64_t seen) {
  // Adds a record each time without looking for an earlier one, so it is meant to be called once
  // for a firm.
  DbRef db;
  OpenFirmDatabase(db, firm);
  auto rs = db.GetDatabase()->OpenRecordset("edeklari", platform::dao::dbOpenTable);
  rs.AddNew();
  SetFieldLong(rs, "user_id", 0);
  SetFieldString(rs, "sub", "");
  WriteFieldTime(rs, "last_seen", &seen);
  rs.Update();
}

// The row as it is stored now (id 0 when it is gone).
inline EdekRegisterRow StoredRow(bool owner, std::int32_t id, std::int32_t rowId) {
  DbRef db;
  OpenRegisterDatabase(db, owner, id);
  auto rs = db.GetDatabase()->OpenRecordset(EdekRegisterTableName(), platform::dao::dbOpenTable);
  // Seek works on a table recordset's current index, so the index has to be chosen first.
  rs.SetIndex("id");
  rs.Seek("=", {platform::dao::Variant(rowId)});
  EdekRegisterRow row;
  // With no match the row keeps its initial values, which is how a caller sees a deleted row as id
  // 0.
  if (!rs.GetNoMatch()) ReadRegisterRow(rs, row);
  return row;
}

// Adds a firm to the main database (and makes its database); its id.
inline std::int32_t AddFirm(const std::string& shortName, const std::string& nip = "") {
  auto rs = GetMainDatabase()->OpenRecordset("Firma", platform::dao::dbOpenTable);
  rs.AddNew();
  SetFieldString(rs, "NAZWA_SKROC", shortName);
  // Without a NIP the column is left unset, not filled with an empty text.
  if (!nip.empty()) SetFieldString(rs, "NIP", nip);
  rs.Update();
  rs.SetBookmark(rs.GetLastModified());
  std::int32_t id = 0;
  ReadFieldAsLong(rs, "ID", &id);
  return id;
}

// Adds a person to the main database; the id returned is the one to use where a call is told that
// it deals with an owner.
inline std::int32_t AddOwner(const std::string& surname, const std::string& firstName) {
  auto rs = GetMainDatabase()->OpenRecordset("Wsl", platform::dao::dbOpenTable);
  rs.AddNew();
  SetFieldString(rs, "NAZWISKO", surname);
  SetFieldString(rs, "IMIE1", firstName);
  rs.Update();
  rs.SetBookmark(rs.GetLastModified());
  std::int32_t id = 0;
  ReadFieldAsLong(rs, "ID", &id);
  return id;
}

// An employee of the firm; his id.
inline std::int32_t AddEmployee(std::int32_t firmId, const std::string& surname,
                                const std::string& firstName) {
  // The record goes into the firm's own database, so the id identifies the employee only together
  // with the firm.
  DbRef db;
  OpenFirmDatabase(db, firmId);
  auto rs = db.GetDatabase()->OpenRecordset("ee", platform::dao::dbOpenTable);
  rs.AddNew();
  SetFieldString(rs, "nazwisko", surname);
  SetFieldString(rs, "imie1", firstName);
  rs.Update();
  rs.SetBookmark(rs.GetLastModified());
  std::int32_t id = 0;
  ReadFieldAsLong(rs, "id", &id);
  return id;
}
