#include "platform/win/fileupdate.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>

namespace platform::win {
namespace {

// fcntl locks belong to the process, so threads of one process are kept
// apart by this mutex; the lock file keeps processes and workstations apart.
std::mutex gFileUpdateMutex;
std::atomic<unsigned> gTempCounter{0};

class FdCloser {
 public:
  explicit FdCloser(int fd) : fd_(fd) {}
  ~FdCloser() {
    if (fd_ >= 0) ::close(fd_);
  }
  FdCloser(const FdCloser&) = delete;
  FdCloser& operator=(const FdCloser&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

bool ReadAllFd(int fd, std::string& out) {
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    out.append(buffer, static_cast<std::size_t>(n));
  }
}

bool WriteAllFd(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// A file reached through a symbolic link is changed where it lies, so the link
// stays a link.
std::string ResolveLink(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char resolved[PATH_MAX];
  if (!::realpath(path.c_str(), resolved)) return path;
  return resolved;
}

bool LockExclusive(int fd) {
  struct flock lock = {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  while (::fcntl(fd, F_SETLKW, &lock) == -1) {
    if (errno == EINTR) continue;
    // A network folder without a lock service: writing unlocked still beats
    // losing the setting.
    return errno == ENOLCK;
  }
  return true;
}

bool ReplaceFile(const std::string& path, const std::string& dir, const std::string& name,
                 const std::string& content, const struct stat* existing) {
  const std::string temp = (dir == "/" ? "" : dir) + "/." + name + "." +
                           std::to_string(::getpid()) + "." + std::to_string(gTempCounter++) +
                           ".tmp";
  FdCloser out(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (out.get() < 0) return false;
  bool ok = true;
  if (existing) ok = ::fchmod(out.get(), existing->st_mode & 07777) == 0;
  ok = ok && WriteAllFd(out.get(), content) && ::fsync(out.get()) == 0;
  ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    const int err = errno;
    ::unlink(temp.c_str());
    errno = err;
    return false;
  }
  // Make the rename itself durable.
  FdCloser folder(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() >= 0) ::fsync(folder.get());
  return true;
}

// The folder and the name of a path whose link (if any) is resolved.
bool SplitTarget(const std::string& path, std::string& target, std::string& dir,
                 std::string& name) {
  target = ResolveLink(path);
  const std::size_t slash = target.rfind('/');
  dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
  name = slash == std::string::npos ? target : target.substr(slash + 1);
  return !name.empty();
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& path) {
  FdCloser in(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0) return std::nullopt;
  std::string content;
  if (!ReadAllFd(in.get(), content)) return std::nullopt;
  return content;
}

bool UpdateFileLocked(const std::string& path, const std::function<bool(std::string&)>& change) {
  std::string target, dir, name;
  if (!SplitTarget(path, target, dir, name)) return false;

  const std::lock_guard<std::mutex> guard(gFileUpdateMutex);
  const std::string lockPath = (dir == "/" ? "" : dir) + "/." + name + ".lock";
  FdCloser lock(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
  if (lock.get() < 0 || !LockExclusive(lock.get())) return false;

  std::string content;
  struct stat st = {};
  bool exists = false;
  {
    FdCloser in(::open(target.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() >= 0) {
      exists = ::fstat(in.get(), &st) == 0;
      if (!exists || !ReadAllFd(in.get(), content)) return false;
    } else if (errno != ENOENT) {
      return false;
    }
  }
  if (!change(content)) return true;
  // The lock goes with the lock file's descriptor, after the rename.
  return ReplaceFile(target, dir, name, content, exists ? &st : nullptr);
}

bool WriteFileReplacing(const std::string& path, const std::string& content) {
  std::string target, dir, name;
  if (!SplitTarget(path, target, dir, name)) {
    errno = EINVAL;
    return false;
  }
  struct stat st = {};
  const bool exists = ::stat(target.c_str(), &st) == 0;
  return ReplaceFile(target, dir, name, content, exists ? &st : nullptr);
}

}  // namespace platform::win
