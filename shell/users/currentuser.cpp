/*
 * Logs a person in and answers which rights he holds. The dialogs and the warning sound are
 * reached through replaceable handlers, so this code needs no UI of its own. Login checks the
 * administrator against database.ini and anyone else against table Usr, where it also takes the
 * id, display name and operator id. HasRight later uses that id to search the user's own rights
 * and then those of his groups; id 0 passes without a search.
 */
#include "shell/users/currentuser.h"

#include <utility>

#include "base/app/desktop.h"
#include "base/msgbox/msgbox.h"
#include "base/settings/profiles.h"
#include "database/fields/fieldhelpers.h"
#include "database/folder/supervisor.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "platform/dao/dao.h"
#include "shell/app/appstate.h"
#include "shell/users/loginsecurity.h"
#include "shell/users/rights.h"

namespace {

using platform::dao::CdbException;
using platform::dao::CdbRecordset;
using platform::dao::Variant;

// A static inside a function is made on first use, so a handler can be installed however early. It
// starts empty, and callers test it before the call.
LoginDialogHandler& LoginSlot() {
  static LoginDialogHandler handler;
  return handler;
}

UserNameDialogHandler& UserNameSlot() {
  static UserNameDialogHandler handler;
  return handler;
}

LoginFailureSound& SoundSlot() {
  static LoginFailureSound sound;
  return sound;
}

// Stores the one-way form of a password that was kept scrambled. Silent: the
// login has succeeded, and the next one tries again.
void RewriteUserPassword(platform::dao::CdbDatabase& db, std::int32_t userId,
                         const std::string& password) {
  const std::string stored = HashSupervisorPassword(password);
  if (stored.empty()) return;
  try {
    db.Execute("UPDATE Usr SET PASSWORD = ? WHERE ID = ?", platform::dao::dbFailOnError,
               {Variant(stored), Variant(userId)});
  } catch (const CdbException&) {
  }
}

// The administrator's password of database.ini; one kept in the older
// scrambled form is stored again in the one-way form (a failed write leaves
// it for the next login).
bool LoginAdministrator(const std::string& password) {
  const std::string stored = ReadSupervisorPassword();
  // Logins on with no administrator's password stored (a folder an older
  // wizard imported) would keep everyone out: the administrator comes in with
  // the initial password, stored as switching logins on stores it.
  if (stored.empty()) return password == GetInitialAdminPassword() && WriteSupervisorPassword(password);
  if (!VerifySupervisorPassword(stored, password)) return false;
  // Done only after the check above, when the typed password is known to be the right one; stored
  // earlier, a mistyped one would replace it.
  if (!IsHashedPassword(stored)) WriteSupervisorPassword(password);
  return true;
}

}  // namespace

LoginDialogHandler SetLoginDialogHandler(LoginDialogHandler handler) {
  // The previous handler is handed back, so a caller can install its own for a while and then
  // restore the old one.
  return std::exchange(LoginSlot(), std::move(handler));
}

UserNameDialogHandler SetUserNameDialogHandler(UserNameDialogHandler handler) {
  return std::exchange(UserNameSlot(), std::move(handler));
}

LoginFailureSound SetLoginFailureSound(LoginFailureSound sound) {
  return std::exchange(SoundSlot(), std::move(sound));
}

void ReportLoginFailure() {
  if (SoundSlot()) SoundSlot()();
  MsgBoxId(65127);
}

