#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "base/dates/packeddate.h"

namespace backup {

// The rules of the archive-folder cleanup; all but the date rule live in the
// profile's section "Cleanup".
struct CleanupOptions {
  bool nonBackups = true;  // NonBackups
  bool oldDbVer = true;    // OldDbVer
  bool group = false;      // Group
  int groupBy = 0;         // GroupBy: 0 folder, 1 NIP, 2 name
  int preserve = 2;        // Preserve: newest kept per group, 1 to 3
  bool beforeDate = false;
  PackedDate cutoff = 0;
};
CleanupOptions LoadCleanupOptions();
void SaveCleanupOptions(const CleanupOptions& options);

// One archive kept for grouping.
struct CleanupEntry {
  std::uint8_t kind = 0;
  std::string key;
  std::string fileName;
  std::uint32_t created = 0;
};
// Kind ascending, key ascending without letter case (Polish), newer first.
int CompareCleanupEntries(const CleanupEntry& a, const CleanupEntry& b);

// Deletes by the rules, files of the archive folder only (never of its
// subfolders), logging each; the number of files deleted. .kbak and .zip are
// archives whatever their letter case.
int CleanupArchiveFolder(const std::string& archiveFolder, const CleanupOptions& options,
                         std::uint8_t currentGeneration);

// Whether a file name ends in .kbak or .zip, letter case ignored.
bool HasArchiveExtension(const std::string& name);

}  // namespace backup
