#include "archiver/app/archstate.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <filesystem>
#include <system_error>

#include "base/settings/machineini.h"
#include "base/settings/registrystore.h"
#include "database/folder/databaseini.h"
#include "platform/win/codepage.h"
#include "platform/win/folders.h"

namespace backup {

namespace {

struct State {
  std::string databaseFolder;
  std::string archiveFolder;
  ArchiverOptions options;
  NowSource now;
};

State& S() {
  static State state;
  return state;
}

std::string Subkey(const char* section) { return std::string(kProfileKey) + "\\" + section; }

bool IsFolder(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

const std::string& DatabaseFolderText() { return S().databaseFolder; }
const std::string& ArchiveFolderText() { return S().archiveFolder; }
void SetDatabaseFolder(const std::string& folder) { S().databaseFolder = folder; }
void SetArchiveFolder(const std::string& folder) { S().archiveFolder = folder; }
ArchiverOptions& Options() { return S().options; }

std::string TrimRootFolder(const std::string& folder) {
  std::string out = folder;
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

std::string GetDatabaseFolder() { return TrimRootFolder(S().databaseFolder); }
std::string GetArchiveFolder() { return TrimRootFolder(S().archiveFolder); }

std::string GetObjectFolder(int kind, const std::string& objFolder) {
  const std::string db = GetDatabaseFolder();
  switch (kind) {
    case 0:
      return db;
    case 1:
      return platform::win::JoinPath(platform::win::JoinPath(db, "BUSINESS"), objFolder);
    case 2:
      return platform::win::JoinPath(platform::win::JoinPath(db, "PERSON"), objFolder);
    default:
      return {};
  }
}

std::uint8_t ReadDatabaseGeneration() {
  return static_cast<std::uint8_t>(ReadDbGeneration(GetDatabaseFolder()));
}

bool IsDatabaseConsistent() { return !IsDbModifying(GetDatabaseFolder()); }

bool IsEmptyFolder(const std::string& folder) {
  std::error_code ec;
  if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return false;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename().string().rfind('.', 0) != 0) return false;
  return !ec;
}

std::string GetDatabaseShortName() {
  const std::string folder = GetDatabaseFolder();
  const std::size_t slash = folder.rfind('/');
  std::string last = slash == std::string::npos ? folder : folder.substr(slash + 1);
  const std::size_t dot = last.rfind('.');
  if (dot != std::string::npos && dot > 0) last.resize(dot);
  std::string bytes = platform::win::FromUtf8(last, platform::win::CodePage::Windows1250);
  if (bytes.size() > 8) bytes.resize(8);
  return platform::win::ToUtf8(bytes, platform::win::CodePage::Windows1250);
}

int GetProfileInt(const char* section, const char* key, int def) {
  return static_cast<int>(GetRegistryDword(Subkey(section), key, static_cast<std::uint32_t>(def)));
}

void WriteProfileInt(const char* section, const char* key, int value) {
  SetRegistryDword(Subkey(section), key, static_cast<std::uint32_t>(value));
}

std::string GetProfileString(const char* section, const char* key) {
  return GetRegistryString(Subkey(section), key, "");
}

void WriteProfileString(const char* section, const char* key, const std::string& value) {
  SetRegistryString(Subkey(section), key, value);
}

std::string GetDefaultDatabaseFolder() {
  std::string folder = GetRegistryString("", "database", "");
  if (folder.empty()) folder = GetMachineIniString("main", "database", "");
  if (folder.empty()) folder = GetInstallMapPath("database");
  return folder;
}

void LoadSettings(const std::string& commandLineFolder) {
  std::string db = GetProfileString("Konfiguracja", "Położenie bazy");
  if (db.empty()) db = GetDefaultDatabaseFolder();
  S().databaseFolder = db;
  S().archiveFolder = GetProfileString("Konfiguracja", "Archiwum");
  S().options.maxCompression = GetProfileInt("Konfiguracja", "Maksymalna kompresja", 0);
  S().options.appendDate = GetProfileInt("Konfiguracja", "AppendDate", 1) != 0;
  // Paths keep their case: the file system tells letters apart.
  if (!commandLineFolder.empty()) S().databaseFolder = commandLineFolder;
  if (!IsFolder(S().archiveFolder)) {
    const std::string common = platform::win::JoinPath(platform::win::CommonDocumentsDir(), "Archiwum");
    if (platform::win::CreateDirectories(common) || IsFolder(common)) S().archiveFolder = common;
  }
}

void SaveSettings() {
  WriteProfileString("Konfiguracja", "Położenie bazy", S().databaseFolder);
  WriteProfileString("Konfiguracja", "Archiwum", S().archiveFolder);
  WriteProfileInt("Konfiguracja", "Maksymalna kompresja", S().options.maxCompression);
  WriteProfileInt("Konfiguracja", "AppendDate", S().options.appendDate ? 1 : 0);
}

std::uint64_t GetFreeDiskSpace(const std::string& folder) {
  struct statvfs fs {};
  if (::statvfs(folder.c_str(), &fs) != 0 || (fs.f_flag & ST_RDONLY)) return 0;
  return static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize;
}

NowSource SetNowSource(NowSource source) {
  NowSource previous = std::move(S().now);
  S().now = std::move(source);
  return previous;
}

std::time_t Now() { return S().now ? S().now() : std::time(nullptr); }

}  // namespace backup
