#include "database/pool/compactdb.h"

#include "base/app/desktop.h"
#include "base/msgbox/msgbox.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "platform/dao/damagedvalues.h"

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

// How many damaged values the repair's report lists.
constexpr std::size_t kListedDamagedValues = 10;

// The values the repair cannot restore, as the layer's reading judges them:
// the report of them, empty when there are none.
std::string DamagedValuesReport(const std::string& path) {
  dao::CdbDatabase db = GetDbEngine().OpenDatabase(path, false, true);
  std::size_t total = 0;
  const std::vector<dao::DamagedValue> found =
      dao::FindDamagedValues(db, kListedDamagedValues, &total);
  db.Close();
  if (total == 0) return {};
  std::string text = "Baza danych została naprawiona, ale zawiera uszkodzone wartości (";
  text += std::to_string(total);
  text +=
      "), których naprawa nie odtworzy. Polecenia, które je odczytują, zatrzymają się z błędem, "
      "dopóki nie zostaną poprawione:";
  for (const dao::DamagedValue& v : found) {
    text += '\n';
    text += v.Text();
  }
  if (total > found.size()) {
    text += "\n(i ";
    text += std::to_string(total - found.size());
    text += " dalszych)";
  }
  text += "\nPopraw je albo odtwórz bazę danych z archiwum.";
  return text;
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
    std::string damaged;
    {
      WaitCursorScope wait;
      GetDbEngine().RepairDatabase(path);
      damaged = DamagedValuesReport(path);
    }
    if (damaged.empty())
      MsgBoxId(kRepaired, MB_ICONINFORMATION);
    else
      MsgBox(damaged, MB_OK | MB_ICONEXCLAMATION);
  } catch (const dao::CdbException& e) {
    ShowFailure(e);
  }
}
