/*
 * Names the rights and changes who holds them. A right is a class, an option and an object, held
 * by a user in UsrXRit or by a group in GrpXRit; the forUser flag picks the table and its holder
 * column, so the same code serves both. Changes to rights pass RequireAdministrator first and then
 * run with bound values on the main database. Database errors are told to the user here and reach
 * the caller only as a failed result.
 */
#include "shell/users/rights.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/app/apphelpers.h"
#include "base/msgbox/msgbox.h"
#include "database/fields/fieldhelpers.h"
#include "database/folder/stepframe.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "database/schema/schemabuild.h"
#include "platform/dao/dao.h"
#include "shell/app/appstate.h"

namespace {

namespace dao = platform::dao;

struct RightName {
  int rightClass;
  int option;
  const char* name;
};

// A name is found by class and option together, as option numbers repeat between classes: (2, 1)
// and (3, 1) are separate rights with the same text. The numbers have gaps, such as (1, 2) and (3,
// 7).
const RightName kRightNames[] = {
    {1, 1, "Edycja skali podatkowej"},
    {1, 3, "Edycja stawek przebiegu"},
    {1, 4, "Administrowanie planami kont"},
    {1, 5, "Edycja wspólnych kontrahentów"},
    {1, 6, "Edycja parametrów kadrowo-płacowych"},
    {1, 7, "Edycja kursów walut"},
    {2, 1, "Wprowadzanie danych"},
    {2, 2, "Sporządzanie deklaracji VAT-7"},
    {2, 3, "Analizy i zestawienia"},
    {2, 4, "Usunięcie danych firmy"},
    {2, 5, "Fakturowanie"},
    {2, 6, "Zamknięcie i otwarcie miesiąca"},
    {2, 7, "Ładowanie dokumentów do Witryny"},
    {2, 8, "Obsługa kadrowo-płacowa"},
    {2, 9, "Podpisywanie i składanie deklaracji"},
    {3, 1, "Wprowadzanie danych"},
    {3, 2, "Określanie źródeł przychodów"},
    {3, 3, "Wyliczanie podatku dochodowego"},
    {3, 4, "Usunięcie danych właściciela"},
    {3, 5, "Ładowanie dokumentów do Witryny"},
    {3, 6, "Rozliczanie ZUS"},
    {3, 9, "Podpisywanie i składanie deklaracji"},
};

// The tables of a right's holder.
const char* RightsTable(bool forUser) { return forUser ? "UsrXRit" : "GrpXRit"; }
const char* HolderField(bool forUser) { return forUser ? "USR_ID" : "GRP_ID"; }

// The tables whose IDs are the objects of classes 2 and 3.
const char* ObjectTable(int rightClass) {
  // Classes other than 2 and 3 have no table of objects; the null makes GrantRightForAllObjects
  // refuse them.
  return rightClass == 2 ? "Firma" : rightClass == 3 ? "Wsl" : nullptr;
}

// The class and option are bound as 16-bit values, while objects and holders are bound as 32-bit
// ones.
dao::Variant RightShort(int value) { return dao::Variant(static_cast<std::int16_t>(value)); }

// Runs one statement on the main database with bound values; a database error
// is told and gives false.
bool ExecuteRightStatement(const std::string& sql, const std::vector<dao::Variant>& values) {
  dao::CdbDatabase* db = GetMainDatabase();
  if (!db) return false;
  try {
    db->Execute(sql, dao::dbFailOnError, values);
    return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

bool ChangeRight(bool insert, bool forUser, int rightClass, int option, std::int32_t object,
                 std::int32_t holderId) {
  if (!RequireAdministrator()) return false;
  const std::string table = RightsTable(forUser);
  const std::string holder = HolderField(forUser);
  // Both statements take class, option, object and holder in the same order, so one list of values
  // serves either. Inserting (2, 5) on object 12 for group 3 binds 2, 5, 12, 3 into GrpXRit. Only
  // the fixed table and column names are joined into the text.
  const std::string sql =
      insert ? "INSERT INTO " + table + " (RIT_CLASS, RIT_OPTION, RIT_OBJECT, " + holder +
                   ") VALUES (?, ?, ?, ?)"
             : "DELETE FROM " + table +
                   " WHERE (RIT_CLASS = ?) AND (RIT_OPTION = ?) AND (RIT_OBJECT = ?) AND (" +
                   holder + " = ?)";
  return ExecuteRightStatement(sql, {RightShort(rightClass), RightShort(option),
                                     dao::Variant(object), dao::Variant(holderId)});
}

std::string DeleteForAllSql(bool forUser) {
  return std::string("DELETE FROM ") + RightsTable(forUser) +
         " WHERE (RIT_CLASS = ?) AND (RIT_OPTION = ?) AND (" + HolderField(forUser) + " = ?)";
}

std::int32_t LongField(dao::CdbRecordset& rs, const char* name) {
  std::int32_t value = 0;
  ReadFieldAsLong(rs, name, &value);
  return value;
}

// The sorted IDs of a table; false when it cannot be read (told).
bool ReadIds(dao::CdbDatabase& db, const char* table, std::vector<std::int32_t>& ids) {
  try {
    dao::CdbRecordset rs = db.OpenRecordset(table, dao::dbOpenTable, dao::dbReadOnly);
    rs.SetIndex("ID");
    for (; !rs.GetEOF(); rs.MoveNext()) ids.push_back(LongField(rs, "ID"));
    // PurgeClass looks the IDs up with a binary search, which needs ascending order.
    std::sort(ids.begin(), ids.end());
    return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

// Deletes the rights of one class whose object is not among ids. The recordset must already use an
// index led by RIT_CLASS, and ids must be sorted. With ids 1 and 4, rows for objects 1, 2 and 4
// lose only the one for 2; an empty list removes every row of the class.
void PurgeClass(dao::CdbRecordset& rs, std::int16_t rightClass,
                const std::vector<std::int32_t>& ids) {
  // Finds the first row of this class or a later one; the loop ends at the first row of another
  // class.
  rs.Seek(">=", {dao::Variant(rightClass)});
  if (rs.GetNoMatch()) return;
  while (!rs.GetEOF() && LongField(rs, "RIT_CLASS") == rightClass) {
    if (!std::binary_search(ids.begin(), ids.end(), LongField(rs, "RIT_OBJECT"))) rs.Delete();
    // Needed after a deletion too: in DAO the deleted record stays current until the recordset
    // moves.
    rs.MoveNext();
  }
}

}  // namespace

std::string GetRightName(int rightClass, int option) {
  for (const RightName& r : kRightNames)
    if (r.rightClass == rightClass && r.option == option) return r.name;
  // An unknown pair gives an empty string.
  return {};
}

// The highest option number of the class, not how many rights have names: class 1 gives 7 though
// it names six, because option 2 has no entry.
int GetRightOptionCount(int rightClass) {
  switch (rightClass) {
    case 1:
      return 7;
    case 2:
    case 3:
      return 9;
    default:
      return 0;
  }
}

bool RequireAdministrator() {
  // Passes when logins are off or when the current user's id is 0; otherwise the refusal is told
  // here, so callers just return.
  if (!IsLoginSecurityOn() || GetCurrentUser()->userId == 0) return true;
  MsgBoxId(11104, MB_OK | MB_ICONEXCLAMATION);
  return false;
}

void PurgeOrphanRights() {
  if (!RequireAdministrator()) return;
  dao::CdbDatabase* db = GetMainDatabase();
  if (!db) return;
  std::vector<std::int32_t> firms, owners;
  // The result matters as much as the list: a table that could not be read leaves an empty or
  // partial list, and purging by it would delete rights to objects that still exist. Such a class
  // is skipped below.
  const bool haveFirms = ReadIds(*db, "Firma", firms);
  const bool haveOwners = ReadIds(*db, "Wsl", owners);
  for (const char* table : {"UsrXRit", "GrpXRit"}) {
    // Each table has its own try, so an error in the users' rights does not keep the groups'
    // rights from being purged.
    try {
      // Opened without dbReadOnly because PurgeClass deletes through it.
      dao::CdbRecordset rs = db->OpenRecordset(table, dao::dbOpenTable);
      rs.SetIndex("PrimaryKey");
      if (haveFirms) PurgeClass(rs, 2, firms);
      if (haveOwners) PurgeClass(rs, 3, owners);
    } catch (const dao::CdbException& e) {
      ShowDaoError(e);
    }
  }
}

bool EnsureRightsQuery() {
  dao::CdbDatabase* db = GetMainDatabase();
  if (!db) return false;
  try {
    schema::CreateMissingQueries(*db, schema::MainSchema());
    return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

bool InsertUserRight(int rightClass, int option, std::int32_t object, std::int32_t userId) {
  return ChangeRight(true, true, rightClass, option, object, userId);
}

bool DeleteUserRight(int rightClass, int option, std::int32_t object, std::int32_t userId) {
  return ChangeRight(false, true, rightClass, option, object, userId);
}

bool InsertGroupRight(int rightClass, int option, std::int32_t object, std::int32_t groupId) {
  return ChangeRight(true, false, rightClass, option, object, groupId);
}

bool DeleteGroupRight(int rightClass, int option, std::int32_t object, std::int32_t groupId) {
  return ChangeRight(false, false, rightClass, option, object, groupId);
}

int FlipUserRight(bool granted, int rightClass, int option, std::int32_t object,
                  std::int32_t userId) {
  // granted is the state before the flip: a right now held is deleted, one not held is inserted.
  ChangeRight(!granted, true, rightClass, option, object, userId);
  return 1;
}

int FlipGroupRight(bool granted, int rightClass, int option, std::int32_t object,
                   std::int32_t groupId) {
  ChangeRight(!granted, false, rightClass, option, object, groupId);
  return 1;
}

bool DeleteRightForAllObjects(bool forUser, std::int32_t holderId, int rightClass, int option) {
  if (!RequireAdministrator()) return false;
  return ExecuteRightStatement(
      DeleteForAllSql(forUser),
      {RightShort(rightClass), RightShort(option), dao::Variant(holderId)});
}

bool GrantRightForAllObjects(bool forUser, std::int32_t holderId, int rightClass, int option) {
  if (!RequireAdministrator()) return false;
  const char* objects = ObjectTable(rightClass);
  dao::CdbDatabase* db = GetMainDatabase();
  if (!objects || !db) return false;
  // The database makes one row for each ID of the object table, with class, option and holder
  // repeated from the bound values.
  const std::string insert = std::string("INSERT INTO ") + RightsTable(forUser) +
                             " (RIT_CLASS, RIT_OPTION, RIT_OBJECT, " + HolderField(forUser) +
                             ") SELECT ?, ?, ID, ? FROM " + objects;
  // The delete and the insert both have their placeholders in the order class, option, holder, so
  // they share these values; a change of order in one must be made in the other.
  const std::vector<dao::Variant> values{RightShort(rightClass), RightShort(option),
                                         dao::Variant(holderId)};
  try {
    // The rights already held are deleted first so that the insert does not meet them as
    // duplicates. With firms 1, 2 and 3 and a right held on 2, that row goes and three are
    // inserted. One transaction keeps the two steps together, so a failed insert is not left with
    // the deletion alone.
    InTransaction(GetDbEngine(), [&] {
      db->Execute(DeleteForAllSql(forUser), dao::dbFailOnError, values);
      db->Execute(insert, dao::dbFailOnError, values);
    });
    return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

// Ends the user's membership in every group that grants this right on this object, so he also
// loses whatever else came only through those groups. A right held directly in UsrXRit is
// untouched. If groups 2 and 7 grant it and he belongs to 2 and 4, only his membership in 2 is
// deleted.
bool RemoveUserFromGroupsGranting(std::int32_t userId, int rightClass, int option,
                                  std::int32_t object) {
  if (!RequireAdministrator()) return false;
  return ExecuteRightStatement(
      "DELETE FROM UsrXGrp WHERE (USR_ID = ?) AND (GRP_ID IN (SELECT GrpXRit.GRP_ID FROM GrpXRit "
      "WHERE (GrpXRit.RIT_CLASS = ?) AND (GrpXRit.RIT_OPTION = ?) AND (GrpXRit.RIT_OBJECT = ?)))",
      {dao::Variant(userId), RightShort(rightClass), RightShort(option), dao::Variant(object)});
}
