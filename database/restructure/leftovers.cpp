#include "database/restructure/leftovers.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>

#include "base/app/appfiles.h"
#include "base/files/fileerror.h"
#include "base/files/filefolders.h"
#include "database/folder/databaseini.h"
#include "database/restructure/databasepass.h"
#include "database/restructure/recordlayout.h"
#include "platform/dao/dao.h"
#include "platform/win/collate.h"
#include "platform/win/fileupdate.h"
#include "platform/win/folders.h"
#include "platform/win/profile.h"

namespace dao = platform::dao;
namespace fs = std::filesystem;

namespace {

std::string KeptListPath(const std::string& parent) { return parent + ".kept"; }

bool IsNamed(const fs::path& path, const char* name) {
  return platform::win::EqualsNoCasePl(path.filename().string(), name);
}

bool EndsWithTsu(const std::string& name) {
  return name.size() >= 4 && platform::win::EqualsNoCasePl(name.substr(name.size() - 4), ".tsu");
}

// Every ".tsu" file below the folder, except below the folders kept and the
// ASSOC and EMPLOYEE folders (what is left in them stays); failures passed over.
void DeleteTsuFiles(const fs::path& folder, const std::vector<fs::path>& kept) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code entryEc;
    if (it->is_directory(entryEc) && !it->is_symlink(entryEc)) {
      if (std::find(kept.begin(), kept.end(), it->path()) == kept.end() &&
          !IsNamed(it->path(), "ASSOC") && !IsNamed(it->path(), "EMPLOYEE"))
        DeleteTsuFiles(it->path(), kept);
    } else if (EndsWithTsu(it->path().filename().string())) {
      fs::remove(it->path(), entryEc);
    }
  }
}

}  // namespace

void WriteKeptList(const std::string& parent, const std::vector<fs::path>& kept) {
  std::error_code ec;
  if (!fs::is_directory(parent, ec)) return;
  std::string text;
  for (const fs::path& p : kept) text += p.filename().string() + "\n";
  const std::string list = KeptListPath(parent);
  if (!platform::win::WriteFileReplacing(list, text)) throw FileError::FromErrno(errno, list);
}

void RemoveConvertedFolders(const std::string& parent) {
  const std::string list = KeptListPath(parent);
  std::ifstream in(list, std::ios::binary);
  if (!in) return;
  std::vector<std::string> kept;
  for (std::string line; std::getline(in, line);) kept.push_back(line);
  in.close();
  bool anyLeft = false;
  std::error_code ec;
  for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
    if (std::find(kept.begin(), kept.end(), it->path().filename().string()) != kept.end())
      anyLeft = true;
    else
      DeleteTree(it->path().string());
  }
  if (!anyLeft) DeleteTree(parent);
  fs::remove(list, ec);
}

void DropKeptList(const std::string& parent) {
  std::error_code ec;
  fs::remove(KeptListPath(parent), ec);
}

bool RemoveRestructuredSources(const std::string& folder) {
  std::vector<int> firms, owners;
  dao::CdbDBEngine engine;
  try {
    dao::CdbDatabase main =
        engine.OpenDatabase(FindFileNoCase(folder, "MAIN.MDB"), false, true);
    firms = ReadMainIds(main, "Firma");
    owners = ReadMainIds(main, "Wsl");
  } catch (const dao::CdbException&) {
    return false;
  }
  std::vector<fs::path> kept;
  const auto sweep = [&](const std::vector<int>& ids, const char* parent, const char* format,
                         const char* converted) {
    const std::string base = FindFileNoCase(folder, parent);
    for (int id : ids) {
      char name[32];
      std::snprintf(name, sizeof name, format, id);
      const std::string own = FindFileNoCase(base, std::to_string(id));
      if (ReadDatabaseVersion(engine, FindFileNoCase(folder, name)) >= kRestructuredVersion)
        RemoveConvertedFolders(FindFileNoCase(own, converted));
      else
        kept.push_back(own);
    }
  };
  sweep(owners, "PERSON", "WSL%04d.MDB", "ASSOC");
  sweep(firms, "BUSINESS", "FRM%04d.MDB", "EMPLOYEE");
  DeleteTsuFiles(folder, kept);
  const std::string ini = GetDatabaseIniPath(folder);
  platform::win::WritePrivateProfileString("database", "type", "3", ini);
  for (const char* key : {"ver1999", "ver2000", "ver2001"})
    platform::win::WritePrivateProfileString("database", key, nullptr, ini);
  return true;
}
