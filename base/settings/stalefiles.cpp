#include "base/settings/stalefiles.h"

#include <filesystem>

#include "base/settings/machineini.h"
#include "platform/win/fileupdate.h"
#include "platform/win/folders.h"

void RemoveStaleSettingsFiles(const std::string& databaseFolder) {
  namespace pw = platform::win;
  pw::RemoveStaleTemporaryFiles(pw::ConfigDir());
  const std::string machineIni = GetMachineIniPath();
  pw::RemoveStaleTemporaryFiles(machineIni.substr(0, machineIni.rfind('/')));
  if (databaseFolder.empty()) return;
  pw::RemoveStaleTemporaryFiles(databaseFolder);
  for (const char* sub : {"USER", "BUSINESS", "PERSON"}) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(pw::JoinPath(databaseFolder, sub), ec), end;
         !ec && it != end; it.increment(ec))
      if (it->is_directory(ec)) pw::RemoveStaleTemporaryFiles(it->path().string());
  }
}
