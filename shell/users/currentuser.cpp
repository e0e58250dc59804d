#include "shell/users/currentuser.h"

#include <utility>

#include "base/app/desktop.h"
#include "base/msgbox/msgbox.h"
#include "base/scrambler/scrambler.h"
#include "base/settings/profiles.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "platform/dao/dao.h"
#include "shell/app/appstate.h"
#include "shell/users/loginsecurity.h"

namespace {

using platform::dao::CdbException;
using platform::dao::CdbRecordset;
using platform::dao::Variant;

LoginDialogHandler& LoginSlot() {
  static LoginDialogHandler handler;
  return handler;
}

UserNameDialogHandler& UserNameSlot() {
  static UserNameDialogHandler handler;
  return handler;
}

struct RightName {
  int rightClass;
  int option;
  const char* name;
};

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

}  // namespace

LoginDialogHandler SetLoginDialogHandler(LoginDialogHandler handler) {
  return std::exchange(LoginSlot(), std::move(handler));
}

UserNameDialogHandler SetUserNameDialogHandler(UserNameDialogHandler handler) {
  return std::exchange(UserNameSlot(), std::move(handler));
}

void ReportLoginFailure() { MsgBoxId(65127); }

std::string GetRightName(int rightClass, int option) {
  for (const RightName& r : kRightNames)
    if (r.rightClass == rightClass && r.option == option) return r.name;
  return {};
}

bool CurrentUser::Login() {
  std::string name;
  std::string password;
  if (!LoginSlot() || !LoginSlot()(name, password)) return false;
  WaitCursorScope wait;

  bool ok = false;
  if (name == kAdminName) {
    ok = IsSupervisorPassword(password);
  } else {
    platform::dao::CdbDatabase* db = GetMainDatabase();
    if (!db) return false;
    try {
      CdbRecordset rs =
          db->OpenRecordset("Usr", platform::dao::dbOpenTable, platform::dao::dbReadOnly);
      rs.SetIndex("NAME");
      rs.Seek("=", {Variant(name)});
      if (!rs.GetNoMatch()) {
        std::int32_t id = 0;
        std::string stored;
        ReadFieldAsLong(rs, "ID", &id);
        ReadFieldString(rs, "PASSWORD", &stored);
        if (ScrambleString(static_cast<std::uint32_t>(id), password) == stored) {
          userId = id;
          ReadFieldString(rs, "DESCR", &displayName);
          ReadFieldAsLong(rs, "SARNET", &operatorId);
          ok = true;
        }
      }
    } catch (const CdbException& e) {
      ShowDaoError(e);
      return false;
    }
  }
  if (!ok) {
    ReportLoginFailure();
    return false;
  }
  if (password.empty()) MsgBoxId(65126, MB_OK | MB_ICONSTOP);
  return true;
}

bool CurrentUser::EditDisplayName() {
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
    own.Seek("=", {Variant(rightClass), Variant(option), Variant(object), Variant(userId)});
    held = !own.GetNoMatch();
    if (!held) {
      CdbRecordset member = db->OpenRecordset("UsrXGrp", dbOpenTable, dbReadOnly);
      CdbRecordset groupRights = db->OpenRecordset("GrpXRit", dbOpenTable, dbReadOnly);
      member.SetIndex("PrimaryKey");
      groupRights.SetIndex("PrimaryKey");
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
    const char* suffix = rightClass == 2   ? "\nna rzecz firmy"
                         : rightClass == 3 ? "\nna rzecz właściciela"
                                           : "";
    MsgBox("Nie masz prawa wykonać operacji\n\"" + GetRightName(rightClass, option) + "\"" +
           suffix);
  }
  return held;
}
