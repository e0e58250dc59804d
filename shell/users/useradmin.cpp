#include "shell/users/useradmin.h"

#include <algorithm>

#include "base/app/appcontext.h"
#include "base/app/desktop.h"
#include "base/files/filefolders.h"
#include "base/msgbox/msgbox.h"
#include "database/fields/fieldhelpers.h"
#include "database/folder/stepframe.h"
#include "database/folder/supervisor.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "platform/dao/dao.h"
#include "platform/win/codepage.h"
#include "platform/win/collate.h"
#include "platform/win/folders.h"
#include "platform/win/utf8.h"
#include "shell/app/appstate.h"
#include "shell/users/currentuser.h"
#include "shell/users/loginsecurity.h"
#include "shell/users/rights.h"

namespace {

namespace dao = platform::dao;

constexpr const char* kEmptyField = "To pole nie może być puste";
constexpr const char* kNoSuchUser = "Nie ma takiego użytkownika";
constexpr const char* kPasswordNotStored = "Nie udało się zapisać hasła.";

std::int32_t LongOf(dao::CdbRecordset& rs, const char* name) {
  std::int32_t value = 0;
  ReadFieldAsLong(rs, name, &value);
  return value;
}

std::string TextOf(dao::CdbRecordset& rs, const char* name) {
  std::string value;
  ReadFieldString(rs, name, &value);
  return value;
}

std::string CutChars(std::string_view text, std::size_t chars) {
  return std::string(platform::win::Utf8Prefix(text, chars));
}

// Names in capitals, within their length.
std::string StoredName(std::string_view name) {
  return CutChars(platform::win::ToUpperPl(name), kMaxUserNameLength);
}

// The lists order names by the bytes of their Windows-1250 form.
void SortByName(std::vector<UGItem>& items) {
  using platform::win::CodePage;
  std::stable_sort(items.begin(), items.end(), [](const UGItem& a, const UGItem& b) {
    return platform::win::FromUtf8(a.name, CodePage::Windows1250) <
           platform::win::FromUtf8(b.name, CodePage::Windows1250);
  });
}

bool ReadItems(const char* table, bool withFlag, std::vector<UGItem>& out) {
  out.clear();
  if (!RequireAdministrator()) return false;
  dao::CdbDatabase* db = GetMainDatabase();
  if (!db) return false;
  try {
    dao::CdbRecordset rs = db->OpenRecordset(table, dao::dbOpenTable, dao::dbReadOnly);
    rs.SetIndex("PrimaryKey");
    for (; !rs.GetEOF(); rs.MoveNext())
      out.push_back({LongOf(rs, "ID"), TextOf(rs, "NAME"), TextOf(rs, "DESCR"),
                     withFlag ? LongOf(rs, "SARNET") : 0});
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    SortByName(out);
    return false;
  }
  SortByName(out);
  return true;
}

// Adds (ID 0) or updates a row of Usr or Grp.
SaveResult SaveItem(const char* table, bool isUser, UGItem& item) {
  if (!RequireAdministrator()) return SaveResult::Failed;
  const std::string refusal = isUser ? CheckUserName(item.name) : CheckGroupName(item.name);
  if (!refusal.empty()) {
    MsgBox(refusal);
    return SaveResult::Invalid;
  }
  dao::CdbDatabase* db = GetMainDatabase();
  if (!db) return SaveResult::Failed;
  try {
    dao::CdbRecordset rs = db->OpenRecordset(table, dao::dbOpenTable);
    rs.SetIndex("PrimaryKey");
    if (item.id == 0) {
      rs.AddNew();
    } else {
      rs.Seek("=", {dao::Variant(item.id)});
      if (rs.GetNoMatch()) dao::ThrowDaoError(dao::err::kNoCurrentRecord);
      rs.Edit();
    }
    rs.SetField("NAME", dao::Variant(StoredName(item.name)));
    // The field takes no empty text: an empty description is stored as null.
    const std::string descr = CutChars(item.descr, kMaxUserDescrLength);
    rs.SetField("DESCR", descr.empty() ? dao::Variant::Null() : dao::Variant(descr));
    if (isUser) rs.SetField("SARNET", dao::Variant(item.flag));
    rs.Update();
    if (item.id == 0) {
      rs.SetBookmark(rs.GetLastModified());
      item.id = LongOf(rs, "ID");
    }
    item.name = StoredName(item.name);
    return SaveResult::Saved;
  } catch (const dao::CdbException& e) {
    if (e.Number() == dao::err::kDuplicateKey) {
      MsgBox("Powtórzona nazwa");
      return SaveResult::DuplicateName;
    }
    ShowDaoError(e);
    return SaveResult::Failed;
  }
}

// Runs the statements, each with the one ID, in one transaction.
bool DeleteInOneTransaction(std::initializer_list<const char*> statements, std::int32_t id) {
  dao::CdbDatabase* db = GetMainDatabase();
  if (!db) return false;
  try {
    InTransaction(GetDbEngine(), [&] {
      for (const char* sql : statements) db->Execute(sql, dao::dbFailOnError, {dao::Variant(id)});
    });
    return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

bool ChangeMembership(bool add, std::int32_t userId, std::int32_t groupId) {
  if (!RequireAdministrator()) return false;
  dao::CdbDatabase* db = GetMainDatabase();
  if (!db) return false;
  try {
    db->Execute(add ? "INSERT INTO UsrXGrp (USR_ID, GRP_ID) VALUES (?, ?)"
                    : "DELETE FROM UsrXGrp WHERE USR_ID = ? AND GRP_ID = ?",
                dao::dbFailOnError, {dao::Variant(userId), dao::Variant(groupId)});
    return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

// Stores the one-way form of a user's password in his row, found by ID.
PasswordResult StoreUserPassword(std::int32_t userId, std::string_view password,
                                 const char* noUserText, const std::string* oldPassword) {
  dao::CdbDatabase* db = GetMainDatabase();
  if (!db) return PasswordResult::Failed;
  try {
    dao::CdbRecordset rs = db->OpenRecordset("Usr", dao::dbOpenTable);
    rs.SetIndex("PrimaryKey");
    rs.Seek("=", {dao::Variant(userId)});
    if (rs.GetNoMatch()) {
      MsgBox(noUserText);
      return PasswordResult::NoSuchUser;
    }
    if (oldPassword && !VerifyStoredPassword(TextOf(rs, "PASSWORD"), *oldPassword,
                                             static_cast<std::uint32_t>(userId))) {
      MsgBox("Stare hasło jest niepoprawne");
      return PasswordResult::WrongOldPassword;
    }
    const std::string stored = HashSupervisorPassword(password);
    if (stored.empty()) {
      MsgBox(kPasswordNotStored);
      return PasswordResult::Failed;
    }
    rs.Edit();
    rs.SetField("PASSWORD", dao::Variant(stored));
    rs.Update();
    return PasswordResult::Changed;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return PasswordResult::Failed;
  }
}

}  // namespace

std::string GetUserFolder(std::int32_t userId) {
  return platform::win::JoinPath(platform::win::JoinPath(GetDatabaseFolder(), "USER"),
                                 std::to_string(userId));
}

bool EnsureSarnetField() {
  if (!RequireAdministrator()) return false;
  dao::CdbDatabase* db = GetMainDatabase();
  if (!db) return false;
  try {
    dao::CdbTableDef usr = db->TableDefs["Usr"];
    if (!FieldExists(usr, "SARNET")) {
      usr.Fields.Append(usr.CreateField("SARNET", dao::dbLong));
      db->TableDefs.Refresh();
    }
    return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

bool ReadUsers(std::vector<UGItem>& out) { return ReadItems("Usr", true, out); }

bool ReadGroups(std::vector<UGItem>& out) { return ReadItems("Grp", false, out); }

std::string CheckUserName(std::string_view name) {
  if (name.empty()) return kEmptyField;
  if (StoredName(name) == kAdminName)
    return "Nazwa \"ADMIN\" jest zarezerwowana dla administratora. Proszę podać inną.";
  return {};
}

std::string CheckGroupName(std::string_view name) { return name.empty() ? kEmptyField : ""; }

SaveResult SaveUser(UGItem& user) { return SaveItem("Usr", true, user); }

SaveResult SaveGroup(UGItem& group) { return SaveItem("Grp", false, group); }

bool DeleteUser(std::int32_t userId) {
  // User 0 is the administrator, whose folder is not a user's to delete.
  if (!RequireAdministrator() || userId <= 0) return false;
  if (!DeleteInOneTransaction(
          {"DELETE FROM UsrXGrp WHERE USR_ID = ?", "DELETE FROM UsrXRit WHERE USR_ID = ?",
           "DELETE FROM Usr WHERE ID = ?"},
          userId))
    return false;
  DeleteFolder(GetUserFolder(userId));  // nothing there is no failure
  return true;
}

bool DeleteGroup(std::int32_t groupId) {
  if (!RequireAdministrator()) return false;
  return DeleteInOneTransaction(
      {"DELETE FROM UsrXGrp WHERE GRP_ID = ?", "DELETE FROM GrpXRit WHERE GRP_ID = ?",
       "DELETE FROM Grp WHERE ID = ?"},
      groupId);
}

bool ReadMembership(bool ofUser, std::int32_t id, std::vector<UGItem>& in,
                    std::vector<UGItem>& out) {
  in.clear();
  out.clear();
  if (!RequireAdministrator()) return false;
  dao::CdbDatabase* db = GetMainDatabase();
  if (!db) return false;
  try {
    dao::CdbRecordset others =
        db->OpenRecordset(ofUser ? "Grp" : "Usr", dao::dbOpenTable, dao::dbReadOnly);
    dao::CdbRecordset member = db->OpenRecordset("UsrXGrp", dao::dbOpenTable, dao::dbReadOnly);
    member.SetIndex("PrimaryKey");
    for (; !others.GetEOF(); others.MoveNext()) {
      UGItem item{LongOf(others, "ID"), TextOf(others, "NAME"), {}, 0};
      const std::int32_t userId = ofUser ? id : item.id;
      const std::int32_t groupId = ofUser ? item.id : id;
      member.Seek("=", {dao::Variant(userId), dao::Variant(groupId)});
      (member.GetNoMatch() ? out : in).push_back(std::move(item));
    }
    return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

bool AddMembership(std::int32_t userId, std::int32_t groupId) {
  return ChangeMembership(true, userId, groupId);
}

bool RemoveMembership(std::int32_t userId, std::int32_t groupId) {
  return ChangeMembership(false, userId, groupId);
}

PasswordResult SetUserPassword(std::int32_t userId, std::string_view password) {
  if (!RequireAdministrator()) return PasswordResult::Failed;
  if (platform::win::Utf8Length(password) < kMinPasswordLength) {
    MsgBox("Hasło musi mieć co najmniej " + std::to_string(kMinPasswordLength) + " znaków");
    return PasswordResult::TooShort;
  }
  WaitCursorScope wait;
  return StoreUserPassword(userId, password, kNoSuchUser, nullptr);
}

PasswordResult ChangeOwnPassword(std::string_view oldPassword, std::string_view newPassword) {
  if (platform::win::Utf8Length(newPassword) < kMinPasswordLength) {
    MsgBox("Nowe hasło musi mieć min. 5 znaków");
    return PasswordResult::TooShort;
  }
  WaitCursorScope wait;
  const std::int32_t userId = GetCurrentUser()->userId;
  const std::string old(oldPassword);
  if (userId != 0) return StoreUserPassword(userId, newPassword, "Nieznany użytkownik", &old);
  if (!IsSupervisorPassword(old)) {
    MsgBox("Stare hasło jest niepoprawne");
    return PasswordResult::WrongOldPassword;
  }
  if (!WriteSupervisorPassword(std::string(newPassword))) {
    MsgBox(kPasswordNotStored);
    return PasswordResult::Failed;
  }
  return PasswordResult::Changed;
}
