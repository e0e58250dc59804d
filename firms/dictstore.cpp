/*
 * Lists, saves and deletes tax offices, account sets and the accounts of a set, and assigns a set
 * to a firm. Apart from that assignment, which goes through FirmRecord, the work runs as a lambda
 * inside OnMainDatabase, which supplies the database and is the one place where a database
 * exception is shown and becomes false. Offices and sets share SaveById, as both are keyed by ID;
 * accounts are keyed by set and number and have their own save.
 */
#include "firms/dictstore.h"

#include "base/msgbox/msgbox.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "firms/firmrecord.h"

namespace dao = platform::dao;

namespace {

// Runs work on the main database; a database error is shown and gives false.
template <class Work>
bool OnMainDatabase(Work work) {
  dao::CdbDatabase* db = GetMainDatabase();
  if (!db) return false;
  try {
    // The result of work passes through unchanged, so work can also refuse with false after
    // telling the user itself.
    return work(*db);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

// Adds (id 0) or edits the row of its ID through the table's index on ID;
// the new ID is read back. False when the row to edit is gone.
template <class Write>
bool SaveById(dao::CdbDatabase& db, const char* table, const char* index, std::int32_t& id,
              Write write) {
  // SetIndex and Seek work only on a table-type recordset, so a query can't be opened here
  // instead.
  dao::CdbRecordset rs = db.OpenRecordset(table, dao::dbOpenTable);
  rs.SetIndex(index);
  if (id == 0) {
    rs.AddNew();
  } else {
    rs.Seek("=", {dao::Variant(id)});
    // Unlike an account, a row that has vanished is not added again; nothing is written and
    // nothing is shown here.
    if (rs.GetNoMatch()) return false;
    rs.Edit();
  }
  write(rs);
  rs.Update();
  // id is still 0 only for an added row; an edited one keeps the ID it was found by.
  if (id == 0) {
    rs.SetBookmark(rs.GetLastModified());
    ReadFieldAsLong(rs, "ID", &id);
  }
  return true;
}

}  // namespace

bool SaveTaxOffice(TaxOfficeRecord& office) {
  return OnMainDatabase([&](dao::CdbDatabase& db) {
    return SaveById(db, "US", "Index1", office.id,
                    [&](dao::CdbRecordset& rs) { WriteTaxOfficeRecord(office, rs); });
  });
}

bool DeleteTaxOffice(std::int32_t id) {
  return OnMainDatabase([&](dao::CdbDatabase& db) {
    db.Execute("DELETE FROM US WHERE ID = ?", dao::dbFailOnError, {dao::Variant(id)});
    return true;
  });
}

bool ListAccountSets(std::vector<AccountSet>& sets) {
  sets.clear();
  return OnMainDatabase([&](dao::CdbDatabase& db) {
    // ID as the second sort key gives sets of the same name a fixed order.
    dao::CdbRecordset rs =
        db.OpenRecordset("SELECT ID, nazwa FROM KontHdr ORDER BY nazwa, ID", dao::dbOpenSnapshot);
    for (; !rs.GetEOF(); rs.MoveNext()) {
      AccountSet s;
      ReadFieldAsLong(rs, "ID", &s.id);
      ReadFieldString(rs, "nazwa", &s.name);
      sets.push_back(s);
    }
    return true;
  });
}

bool SaveAccountSet(AccountSet& set) {
  return OnMainDatabase([&](dao::CdbDatabase& db) {
    return SaveById(db, "KontHdr", "PrimaryKey", set.id, [&](dao::CdbRecordset& rs) {
      rs.SetField("nazwa", TextToVariantOrNull(set.name));
    });
  });
}

bool DeleteAccountSet(std::int32_t id) {
  dao::CdbWorkspace workspace = GetDbEngine().DefaultWorkspace();
  return OnMainDatabase([&](dao::CdbDatabase& db) {
    dao::CdbRecordset users = db.OpenRecordset("SELECT NAZWA_SKROC FROM Firma WHERE KontHdr_ID = ?",
                                               dao::dbOpenSnapshot, 0, {dao::Variant(id)});
    // One row is enough to refuse, so the message names the first firm found even if several use
    // the set.
    if (!users.GetEOF()) {
      std::string name;
      ReadFieldString(users, "NAZWA_SKROC", &name);
      MsgBox("Nie można usunąć tego zestawu kont.\nUżywa go firma " + name + ".",
             MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
    // The transaction starts after the check, so a refusal has nothing to roll back.
    workspace.BeginTrans();
    try {
      db.Execute("DELETE FROM KontLin WHERE hdr_ID = ?", dao::dbFailOnError, {dao::Variant(id)});
      db.Execute("DELETE FROM KontHdr WHERE ID = ?", dao::dbFailOnError, {dao::Variant(id)});
      workspace.CommitTrans();
    } catch (...) {
      // The error is thrown on after the rollback so that OnMainDatabase can show it; swallowing
      // it here would report success.
      workspace.Rollback();
      throw;
    }
    return true;
  });
}

bool ListAccounts(std::int32_t setId, std::vector<AcctEntry>& accounts, int group) {
  accounts.clear();
  return OnMainDatabase([&](dao::CdbDatabase& db) {
    dao::CdbRecordset rs = db.OpenRecordset("KontLin", dao::dbOpenTable, dao::dbReadOnly);
    rs.SetIndex("PrimaryKey");
    // Only the first part of the key is given, so the seek lands on the first account of the set.
    // If set 3 has no accounts, it may land on one of set 4, and the check of hdr_ID in the loop
    // ends the list at once.
    rs.Seek(">=", {dao::Variant(setId)});
    for (; !rs.GetNoMatch() && !rs.GetEOF(); rs.MoveNext()) {
      AcctEntry e;
      ReadFieldAsLong(rs, "hdr_ID", &e.setId);
      if (e.setId != setId) break;
      ReadFieldString(rs, "numer", &e.number);
      ReadFieldString(rs, "nazwa", &e.name);
      ReadFieldString(rs, "komentarz", &e.comment);
      ReadFieldAsShort(rs, "rodzaj", &e.kind);
      ReadFieldByte(rs, "TaxID", &e.taxId);
      if (group == 0 || e.kind == group) accounts.push_back(e);
    }
    return true;
  });
}

bool SaveAccount(const AcctEntry& account, const std::string& oldNumber) {
  return OnMainDatabase([&](dao::CdbDatabase& db) {
    dao::CdbRecordset rs = db.OpenRecordset("KontLin", dao::dbOpenTable);
    rs.SetIndex("PrimaryKey");
    // The check is for a new or changed number only; with the number kept, the seek would find the
    // account's own row and refuse it. Changing 100 to 201 is refused when the set already holds
    // 201.
    if (account.number != oldNumber) {
      rs.Seek("=", {dao::Variant(account.setId), dao::Variant(account.number)});
      if (!rs.GetNoMatch()) {
        MsgBox("Konto " + account.number + " już jest w tym zestawie.", MB_OK | MB_ICONEXCLAMATION);
        return false;
      }
    }
    if (oldNumber.empty()) {
      rs.AddNew();
    } else {
      rs.Seek("=", {dao::Variant(account.setId), dao::Variant(oldNumber)});
      // The edited row may have been deleted meanwhile; the account is then stored as a new row.
      if (rs.GetNoMatch()) {
        rs.AddNew();
      } else {
        rs.Edit();
      }
    }
    // The key columns are written for an edit too, which is how an account gets its new number in
    // the same row.
    SetFieldLong(rs, "hdr_ID", account.setId);
    rs.SetField("numer", TextToVariantOrNull(account.number));
    SetFieldShort(rs, "rodzaj", account.kind);
    rs.SetField("nazwa", TextToVariantOrNull(account.name));
    rs.SetField("komentarz", TextToVariantOrNull(account.comment));
    SetFieldByte(rs, "TaxID", account.taxId);
    rs.Update();
    return true;
  });
}

bool DeleteAccount(std::int32_t setId, const std::string& number) {
  return OnMainDatabase([&](dao::CdbDatabase& db) {
    db.Execute("DELETE FROM KontLin WHERE hdr_ID = ? AND numer = ?", dao::dbFailOnError,
               {dao::Variant(setId), dao::Variant(number)});
    return true;
  });
}

bool AssignFirmAccountSet(std::int32_t firmId, std::int32_t setId) {
  FirmRecord firm;
  if (!firm.Load(firmId)) return false;
  // The firm already has this set, so neither its row nor its block is rewritten.
  if (firm.AccountSetId() == setId) return true;
  firm.SetAccountSetId(setId);
  return firm.Save();
}