bool CurrentUser::Login() {
  std::string name;
  std::string password;
  if (!LoginSlot() || !LoginSlot()(name, password)) return false;
  // Starts only once the dialog has been answered, so the wait cursor does not show while the user
  // types.
  WaitCursorScope wait;

  // An empty password never logs in, whatever is stored.
  bool ok = false;
  if (!password.empty()) {
    if (name == kAdminName) {
      ok = LoginAdministrator(password);
    } else {
      platform::dao::CdbDatabase* db = GetMainDatabase();
      if (!db) return false;
      // Declared outside the try block because the rewrite after it still needs the stored form.
      std::string stored;
      try {
        CdbRecordset rs =
            db->OpenRecordset("Usr", platform::dao::dbOpenTable, platform::dao::dbReadOnly);
        // Seek works only on a table-type recordset with a current index, so the index comes
        // before it.
        rs.SetIndex("NAME");
        rs.Seek("=", {Variant(name)});
        if (!rs.GetNoMatch()) {
          std::int32_t id = 0;
          ReadFieldAsLong(rs, "ID", &id);
          ReadFieldString(rs, "PASSWORD", &stored);
          // The id takes part in the check, so it is read first. The members are filled only after
          // the password has matched.
          if (VerifyStoredPassword(stored, password, static_cast<std::uint32_t>(id))) {
            userId = id;
            ReadFieldString(rs, "DESCR", &displayName);
            ReadFieldAsLong(rs, "SARNET", &operatorId);
            ok = true;
          }
        }
      } catch (const CdbException& e) {
        // The database error has been told, so the method returns here and does not add the
        // message of a failed login.
        ShowDaoError(e);
        return false;
      }
      // By now the read-only recordset on Usr has been closed by leaving its block, so the update
      // does not run while it is open.
      if (ok && !IsHashedPassword(stored)) RewriteUserPassword(*db, userId, password);
    }
  }
  if (!ok) {
    ReportLoginFailure();
    return false;
  }
  return true;
}

bool CurrentUser::EditDisplayName() {
  // The dialog edits a copy, so a cancelled edit leaves the shown name alone.
  std::string name = displayName;
  if (!UserNameSlot() || !UserNameSlot()(name)) return false;
  displayName = name;
  SetUserIniString("Settings", "UserName", name.c_str());
  return true;
}

bool CurrentUser::HasRight(std::int16_t rightClass, std::int16_t option, std::int32_t object,
                           bool report) const {
  if (userId == 0) return true;
  platform::dao::CdbDatabase* db = GetMainDatabase();
  if (!db) return false;
  WaitCursorScope wait;
  bool held = false;
  try {
    using platform::dao::dbOpenTable;
    using platform::dao::dbReadOnly;
    CdbRecordset own = db->OpenRecordset("UsrXRit", dbOpenTable, dbReadOnly);
    own.SetIndex("PrimaryKey");
    // The values follow the order of the index fields: class, option, object, holder. The search
    // in GrpXRit below uses the same order with the group as the holder.
    own.Seek("=", {Variant(rightClass), Variant(option), Variant(object), Variant(userId)});
    held = !own.GetNoMatch();
    if (!held) {
      CdbRecordset member = db->OpenRecordset("UsrXGrp", dbOpenTable, dbReadOnly);
      CdbRecordset groupRights = db->OpenRecordset("GrpXRit", dbOpenTable, dbReadOnly);
      member.SetIndex("PrimaryKey");
      groupRights.SetIndex("PrimaryKey");
      // Only the first field of the key is given, so ">=" lands on the user's first membership.
      // For user 5 and rows (5,2), (5,7), (6,1) the loop tests groups 2 and 7 and stops at user 6.
      // This relies on the index being led by USR_ID.
      member.Seek(">=", {Variant(userId)});
      for (; !member.GetNoMatch() && !member.GetEOF(); member.MoveNext()) {
        std::int32_t memberId = 0;
        std::int32_t group = 0;
        ReadFieldAsLong(member, "USR_ID", &memberId);
        if (memberId != userId) break;
        ReadFieldAsLong(member, "GRP_ID", &group);
        groupRights.Seek("=",
                         {Variant(rightClass), Variant(option), Variant(object), Variant(group)});
        if (!groupRights.GetNoMatch()) {
          held = true;
          break;
        }
      }
    }
  } catch (const CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  if (!held && report) {
    // The message tells on whose behalf the operation was refused: class 2 concerns a firm, class
    // 3 an owner, and other classes add nothing. A refused (2, 5) names "Fakturowanie" and ends
    // with "na rzecz firmy".
    const char* suffix = rightClass == 2   ? "\nna rzecz firmy"
                         : rightClass == 3 ? "\nna rzecz właściciela"
                                           : "";
    MsgBox("Nie masz prawa wykonać operacji\n\"" + GetRightName(rightClass, option) + "\"" +
           suffix);
  }
  return held;
}
