#include "platform/win/replacingfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "platform/win/fileerrors.h"
#include "platform/win/fileupdate.h"
#include "platform/win/folders.h"
#include "platform/win/staging.h"

namespace platform::win {
namespace {

std::mutex gHookMutex;
ReplaceHook gHook;

int AskHook(ReplaceStep step, const std::string& target) {
  ReplaceHook hook;
  {
    const std::lock_guard<std::mutex> lock(gHookMutex);
    hook = gHook;
  }
  return hook ? hook(step, target) : 0;
}

// The folder of a target path, "." for a bare name.
std::string FolderOf(const std::string& target) {
  const std::size_t slash = target.rfind('/');
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
}

// Makes durable the rename or link that put target in place in folder;
// false with errno set.
bool SyncFolderAfter(const std::string& target, const std::string& folder) {
  if (const int error = AskHook(ReplaceStep::kSyncFolder, target)) {
    errno = error;
    return false;
  }
  return SyncFolder(folder);
}

// Whether target names a file: not empty, not ending in a slash.
bool NamesFile(const std::string& target) { return !target.empty() && target.back() != '/'; }

// Writes all of data to fd; false with errno set.
bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

bool IsOwnLink(const std::string& path) {
  struct stat link {
  }, folder{};
  if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode) || link.st_uid != ::geteuid())
    return false;
  return ::stat(FolderOf(path).c_str(), &folder) == 0 && folder.st_uid == ::geteuid() &&
         (folder.st_mode & 022) == 0;
}

bool ResolveTarget(const std::string& path, std::string& target) {
  target = path;
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
  char resolved[PATH_MAX];
  // A link another account may have made leads wherever it chose.
  if (!IsOwnLink(path) || !::realpath(path.c_str(), resolved)) {
    errno = ELOOP;
    return false;
  }
  target = resolved;
  return true;
}

ReplaceHook SetReplaceHook(ReplaceHook hook) {
  const std::lock_guard<std::mutex> lock(gHookMutex);
  return std::exchange(gHook, std::move(hook));
}

ReplacingFile::~ReplacingFile() { Abandon(); }

bool ReplacingFile::Fail(int error) {
  if (error_ == 0) error_ = error ? error : EIO;
  Abandon();
  errno = error_;
  return false;
}

bool ReplacingFile::Open(const std::string& target, bool removeStaleAsides) {
  Abandon();
  error_ = 0;
  if (!ResolveTarget(target, target_)) return Fail(errno);
  folder_ = FolderOf(target_);
  if (!NamesFile(target_)) return Fail(EINVAL);
  // Writers killed before their rename left these; the names of exports and
  // archives carry their time, so the same name is seldom written again.
  swept_ = removeStaleAsides;
  if (removeStaleAsides) RemoveStaleAsidesBeforeWrite(folder_);
  struct stat st {};
  const bool exists = ::stat(target_.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) return Fail(EISDIR);
  // Held before it is made, so no sweep of another process or workstation
  // takes it for a dead writer's; a name left by an earlier process of the
  // same pid (or held by one of another workstation) gives the next name.
  for (int attempt = 0; fd_ < 0; ++attempt) {
    if (attempt == 100) return Fail(EEXIST);
    const std::string temporary = TemporarySiblingPath(target_);
    if (!hold_.Hold(temporary)) {
      if (errno == EEXIST) continue;
      // A name so long that its lock file's cannot be: written unheld, as
      // before work locks.
      if (errno != ENAMETOOLONG) return Fail(errno);
    }
    fd_ = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ >= 0) {
      temporary_ = temporary;
      break;
    }
    const int error = errno;
    hold_.Release();
    if (error != EEXIST) return Fail(error);
  }
  unsynced_ = IsUnsyncedPath(target_);
  const unsigned mode = exists ? (st.st_mode & 07777) : NewFileMode(folder_);
  if (::fchmod(fd_, mode) != 0) return Fail(errno);
  return true;
}

bool ReplacingFile::Write(const void* data, std::size_t size) {
  if (fd_ < 0) return Fail(error_ ? error_ : EBADF);
  if (const int error = AskHook(ReplaceStep::kWrite, target_)) return Fail(error);
  return WriteAll(fd_, std::string_view(static_cast<const char*>(data), size)) || Fail(errno);
}

std::FILE* ReplacingFile::OpenStream() {
  if (fd_ < 0) return nullptr;
  const int fd = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
  std::FILE* stream = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
  if (!stream) {
    const int error = errno;
    if (fd >= 0) ::close(fd);
    Fail(error);
  }
  return stream;
}

bool ReplacingFile::Commit() { return Finish(true); }

bool ReplacingFile::CommitNew() { return Finish(false); }

bool ReplacingFile::SetMode(unsigned mode) {
  if (fd_ < 0) return Fail(error_ ? error_ : EBADF);
  return ::fchmod(fd_, mode) == 0 || Fail(errno);
}

