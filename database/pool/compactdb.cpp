#include "database/pool/compactdb.h"

#include "base/app/desktop.h"
#include "base/msgbox/msgbox.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"

namespace dao = platform::dao;

namespace {

// Texts of the program's string table.
constexpr unsigned kCompacted = 65201;
constexpr unsigned kRepaired = 65202;
constexpr unsigned kInUse = 65203;
constexpr unsigned kRepairQuestion = 65204;

void ShowFailure(const dao::CdbException& e) {
  if (e.Number() == dao::err::kDatabaseInUse)
    MsgBoxId(kInUse, MB_OK);
  else
    ShowDaoError(e);
}

}  // namespace

void CompactDb(const std::string& path) {
  if (IsPooledDatabaseInUse(path)) {
    MsgBoxId(kInUse, MB_OK);
    return;
  }
  const std::string temp =
      path.size() >= 3 ? path.substr(0, path.size() - 3) + "TMP" : path + ".TMP";
  try {
    {
      WaitCursorScope wait;
      // The copy replaces the file only once it is complete and checked,
      // under the file's exclusive lock, so no other open slips in between.
      GetDbEngine().CompactDatabaseInPlace(path, temp);
    }
    MsgBoxId(kCompacted, MB_ICONINFORMATION);
  } catch (const dao::CdbException& e) {
    ShowFailure(e);
  }
}

void RepairDb(const std::string& path) {
  if (MsgBoxId(kRepairQuestion, MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON2) != IDYES) return;
  if (IsPooledDatabaseInUse(path)) {
    MsgBoxId(kInUse, MB_OK);
    return;
  }
  try {
    {
      WaitCursorScope wait;
      GetDbEngine().RepairDatabase(path);
    }
    MsgBoxId(kRepaired, MB_ICONINFORMATION);
  } catch (const dao::CdbException& e) {
    ShowFailure(e);
  }
}
