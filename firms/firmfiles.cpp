/*
 * Reads, rewrites and deletes small files and shows what went wrong. All writing goes through
 * ChangeFileLocked, which makes the folder and lets a callback edit the content under the lock;
 * WriteWholeFile and SetBlockFileByte only supply the callback. ReadFileBytes shows nothing itself
 * and leaves it to the caller to tell a missing file from a failure.
 */
#include "firms/firmfiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "base/files/fileerror.h"
#include "platform/win/fileupdate.h"
#include "platform/win/folders.h"

namespace {

std::string FileFolderOf(const std::string& path) {
  // "a/b" gives "a"; a bare name or a file in the root gives an empty string, for which no folder
  // is made.
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool ShowFileErrno(const std::string& path, int error) {
  // An error of 0 means no cause was recorded; EIO stands in so the box still reports a failure.
  ShowFileException(FileError::FromErrno(error ? error : EIO, path));
  return false;
}

}  // namespace

FileBytes ReadFileBytes(const std::string& path) {
  FileBytes result;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    result.error = errno;
    result.status = (errno == ENOENT || errno == ENOTDIR) ? FileBytes::Missing : FileBytes::Failed;
    return result;
  }
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      // A signal interrupted the read before any data came; it is tried again.
      if (errno == EINTR) continue;
      // status is still Failed from its default, and bytes may hold the part read so far, so check
      // status before using them.
      result.error = errno;
      ::close(fd);
      return result;
    }
    result.bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  result.status = FileBytes::Ok;
  return result;
}

void ShowFileReadError(const FileBytes& read, const std::string& path) {
  ShowFileErrno(path, read.error);
}

bool ChangeFileLocked(const std::string& path, const std::function<bool(std::string&)>& change) {
  const std::string folder = FileFolderOf(path);
  if (!folder.empty() && !platform::win::CreateDirectories(folder))
    return ShowFileErrno(folder, errno);
  // Cleared so that an errno left by an earlier call is not reported as the cause.
  errno = 0;
  if (platform::win::UpdateFileLocked(path, change)) return true;
  return ShowFileErrno(path, errno);
}

bool WriteWholeFile(const std::string& path, std::string_view bytes) {
  return ChangeFileLocked(path, [&](std::string& content) {
    content.assign(bytes.data(), bytes.size());
    return true;
  });
}

bool DeleteFileShown(const std::string& path) {
  if (::unlink(path.c_str()) == 0 || errno == ENOENT || errno == ENOTDIR) return true;
  return ShowFileErrno(path, errno);
}

bool SetBlockFileByte(const std::string& path, std::size_t blockSize, std::size_t offset,
                      std::uint8_t value) {
  // Carries the reason out of the callback, whose false alone can't tell a short block from
  // another failure.
  bool damaged = false;
  const bool ok = ChangeFileLocked(path, [&](std::string& content) {
    if (content.empty()) content.assign(blockSize, '\0');
    if (content.size() < blockSize) {
      damaged = true;
      return false;
    }
    // offset has to be below blockSize, the only length checked above.
    content[offset] = static_cast<char>(value);
    return true;
  });
  if (damaged) ShowFileDamagedMessage(path);
  return ok && !damaged;
}
