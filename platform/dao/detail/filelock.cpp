#include "platform/dao/detail/filelock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/win/folders.h"
#include "platform/win/ofdlock.h"
#include "platform/win/worklock.h"

namespace platform::dao::detail {

std::string LockFilePath(const std::string& dbPath) {
  return win::HiddenSidecarPath(dbPath, ".ldb");
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

bool FileLock::Acquire(const std::string& dbPath, bool exclusive) {
  Release();
  const std::string path = LockFilePath(dbPath);
  // A new lock file is the folder's, so every account sharing it can lock.
  int fd = win::OpenOrCreateFile(path, O_RDWR);
  if (fd < 0 && !exclusive) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return true;
  const int refused = win::TryFileLock(fd, exclusive ? F_WRLCK : F_RDLCK);
  if (refused != 0) {
    const bool conflict = refused == EAGAIN || refused == EACCES;
    ::close(fd);
    return !conflict;
  }
  fd_ = fd;
  return true;
}

void FileLock::Release() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

}  // namespace platform::dao::detail
