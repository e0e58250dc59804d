/*
 * Reads and writes the [supervisor] section of the open database's database.ini, which holds the
 * administrator's password and the switch for logins. SetDatabaseIniPath must come first, since
 * the other functions of that section share its path. Values are read from the file at each call
 * and not kept in memory.
 */
#include "shell/users/loginsecurity.h"

#include "base/settings/machineini.h"
#include "base/settings/settingsreport.h"
#include "database/folder/supervisor.h"
#include "platform/win/folders.h"
#include "platform/win/profile.h"

namespace {

constexpr const char* kSupervisor = "supervisor";

std::string& IniPath() {
  static std::string path;
  return path;
}

std::string ReadSupervisorKey(const char* key) {
  return platform::win::GetPrivateProfileString(kSupervisor, key, "", IniPath(), 100);
}

}  // namespace

void SetDatabaseIniPath(const std::string& databaseFolder) {
  IniPath() = platform::win::JoinPath(databaseFolder, "database.ini");
}

bool IsLoginRequired() {
  const std::string s = ReadSupervisorKey("s");
  const std::string pwd = ReadSupervisorKey("pwd");
  // "s" is tied to the present "pwd": a value made for another password does not switch logins
  // off.
  return s != SupervisorCheckValue(pwd);
}

bool SetLoginSecurity(bool on) {
  // A null value makes the profile write delete the key.
  if (on)
    return CheckSettingsWrite(
        platform::win::WritePrivateProfileString(kSupervisor, "s", nullptr, IniPath()), IniPath());
  // Computed from the "pwd" stored at this moment, so a new password has to be written before
  // logins are switched off.
  const std::string check = SupervisorCheckValue(ReadSupervisorPassword());
  return CheckSettingsWrite(
      platform::win::WritePrivateProfileString(kSupervisor, "s", check.c_str(), IniPath()),
      IniPath());
}

std::string ReadSupervisorPassword() { return ReadSupervisorKey("pwd"); }

bool WriteSupervisorPassword(const std::string& password) {
  const std::string stored = HashSupervisorPassword(password);
  // Returns before the write, so the password already stored stays in place.
  if (stored.empty()) return false;
  return CheckSettingsWrite(
      platform::win::WritePrivateProfileString(kSupervisor, "pwd", stored.c_str(), IniPath()),
      IniPath());
}

bool IsSupervisorPassword(const std::string& typed) {
  return VerifySupervisorPassword(ReadSupervisorPassword(), typed);
}

std::string GetInitialAdminPassword() {
  return GetMachineIniString("main", "InitialAdminPassword", "TRZOP");
}