namespace {

// Puts temporary under target only when no file stands there: renameat2's
// no-replace, else a hard link (which fails on an existing name), else, on
// a file system with neither, a look before the rename.
int RenameNoReplace(const std::string& temporary, const std::string& target) {
  if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
    return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
  if (::link(temporary.c_str(), target.c_str()) == 0) {
    ::unlink(temporary.c_str());
    return 0;
  }
  if (errno == EEXIST) return EEXIST;
  struct stat st {};
  if (::lstat(target.c_str(), &st) == 0) return EEXIST;
  return ::rename(temporary.c_str(), target.c_str()) == 0 ? 0 : errno;
}

}  // namespace

bool ReplacingFile::Finish(bool replace) {
  if (fd_ < 0) return Fail(error_ ? error_ : EBADF);
  if (const int error = AskHook(ReplaceStep::kSync, target_)) return Fail(error);
  if (!unsynced_ && ::fsync(fd_) != 0) return Fail(errno);
  if (const int error = AskHook(ReplaceStep::kRename, target_)) return Fail(error);
  if (replace) {
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) return Fail(errno);
  } else if (const int error = RenameNoReplace(temporary_, target_)) {
    return Fail(error);
  }
  temporary_.clear();
  // Open and held until it is in place; synced above, so closing has
  // nothing left to fail on.
  ::close(std::exchange(fd_, -1));
  hold_.Release();
  if (swept_) NoteFolderWritten(folder_);
  // The rename itself made durable; the file is in place either way.
  if (!unsynced_ && !SyncFolderAfter(target_, folder_)) return Fail(NotDurableError(errno));
  return true;
}

void ReplacingFile::Abandon() {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
  hold_.Release();
}

namespace {

// A new file written whole from memory into fd, a file of the folder
// without a name (O_TMPFILE), synced and then linked in under the target's
// name: no aside and no work lock stand in the folder meanwhile, a killed
// writer leaves nothing, and the link never goes over a file. Closes fd. 0
// when the file is in place (the folder not synced yet), an errno when
// writing failed (nothing left), -1 when it must go through an aside
// instead: a name that came meanwhile (which an aside replaces) or a link
// the system refuses.
int WriteUnnamed(int fd, const std::string& target, const std::string& folder,
                 std::string_view content) {
  const auto fail = [fd](int error) {
    ::close(fd);
    return error ? error : EIO;
  };
  if (::fchmod(fd, NewFileMode(folder)) != 0) return fail(errno);
  if (const int error = AskHook(ReplaceStep::kWrite, target)) return fail(error);
  if (!WriteAll(fd, content)) return fail(errno);
  if (const int error = AskHook(ReplaceStep::kSync, target)) return fail(error);
  if (!IsUnsyncedPath(target) && ::fsync(fd) != 0) return fail(errno);
  if (const int error = AskHook(ReplaceStep::kRename, target)) return fail(error);
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  const bool linked =
      ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0;
  ::close(fd);
  return linked ? 0 : -1;
}

}  // namespace

bool WriteFileReplacing(const std::string& path, std::string_view content) {
  std::string target;
  if (!ResolveTarget(path, target)) return false;
  const std::string folder = FolderOf(target);
  struct stat st {};
  // Where the folder's file system has no such files (a share) the aside's
  // way follows.
  const int fd = NamesFile(target) && ::lstat(target.c_str(), &st) != 0 && errno == ENOENT
                     ? ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600)
                     : -1;
  if (fd >= 0) {
    RemoveStaleAsidesBeforeWrite(folder);
    const int written = WriteUnnamed(fd, target, folder, content);
    if (written == 0) {
      NoteFolderWritten(folder);
      // The link made durable; the file is in place either way.
      if (!IsUnsyncedPath(target) && !SyncFolderAfter(target, folder)) {
        errno = NotDurableError(errno);
        return false;
      }
      return true;
    }
    if (written > 0) {
      errno = written;
      return false;
    }
  }
  ReplacingFile file;
  return file.Open(path) && file.Write(content) && file.Commit();
}

namespace {

bool CopyFile(const std::string& source, const std::string& target, bool replace,
              std::string* failed) {
  auto fail = [&](const std::string& path, int error) {
    if (failed) *failed = path;
    errno = error ? error : EIO;
    return false;
  };
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return fail(source, errno);
  struct stat st {};
  if (::fstat(in, &st) != 0 || S_ISDIR(st.st_mode)) {
    const int error = S_ISDIR(st.st_mode) ? EISDIR : errno;
    ::close(in);
    return fail(source, error);
  }
  struct stat there {};
  if (!replace && ::lstat(target.c_str(), &there) == 0) {
    ::close(in);
    return fail(target, EEXIST);
  }
  ReplacingFile file;
  bool ok = file.Open(target);
  char buffer[1 << 16];
  while (ok) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(in);
      return fail(source, error);  // the file abandons its copy
    }
    if (n == 0) break;
    ok = file.Write(buffer, static_cast<std::size_t>(n));
  }
  ok = ok && (replace ? file.Commit() : file.CommitNew());
  ::close(in);
  return ok || fail(target, file.error());
}

}  // namespace

bool CopyFileReplacing(const std::string& source, const std::string& target,
                       std::string* failed) {
  return CopyFile(source, target, true, failed);
}

bool CopyFileAsNew(const std::string& source, const std::string& target, std::string* failed) {
  return CopyFile(source, target, false, failed);
}

}  // namespace platform::win
