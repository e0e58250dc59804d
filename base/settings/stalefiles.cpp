#include "base/settings/stalefiles.h"

#include <filesystem>
#include <vector>

#include "base/settings/machineini.h"
#include "platform/win/fileupdate.h"
#include "platform/win/folders.h"

namespace {

std::vector<std::function<void(const std::string&)>>& Repairs() {
  static std::vector<std::function<void(const std::string&)>> repairs;
  return repairs;
}

}  // namespace

void AddStartupRepair(std::function<void(const std::string& databaseFolder)> repair) {
  Repairs().push_back(std::move(repair));
}

void RemoveStaleSettingsFiles(const std::string& databaseFolder) {
  namespace pw = platform::win;
  if (!databaseFolder.empty())
    for (const auto& repair : Repairs()) repair(databaseFolder);
  pw::RemoveStaleTemporaryFiles(pw::ConfigDir());
  const std::string machineIni = GetMachineIniPath();
  pw::RemoveStaleTemporaryFiles(machineIni.substr(0, machineIni.rfind('/')));
  pw::RemoveStaleTemporaryFiles(pw::TempDir());
  if (databaseFolder.empty()) return;
  pw::RemoveStaleTemporaryFiles(databaseFolder);
  for (const char* sub : {"USER", "BUSINESS", "PERSON"}) {
    const std::string folder = pw::JoinPath(databaseFolder, sub);
    pw::RemoveStaleTemporaryFiles(folder);
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
      if (it->is_directory(ec)) pw::RemoveStaleTemporaryFiles(it->path().string());
  }
}
