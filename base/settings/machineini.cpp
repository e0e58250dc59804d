#include "base/settings/machineini.h"

#include "platform/win/folders.h"
#include "platform/win/profile.h"

namespace {

std::string MachineIniFolder() {
  return platform::win::JoinPath(platform::win::CommonDocumentsDir(), "Kalder");
}

}  // namespace

std::string GetMachineIniPath() {
  return platform::win::JoinPath(MachineIniFolder(), "Kalder.ini");
}

std::string GetMachineIniString(std::string_view section, std::string_view key,
                                std::string_view def) {
  return platform::win::GetPrivateProfileString(section, key, def, GetMachineIniPath());
}

int GetMachineIniInt(std::string_view section, std::string_view key, int def) {
  return platform::win::GetPrivateProfileInt(section, key, def, GetMachineIniPath());
}

bool SetMachineIniString(const char* section, const char* key, const char* value) {
  // The folder is shared by every user of the machine; on Linux there is no
  // hidden attribute to set on it.
  if (!platform::win::CreateDirectories(MachineIniFolder())) return false;
  return platform::win::WritePrivateProfileString(section, key, value, GetMachineIniPath());
}
