/*
 * Deletes files from one archive folder under switchable rules. A first pass takes the regular
 * files in name order and stops at the first rule that matches each. Archives no rule removes
 * become entries only when grouping is on. A second pass sorts those entries and trims each group
 * to its newest, so archives the first pass picked for removal take no place in a group's quota.
 */
#include "archiver/run/cleanup.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "archiver/app/archlog.h"
#include "archiver/app/archstate.h"
#include "archiver/archive/archivelabel.h"
#include "platform/win/collate.h"
#include "platform/win/folders.h"

namespace backup {

namespace {

// Packs the local day so that plain integer order is date order: 15 March 2024 gives 2024 * 65536
// + 3 * 256 + 15 = 132645647.
PackedDate LocalPacked(std::uint32_t created) {
  const std::time_t t = static_cast<std::time_t>(created);
  std::tm local{};
  localtime_r(&t, &local);
  return static_cast<PackedDate>((local.tm_year + 1900) * 65536 + (local.tm_mon + 1) * 256 + local.tm_mday);
}

}  // namespace

bool HasArchiveExtension(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  const std::string ext = platform::win::ToUpperPl(name.substr(dot + 1));
  return ext == "KBAK" || ext == "ZIP";
}

CleanupOptions LoadCleanupOptions() {
  CleanupOptions o;
  o.nonBackups = GetProfileInt("Cleanup", "NonBackups", 1) != 0;
  o.oldDbVer = GetProfileInt("Cleanup", "OldDbVer", 1) != 0;
  o.group = GetProfileInt("Cleanup", "Group", 0) != 0;
  o.groupBy = std::clamp(GetProfileInt("Cleanup", "GroupBy", 0), 0, 2);
  // The lower bound matters: with 0 the grouping pass would delete even the newest archive of a
  // group.
  o.preserve = std::clamp(GetProfileInt("Cleanup", "Preserve", 2), 1, 3);
  return o;
}

void SaveCleanupOptions(const CleanupOptions& o) {
  WriteProfileInt("Cleanup", "NonBackups", o.nonBackups ? 1 : 0);
  WriteProfileInt("Cleanup", "OldDbVer", o.oldDbVer ? 1 : 0);
  WriteProfileInt("Cleanup", "Group", o.group ? 1 : 0);
  WriteProfileInt("Cleanup", "GroupBy", o.groupBy);
  WriteProfileInt("Cleanup", "Preserve", o.preserve);
}

int CompareCleanupEntries(const CleanupEntry& a, const CleanupEntry& b) {
  if (a.kind != b.kind) return a.kind < b.kind ? -1 : 1;
  if (const int c = platform::win::ComparePolish(a.key, b.key, true)) return c;
  if (a.created != b.created) return a.created > b.created ? -1 : 1;
  return 0;
}

int CleanupArchiveFolder(const std::string& archiveFolder, const CleanupOptions& options,
                         std::uint8_t currentGeneration) {
  ClearLog();
  LogText("Czyszczenie katalogu archiwum\n");
  int deleted = 0;
  const auto remove = [&](const std::string& name) {
    LogF("Usuwanie %s\n", name.c_str());
    if (::unlink(platform::win::JoinPath(archiveFolder, name).c_str()) == 0) ++deleted;
  };
  // Names are gathered before anything is deleted, so the folder does not change while it is being
  // read.
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(archiveFolder.c_str())) {
    while (dirent* e = ::readdir(dir)) {
      struct stat st {};
      // lstat does not follow links, so symbolic links and subfolders are left out of the list.
      if (::lstat(platform::win::JoinPath(archiveFolder, e->d_name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
        names.emplace_back(e->d_name);
    }
    ::closedir(dir);
  }
  std::sort(names.begin(), names.end());
  std::vector<CleanupEntry> entries;
  for (const std::string& name : names) {
    ArchiveLabel label;
    // An archive extension is not enough: a .zip whose label cannot be read counts as a non-backup
    // too.
    if (!HasArchiveExtension(name) || !label.Read(platform::win::JoinPath(archiveFolder, name))) {
      if (options.nonBackups) remove(name);
      continue;
    }
    // Generation 0 exempts an archive from this rule, whatever its consistent mark.
    if (options.oldDbVer && label.generation != 0 &&
        (label.consistent == 0 || label.generation < currentGeneration)) {
      remove(name);
    } else if (options.beforeDate && LocalPacked(label.created) < options.cutoff) {
      // An archive made on the cutoff day itself stays.
      remove(name);
    } else if (options.group) {
      CleanupEntry entry;
      entry.kind = label.kind;
      // Kind 0 keeps an empty key, so those archives form a single group.
      if (label.kind != 0)
        entry.key = options.groupBy == 0 ? label.folder : options.groupBy == 1 ? label.nip : label.name;
      entry.fileName = name;
      entry.created = label.created;
      entries.push_back(entry);
    }
  }
  std::sort(entries.begin(), entries.end(),
            [](const CleanupEntry& a, const CleanupEntry& b) { return CompareCleanupEntries(a, b) < 0; });
  // Sorting put equal keys side by side, newest first, so run is the position within the group.
  // With preserve 2, three archives get 0, 1 and 2, and the third is removed.
  for (std::size_t i = 0, run = 0; i < entries.size(); ++i) {
    const bool same = i > 0 && entries[i].kind == entries[i - 1].kind &&
                      platform::win::ComparePolish(entries[i].key, entries[i - 1].key, true) == 0;
    run = same ? run + 1 : 0;
    if (run >= static_cast<std::size_t>(options.preserve)) remove(entries[i].fileName);
  }
  LogF("Czyszczenie zakończone. Usunięto %d plik(ów).\n", deleted);
  return deleted;
}

}  // namespace backup
