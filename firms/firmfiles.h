#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The small binary files of firm and owner folders (blocks, period lists,
// days off, parameter files). They are written whole: a temporary file beside
// them, renamed over the old one under the folder's lock, so a reader sees the
// old or the new file and never a half-written one.

struct FileBytes {
  enum Status { Ok, Missing, Failed };
  Status status = Failed;
  int error = 0;  // errno for Failed
  std::string bytes;
};

// The whole file; Missing when it does not exist (nor its folder).
FileBytes ReadFileBytes(const std::string& path);

// Shows a read failure with the file-error box.
void ShowFileReadError(const FileBytes& read, const std::string& path);

// Writes the file whole, making its folder when missing. A failure is shown
// with the file-error box and gives false.
bool WriteWholeFile(const std::string& path, std::string_view bytes);

// Reads, changes and writes the file back under its lock (change gets the
// content, empty for a missing file, and returns false to leave the file as it
// is). A failure is shown and gives false.
bool ChangeFileLocked(const std::string& path, const std::function<bool(std::string&)>& change);

// Sets one byte of a block file of blockSize bytes under its lock: a missing
// or empty file becomes a zeroed block; a shorter one is reported damaged and
// left alone (false).
bool SetBlockFileByte(const std::string& path, std::size_t blockSize, std::size_t offset,
                      std::uint8_t value);

// Deletes the file; a missing file is no error. A failure is shown and gives false.
bool DeleteFileShown(const std::string& path);
