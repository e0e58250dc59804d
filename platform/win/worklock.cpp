#include "platform/win/worklock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/win/folders.h"
#include "platform/win/ofdlock.h"

namespace platform::win {
namespace {

// Whether any process holds a lock on the lock file; true when that cannot
// be told (a lock file that is a link, a folder or another account's that
// this one may not open), then *noLocks tells whether it is because the
// folder has no lock service. *unlocked (when given) is set when the lock
// file stands and nobody locks it.
bool IsLocked(const std::string& lockPath, bool* noLocks, bool* unlocked = nullptr) {
  const int fd = OpenPlainFile(lockPath, O_RDONLY);
  if (fd < 0) return errno != ENOENT;
  const int other = OtherFileLock(fd);
  const int error = errno;
  ::close(fd);
  if (other < 0 && error == ENOLCK && noLocks) *noLocks = true;
  if (other == F_UNLCK && unlocked) *unlocked = true;
  return other != F_UNLCK;
}

}  // namespace

WorkLock::WorkLock(WorkLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), lockPath_(std::move(other.lockPath_)) {}

WorkLock& WorkLock::operator=(WorkLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
    lockPath_ = std::move(other.lockPath_);
  }
  return *this;
}

std::string HiddenSidecarPath(const std::string& path, const char* extension) {
  const std::size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return dir + "." + name + extension;
}

std::string WorkLockPath(const std::string& path) { return HiddenSidecarPath(path, ".held"); }

bool WorkLock::Hold(const std::string& path) {
  Release();
  const std::string lockPath = WorkLockPath(path);
  for (int attempt = 0; attempt < 3; ++attempt) {
    // The folder's mode, so every account sharing it can test the lock.
    const int fd = OpenOrCreateFile(lockPath, O_RDWR);
    if (fd < 0) return false;
    const int refused = TryFileLock(fd, F_WRLCK);
    if (refused != 0 && refused != ENOLCK) {
      const int error = refused == EAGAIN || refused == EACCES ? EEXIST : refused;
      ::close(fd);
      errno = error;
      return false;
    }
    // A lock file its last holder removed while this one opened it locks
    // nothing anyone sees: once more with a new one.
    struct stat opened {
    }, named{};
    if (::fstat(fd, &opened) == 0 && ::stat(lockPath.c_str(), &named) == 0 &&
        opened.st_ino == named.st_ino && opened.st_dev == named.st_dev) {
      fd_ = fd;
      lockPath_ = lockPath;
      return true;
    }
    ::close(fd);
  }
  errno = EEXIST;
  return false;
}

void WorkLock::Release() {
  if (fd_ < 0) return;
  // Unlinked while still locked: a sweep never finds it unlocked meanwhile.
  ::unlink(lockPath_.c_str());
  ::close(std::exchange(fd_, -1));
  lockPath_.clear();
}

void WorkLock::Disown() {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  lockPath_.clear();
}

bool IsWorkHeld(const std::string& path, bool* noLockService) {
  const WorkHolder holder = WorkHolderOf(path);
  if (noLockService) *noLockService = holder == WorkHolder::kNoLockService;
  return holder == WorkHolder::kHeld || holder == WorkHolder::kNoLockService;
}

WorkHolder WorkHolderOf(const std::string& path) {
  // The database layer's usage lock of a database open under that name.
  bool workNoLocks = false, databaseNoLocks = false, workUnlocked = false;
  const bool work = IsLocked(WorkLockPath(path), &workNoLocks, &workUnlocked);
  const bool database = IsLocked(HiddenSidecarPath(path, ".ldb"), &databaseNoLocks);
  if (work || database)
    return (!work || workNoLocks) && (!database || databaseNoLocks) ? WorkHolder::kNoLockService
                                                                    : WorkHolder::kHeld;
  return workUnlocked ? WorkHolder::kGone : WorkHolder::kNone;
}

}  // namespace platform::win
