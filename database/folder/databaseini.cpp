#include "database/folder/databaseini.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <random>

#include "base/settings/settingsreport.h"
#include "platform/win/fileerrors.h"
#include "platform/win/fileupdate.h"
#include "platform/win/folders.h"
#include "platform/win/profile.h"
#include "platform/win/wholenumber.h"

namespace {

constexpr const char* kIniName = "database.ini";

int ReadDatabaseInt(const std::string& folder, const char* key) {
  return platform::win::GetPrivateProfileInt("database", key, 0, GetDatabaseIniPath(folder));
}

bool WriteDatabaseValue(const std::string& folder, const char* key, const std::string& value) {
  const std::string ini = GetDatabaseIniPath(folder);
  return CheckSettingsWrite(platform::win::WritePrivateProfileString("database", key, value.c_str(), ini), ini);
}

// A random (version 4) UUID in its text form.
std::string MakeUuidText() {
  std::random_device rd;
  unsigned char b[16];
  for (int i = 0; i < 16; i += 4) {
    const unsigned v = rd();
    for (int k = 0; k < 4; ++k) b[i + k] = static_cast<unsigned char>(v >> (8 * k));
  }
  b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
  b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
  static const char* kHex = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    out += kHex[b[i] >> 4];
    out += kHex[b[i] & 0xF];
  }
  return out;
}

}  // namespace

std::string GetDatabaseIniPath(const std::string& folder) { return platform::win::JoinPath(folder, kIniName); }

bool DatabaseIniExists(const std::string& folder) {
  std::error_code ec;
  return !folder.empty() && std::filesystem::is_regular_file(GetDatabaseIniPath(folder), ec);
}

std::string UnusableDatabaseIniText(const std::string& folder) {
  const std::string ini = GetDatabaseIniPath(folder);
  struct stat st {}, target{};
  // This account's own link is followed, to a regular file only.
  if (folder.empty() || ::lstat(ini.c_str(), &st) != 0 || S_ISREG(st.st_mode) ||
      (S_ISLNK(st.st_mode) && platform::win::IsOwnLink(ini) &&
       (::stat(ini.c_str(), &target) != 0 || S_ISREG(target.st_mode))))
    return {};
  return platform::win::UnusableFileText(ini, S_ISLNK(st.st_mode)   ? ELOOP
                                              : S_ISDIR(st.st_mode) ? EISDIR
                                                                    : EINVAL);
}

int ReadDbGeneration(const std::string& folder) { return ReadDatabaseInt(folder, "gen"); }

bool WriteDbGeneration(const std::string& folder, int generation) {
  return WriteDatabaseValue(folder, "gen", std::to_string(generation));
}

bool HasReadableGeneration(const std::string& folder) {
  // The one reading of gen, ReadDbGeneration's: a whole number ("+66" is 66).
  const std::string text =
      platform::win::GetPrivateProfileString("database", "gen", "", GetDatabaseIniPath(folder));
  std::int64_t generation = 0;
  return platform::win::ReadWholeNumber(text, INT_MIN, INT_MAX, generation) == platform::win::WholeNumber::kRead;
}

bool RebuildDatabaseIni(const std::string& folder, int generation) {
  const std::string ini = GetDatabaseIniPath(folder);
  using platform::win::GetPrivateProfileString;
  // A file without a single readable section is replaced, not read again.
  if (platform::win::GetPrivateProfileSectionNames(ini).empty() &&
      !CheckSettingsWrite(platform::win::ReplaceFileLocked(ini, ""), ini))
    return false;
  bool ok = WriteDbGeneration(folder, generation) && WriteDbModifying(folder, false);
  if (ok && GetPrivateProfileString("database", "upd", "", ini).empty())
    ok = WriteTemplateLevel(folder, kTemplateLevel);
  if (ok && GetPrivateProfileString("database", "id", "", ini).empty()) ok = MakeUniqueId(folder);
  return ok;
}

bool WriteDbCreating(const std::string& folder, bool creating) {
  const std::string ini = GetDatabaseIniPath(folder);
  return CheckSettingsWrite(
      platform::win::WritePrivateProfileString("database", "creating", creating ? "1" : nullptr, ini), ini);
}

bool IsDbCreating(const std::string& folder) { return ReadDatabaseInt(folder, "creating") != 0; }

bool WriteDbModifying(const std::string& folder, bool modifying) {
  return WriteDatabaseValue(folder, "mod", modifying ? "1" : "0");
}

bool IsDbModifying(const std::string& folder) { return ReadDatabaseInt(folder, "mod") != 0; }

int ReadWorkDue(const std::string& folder) { return ReadDatabaseInt(folder, "after"); }

bool WriteWorkDue(const std::string& folder, int generation) {
  const std::string ini = GetDatabaseIniPath(folder);
  const std::string value = std::to_string(generation);
  return CheckSettingsWrite(platform::win::WritePrivateProfileString(
                                "database", "after", generation ? value.c_str() : nullptr, ini),
                            ini);
}

int ReadTemplateLevel(const std::string& folder) { return ReadDatabaseInt(folder, "upd"); }

bool WriteTemplateLevel(const std::string& folder, int level) {
  return WriteDatabaseValue(folder, "upd", std::to_string(level));
}

namespace {

bool WriteBackupDate(const std::string& folder, const char* key, PackedDate date) {
  const std::string value = std::to_string(PackedYear(date)) + "," + std::to_string(PackedMonth(date)) + "," +
                            std::to_string(PackedDay(date));
  const std::string ini = GetDatabaseIniPath(folder);
  return CheckSettingsWrite(platform::win::WritePrivateProfileString("backup", key, value.c_str(), ini), ini);
}

}  // namespace

bool WriteFullBackupDate(const std::string& folder, PackedDate date) { return WriteBackupDate(folder, "full", date); }

bool WriteAnyBackupDate(const std::string& folder, PackedDate date) { return WriteBackupDate(folder, "any", date); }

bool MakeUniqueId(const std::string& folder) { return WriteDatabaseValue(folder, "id", MakeUuidText()); }
