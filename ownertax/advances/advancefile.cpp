/*
 * Reads advance files and changes them under a lock, telling the user of file errors itself. Both
 * writers go through UpdateLocked(), which makes the folder, hands the current bytes to a callback
 * and sorts a refusal from a failed write. The callback edits what the file holds at that moment,
 * so parts saved by others survive.
 */
#include "ownertax/advances/advancefile.h"

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "base/files/fileerror.h"
#include "platform/win/fileupdate.h"
#include "platform/win/folders.h"

namespace pw = platform::win;

int ReadAdvanceFile(const std::string& path, std::size_t size, std::string& content) {
  content.clear();
  // Cleared so that an ENOENT left by an earlier call can't pass for a missing file.
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (errno == ENOENT) return 0;
    ShowFileException(FileError::FromErrno(errno ? errno : EIO, path));
    return -1;
  }
  content.assign(size, '\0');
  in.read(content.data(), static_cast<std::streamsize>(size));
  if (in.bad()) {
    content.clear();
    ShowFileException(FileError::FromErrno(EIO, path));
    return -1;
  }
  if (static_cast<std::size_t>(in.gcount()) < size) {
    content.clear();
    ShowFileDamagedMessage(path);
    return -1;
  }
  return 1;
}

namespace {

// The locked update of an advance file; refused (false, nothing written nor
// shown) when change returns false.
bool UpdateLocked(const std::string& path, const std::function<bool(std::string&)>& change) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  if (!pw::CreateDirectories(folder)) {
    ShowFileException(FileError::FromErrno(errno ? errno : EIO, path));
    return false;
  }
  // The update returns false both for a refusal and for a file error; this flag keeps the refusal
  // silent.
  bool refused = false;
  const bool written = pw::UpdateFileLocked(path, [&](std::string& current) {
    if (!change(current)) {
      refused = true;
      return false;
    }
    return true;
  });
  if (refused) return false;
  if (written) return true;
  const int err = pw::LastFileUpdateError();
  ShowFileException(FileError::FromErrno(err ? err : EIO, path));
  return false;
}

}  // namespace

bool WriteAdvanceFilePart(const std::string& path, const std::string& content, std::size_t offset,
                          std::size_t length) {
  return UpdateLocked(path, [&](std::string& current) {
    if (current.size() < content.size()) {
      current = content;
    } else {
      current.resize(content.size());
      // With offset 300 and length 100, only bytes 300 to 399 come from the writer.
      current.replace(offset, length, content, offset, length);
    }
    return true;
  });
}

bool UpdateAdvanceFile(const std::string& path, std::size_t size,
                       const std::function<bool(std::string& content)>& change) {
  return UpdateLocked(path, [&](std::string& current) {
    // A file shorter than its records (damaged) is read as zeros past its
    // end; a longer one keeps what lies past them, as its readers do.
    if (current.size() < size) current.resize(size, '\0');
    return change(current);
  });
}
