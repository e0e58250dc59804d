#include "upgrade/restructure/restructure.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "base/app/appfiles.h"
#include "base/files/filefolders.h"
#include "base/msgbox/msgbox.h"
#include "database/fields/fieldhelpers.h"
#include "database/folder/stepprogress.h"
#include "database/folder/upgradechain.h"
#include "database/folder/upgradedriver.h"
#include "database/pool/dbhelpers.h"
#include "database/restructure/copystage.h"
#include "database/restructure/ownerphase.h"
#include "platform/win/collate.h"
#include "platform/win/folders.h"
#include "platform/win/profile.h"
#include "upgrade/restructure/mainphase.h"

namespace dao = platform::dao;
namespace fs = std::filesystem;

namespace {

// The IDs of a table of the main database in ascending order.
std::vector<int> ReadIds(dao::CdbDatabase& main, const char* table) {
  std::vector<int> ids;
  dao::CdbRecordset rs = main.OpenRecordset(std::string("SELECT ID FROM ") + table + " ORDER BY ID",
                                            dao::dbOpenSnapshot);
  for (; !rs.GetEOF(); rs.MoveNext()) {
    std::int32_t id = 0;
    ReadFieldAsLong(rs, "ID", &id);
    ids.push_back(id);
  }
  return ids;
}

bool EndsWithTsu(const std::string& name) {
  return name.size() >= 4 && platform::win::EqualsNoCasePl(name.substr(name.size() - 4), ".tsu");
}

std::vector<std::string> KeptFolders(const std::string& folder, const char* parent,
                                     const std::vector<int>& ids) {
  std::vector<std::string> kept;
  const std::string base = FindFileNoCase(folder, parent);
  for (int id : ids) kept.push_back(FindFileNoCase(base, std::to_string(id)));
  return kept;
}

// The closing of a good run, once database.ini holds 40.
void RemoveConvertedSources(const std::string& folder, const std::vector<std::string>& kept) {
  DeleteTsuFiles(folder, kept);
  const std::string ini = FindFileNoCase(folder, "database.ini");
  platform::win::WritePrivateProfileString("database", "type", "3", ini);
  for (const char* key : {"ver1999", "ver2000", "ver2001"})
    platform::win::WritePrivateProfileString("database", key, nullptr, ini);
}

}  // namespace

void DeleteTsuFiles(const std::string& folder, const std::vector<std::string>& kept) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string path = it->path().string();
    std::error_code entryEc;
    if (it->is_directory(entryEc) && !it->is_symlink(entryEc)) {
      if (std::find(kept.begin(), kept.end(), path) == kept.end()) DeleteTsuFiles(path, kept);
    } else if (EndsWithTsu(it->path().filename().string())) {
      fs::remove(it->path(), entryEc);
    }
  }
}

bool RestructureDatabase(const std::string& folder, const FirmPhase& firmPhase) {
  std::unique_ptr<StepProgress> progress = CreateStepProgress();
  progress->SetText("Analiza bazy danych...");
  progress->SetRange(1);
  progress->SetPos(0);
  std::vector<int> firms, owners;
  try {
    dao::CdbDBEngine engine;
    dao::CdbDatabase main =
        engine.OpenDatabase(platform::win::JoinPath(folder, "MAIN.MDB"), true, true);
    firms = ReadIds(main, "Firma");
    owners = ReadIds(main, "Wsl");
    main.Close();
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  if (!RunCopyStage(folder, firms, owners, *progress)) return false;
  bool ok = RestructureMainDatabase(folder, firms, owners, *progress);
  std::vector<int> ownersLeft, firmsLeft;
  progress->SetPos(1);
  ok = RestructureOwnerDatabases(folder, owners, *progress, &ownersLeft) && ok;
  progress->SetPos(2);
  ok = firmPhase(folder, firms, *progress, firmsLeft) && ok;
  if (!ok) {
    progress.reset();
    RegisterUpgradeStrings();
    MsgBoxId(kIdsUpgradeFailed, MB_OK);
    return false;
  }
  // The templates of generation 38 would stop the next steps; the database
  // folder's start makes them anew from the declaration.
  std::error_code ec;
  for (const char* name : {"frm.mdb", "wsl.mdb"}) fs::remove(FindFileNoCase(folder, name), ec);
  std::vector<std::string> kept = KeptFolders(folder, "PERSON", ownersLeft);
  const std::vector<std::string> keptFirms = KeptFolders(folder, "BUSINESS", firmsLeft);
  kept.insert(kept.end(), keptFirms.begin(), keptFirms.end());
  LeaveAfterGeneration([folder, kept] { RemoveConvertedSources(folder, kept); });
  progress->SetPos(static_cast<int>(firms.size()) + 3);
  return true;
}
