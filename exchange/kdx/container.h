#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The container of the transfer archive: packing the export folder into the
// zip and unpacking an archive into a private work folder, against archives
// made to harm (names leaving the folder, links, bombs, lies about sizes).

namespace kdx {

// Bounds of an unpacking, from Kalder.ini [Import]: "MaxUnpackedMB" (the
// whole unpacked size), "MaxEntries", "MaxRatio" (bytes out per byte in of
// one entry above 1 MiB).
struct ImportLimits {
  std::uint64_t maxTotal = 16384ull << 20;
  std::uint64_t maxEntries = 1000000;
  std::uint64_t maxRatio = 200;
};
ImportLimits ReadImportLimits();

// A private work folder (mode 0700) in the temporary folder, named
// ".kdx.<pid>.<n>.tmp" so that the next start removes one a killed run left
// behind (RemoveStaleTemporaryFiles); removed with its content when the
// object goes.
class WorkFolder {
 public:
  WorkFolder() = default;
  ~WorkFolder();
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;

  // False when no folder could be made (the caller tells "Nie udało się
  // utworzyć katalogu tymczasowego").
  bool Create();
  void Remove();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Packs the folder's tree into the archive: an entry for every folder (its
// name ending with '\', stored) and every file (deflated), names relative
// with '\' between their parts, each folder right before its content, DOS
// times of the last writes, external attributes 0x20, the comment given. The
// archive appears only when complete. Failures are reported with
// ReportExportError in the designed words; false then.
bool ZipFolderToArchive(const std::string& archivePath, const std::string& folder,
                        const std::string& comment);

// Unpacks every entry of the archive into the folder. Before anything is
// written every name is checked (no "..", no absolute name, no drive letter,
// no NUL, none twice, no symbolic link), and so are the counts and sizes
// against the limits and the free space; while writing no entry may give more
// than it declares, and each CRC must match. False after the message to the
// user; what was written then is the caller's to remove with the folder.
bool UnpackTransferArchive(const std::string& archivePath, const std::string& folder,
                           const ImportLimits& limits);

}  // namespace kdx
