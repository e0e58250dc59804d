#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

namespace backup {

// The archiver's working state: the database folder, the archive folder and
// the two options, kept in the registry store under
// "Software\Kalder\Archiwizator\Konfiguracja".
struct ArchiverOptions {
  int maxCompression = 0;
  bool appendDate = true;
};

inline constexpr const char* kProfileKey = "Archiwizator";

const std::string& DatabaseFolderText();
const std::string& ArchiveFolderText();
void SetDatabaseFolder(const std::string& folder);
void SetArchiveFolder(const std::string& folder);
ArchiverOptions& Options();

// The folders without a trailing '/' (the root stays "/").
std::string TrimRootFolder(const std::string& folder);
std::string GetDatabaseFolder();
std::string GetArchiveFolder();
// The folder an archive of the kind holds: the database folder, BUSINESS/<id>
// or PERSON/<id>; empty for another kind.
std::string GetObjectFolder(int kind, const std::string& objFolder);
// [database] gen of the database folder in one byte; mod 0 or missing.
std::uint8_t ReadDatabaseGeneration();
bool IsDatabaseConsistent();
// A folder that exists and holds nothing but hidden names (lock files, the
// archiver's working folders): a whole database may be restored into it.
bool IsEmptyFolder(const std::string& folder);
// The whole database's folder text: the last component of the database
// folder, cut to 8 bytes of Windows-1250.
std::string GetDatabaseShortName();

// The profile of the archiver: section "Konfiguracja", "Restore", "Cleanup".
int GetProfileInt(const char* section, const char* key, int def);
void WriteProfileInt(const char* section, const char* key, int value);
std::string GetProfileString(const char* section, const char* key);
void WriteProfileString(const char* section, const char* key, const std::string& value);

// Settings at start-up and at exit; a folder given on the command line
// replaces the remembered database folder; an archive folder that does not
// exist becomes "Archiwum" of the common documents folder (made when missing).
void LoadSettings(const std::string& commandLineFolder);
void SaveSettings();
// The registry's "database", Kalder.ini [main] database, the install map.
std::string GetDefaultDatabaseFolder();

// Bytes free for this user on the folder's file system; 0 when read-only or
// unknown.
std::uint64_t GetFreeDiskSpace(const std::string& folder);

// The clock of the archiver (tests choose the moment). Empty restores it.
using NowSource = std::function<std::time_t()>;
NowSource SetNowSource(NowSource source);
std::time_t Now();

}  // namespace backup
