#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archiver/archive/archivelabel.h"
#include "archiver/objects/objinfo.h"

namespace backup {

// One archive offered for restoring.
struct ArcInfo {
  std::uint32_t created = 0;
  std::uint8_t generation = 0;
  std::string folder;
  std::string alias;
  std::string name;
  std::string nip;
  std::string path;
  ArcInfo() = default;
  ArcInfo(const ArchiveLabel& label, const std::string& path);
};

// The chooser's filters, stored as profile "Restore" "Filter" bits
// (1 folder, 2 name, 4 NIP, 8 generation, 256 or be empty; default 265).
struct ArcFilter {
  bool folder = true;
  bool name = false;
  bool nip = false;
  bool generation = true;
  bool orEmpty = true;
  static ArcFilter FromBits(int bits);
  int ToBits() const;
};
ArcFilter LoadArcFilter();
void SaveArcFilter(const ArcFilter& filter);

// The archives of the kind in the archive folder (*.kbak, then *.zip, letter
// case ignored, each in name order), leaving out those whose database failed
// a restructuring; a file that is no archive shows the label reader's message.
std::vector<ArcInfo> ScanArchives(const std::string& archiveFolder, int kind);

// An archive file the user picked outside the list, as the chooser offers
// it: false with the reason told (the label reader's message; another kind;
// a database whose restructuring was not finished).
bool ReadChosenArchive(const std::string& path, int kind, ArcInfo& out);

bool PassesFilter(const ArcInfo& a, int kind, const ObjInfo& target, const ArcFilter& filter,
                  std::uint8_t currentGeneration);
// The target's own archives first, newest first, then by name.
bool ArcBefore(const ArcInfo& a, const ArcInfo& b, const std::string& targetName);

// "Baza danych ... zostanie nadpisana[ bazą obiektu o ...].\nKontynuować?"
std::string RestoreQuestion(int kind, const ObjInfo& target, const ArcInfo& chosen);
// Whether restoring overwrites anything, so that the question is asked: not
// for the whole database restored into an empty folder.
bool RestoreOverwrites(int kind, const std::string& databaseFolder);

// "31.12.2026 19:46:00": the time an archive was made, in local time.
std::string FormatCreated(std::uint32_t created);
// The text of the archive-properties box.
std::string ArchivePropertiesText(const ArchiveLabel& label);

}  // namespace backup
