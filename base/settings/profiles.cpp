#include "base/settings/profiles.h"

#include "base/app/appcontext.h"
#include "base/settings/settingsreport.h"
#include "platform/win/folders.h"
#include "platform/win/profile.h"

namespace pw = platform::win;

std::string BuildUserFilePath(std::string_view fileName, bool create) {
  std::string path = pw::JoinPath(GetDatabaseFolder(), "USER");
  if (create) pw::CreateDirectories(path);
  path = pw::JoinPath(path, std::to_string(GetCurrentUserId()));
  if (create) pw::CreateDirectories(path);
  return pw::JoinPath(path, std::string(fileName));
}

std::string GetBusinessIniPath(long firmId) {
  const std::string folder =
      pw::JoinPath(pw::JoinPath(GetDatabaseFolder(), "BUSINESS"), std::to_string(firmId));
  return pw::JoinPath(folder, "business.ini");
}

namespace {

std::string ProfileFileOf(bool isUser, long firmId) {
  return isUser ? GetUserSettingsPath() : GetBusinessIniPath(firmId);
}

}  // namespace

std::string GetIniString(bool isUser, long firmId, std::string_view section, std::string_view key,
                         std::string_view def) {
  return pw::GetPrivateProfileString(section, key, def, ProfileFileOf(isUser, firmId));
}

int GetIniInt(bool isUser, long firmId, std::string_view section, std::string_view key, int def) {
  return pw::GetPrivateProfileInt(section, key, def, ProfileFileOf(isUser, firmId));
}

bool SetIniString(bool isUser, long firmId, const char* section, const char* key,
                  const char* value) {
  const std::string file = ProfileFileOf(isUser, firmId);
  if (file.empty()) return false;
  return CheckSettingsWrite(pw::WritePrivateProfileString(section, key, value, file), file);
}

bool SetIniInt(bool isUser, long firmId, const char* section, const char* key, int value) {
  return SetIniString(isUser, firmId, section, key, std::to_string(value).c_str());
}

std::string GetUserIniString(std::string_view section, std::string_view key, std::string_view def) {
  return GetIniString(true, 0, section, key, def);
}

int GetUserIniInt(std::string_view section, std::string_view key, int def) {
  return GetIniInt(true, 0, section, key, def);
}

bool SetUserIniString(const char* section, const char* key, const char* value) {
  return SetIniString(true, 0, section, key, value);
}

bool SetUserIniInt(const char* section, const char* key, int value) {
  return SetIniInt(true, 0, section, key, value);
}

bool IsPkprAccrual() { return GetUserIniInt("PDF", "PKPR_Accr", 1) != 0; }
bool IsAlternateItems() { return GetUserIniInt("PDF", "AlternateItems", 1) != 0; }
bool IsDuplex() { return GetUserIniInt("PDF", "Duplex", 0) != 0; }
bool IsPkprLayout2() { return GetUserIniInt("PDF", "PKPR", 1) == 2; }
