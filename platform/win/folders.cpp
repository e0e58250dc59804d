#include "platform/win/folders.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/win/fileupdate.h"
#include "platform/win/processspace.h"
#include "platform/win/worklock.h"

namespace platform::win {
namespace {

// The variable's value when it is set and not empty.
const char* EnvValue(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

std::string HomeDir() {
  if (const char* home = EnvValue("HOME")) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/";
}

std::string XdgDir(const char* variable, const char* fallback) {
  if (const char* value = EnvValue(variable); value && value[0] == '/')
    return WithoutTrailingSlash(value);
  return JoinPath(HomeDir(), fallback);
}

std::string ConfigDir() {
  if (const char* dir = EnvValue("KALDER_CONFIG_DIR")) return WithoutTrailingSlash(dir);
  return JoinPath(XdgDir("XDG_CONFIG_HOME", ".config"), "Kalder");
}

std::string CommonDocumentsDir() {
  if (const char* dir = EnvValue("KALDER_DATA_DIR")) return WithoutTrailingSlash(dir);
  return XdgDir("XDG_DATA_HOME", ".local/share");
}

std::string UserDocumentsDir() {
  const std::string documents = XdgDir("XDG_DOCUMENTS_DIR", "Documents");
  std::error_code ec;
  return std::filesystem::is_directory(documents, ec) ? documents : HomeDir();
}

std::string DefaultDatabaseDir() { return JoinPath(CommonDocumentsDir(), "Kalder/Dane"); }

std::string ProgramDir() {
  if (const char* dir = EnvValue("KALDER_PROGRAM_DIR")) return WithoutTrailingSlash(dir);
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return ".";
  return exe.parent_path().string();
}

std::string TempDir() {
  if (const char* dir = EnvValue("TMPDIR")) return WithoutTrailingSlash(dir);
  return "/tmp";
}

std::string JoinPath(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  std::size_t end = a.size();
  while (end > 1 && a[end - 1] == '/') --end;
  std::size_t start = 0;
  while (start < b.size() && b[start] == '/') ++start;
  std::string joined = a.substr(0, end);
  if (joined != "/") joined.push_back('/');
  joined.append(b, start, std::string::npos);
  return joined;
}

namespace {

std::string ParentOf(const std::string& path) {
  std::size_t end = path.size();
  while (end > 1 && path[end - 1] == '/') --end;
  const std::size_t slash = path.rfind('/', end - 1);
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The temporary folders this process made; removed at its normal end.
class ProgramTempFolders {
 public:
  ~ProgramTempFolders() {
    for (Made& made : made_) {
      if (made.owner == ::getpid())
        RemoveFolderTree(made.path);
      else
        made.hold.Disown();  // a forked child's: its parent's folder and lock stay
    }
  }
  std::string For(const std::string& base) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const pid_t self = ::getpid();
    for (const Made& made : made_)
      if (made.owner == self && made.base == base) return made.path;
    // One name per process and user, so every copy of this layer in the
    // process (the document library has its own) finds the same folder; a
    // name someone else took first gives way to a fresh one. The tag of the
    // pid space, so a sweep of another space goes by the work lock alone.
    const std::string tag = ProcessSpaceTag();
    const std::string prefix =
        JoinPath(base, "kalder-" + std::to_string(self) + "-" + (tag.empty() ? "" : tag + "-"));
    std::string folder = prefix + std::to_string(::geteuid());
    // Held from before it is made, as an aside is; another copy of this
    // layer in the process holding it already (EEXIST) holds it for both.
    WorkLock hold;
    hold.Hold(folder);
    if (::mkdir(folder.c_str(), 0700) != 0) {
      struct stat st {};
      const bool ours = errno == EEXIST && ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
                        st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
      if (!ours) {
        hold.Release();
        folder = prefix + "XXXXXX";
        if (!::mkdtemp(folder.data())) return base;
        hold.Hold(folder);
      }
    }
    made_.push_back({base, folder, self, std::move(hold)});
    return folder;
  }

 private:
  struct Made {
    std::string base;
    std::string path;
    pid_t owner;
    WorkLock hold;
  };
  std::mutex mutex_;
  std::vector<Made> made_;
};

}  // namespace

std::string ProgramTempDir() {
  static ProgramTempFolders folders;
  return folders.For(TempDir());
}

bool IsGroupSharedFolder(const std::string& folder) {
  struct stat st {};
  return ::stat(folder.empty() ? "." : folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
         (st.st_mode & S_IWGRP) != 0;
}

unsigned NewFileMode(const std::string& folder) {
  return IsGroupSharedFolder(folder) ? 0660 : 0600;
}

unsigned NewFolderMode(const std::string& parent) {
  return IsGroupSharedFolder(parent) ? 0770 : 0700;
}

void UseFileCreationMaskOf(const std::string& folder) {
  ::umask(!folder.empty() && IsGroupSharedFolder(folder) ? 007 : 077);
}

FolderCreationMask::FolderCreationMask(const std::string& folder) : previous_(::umask(077)) {
  UseFileCreationMaskOf(folder);
}

FolderCreationMask::~FolderCreationMask() { ::umask(static_cast<mode_t>(previous_)); }

bool SetNewFileMode(const std::string& path) {
  return ::chmod(path.c_str(), NewFileMode(ParentOf(path))) == 0;
}

namespace {

// A file of the program's own in a folder (a lock file) is used only as what
// it claims: a regular file with no other name (a hard link may be any
// file of another folder), reached without a link.
bool IsPlainFile(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  if (!S_ISREG(st.st_mode)) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return false;
  }
  if (st.st_nlink > 1) {
    errno = EMLINK;
    return false;
  }
  return true;
}

// One of this account's files that an older release left 0600 in a folder
// it shares is given the group's part of the folder's mode, so the other
// accounts can use it again.
void MendSharedMode(int fd, const std::string& path) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid()) return;
  const mode_t wanted = static_cast<mode_t>(NewFileMode(ParentOf(path)));
  if ((st.st_mode & wanted) != wanted) ::fchmod(fd, (st.st_mode & 07777) | wanted);
}

}  // namespace

int OpenPlainFile(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0 || IsPlainFile(fd)) return fd;
  const int error = errno;
  ::close(fd);
  errno = error;
  return -1;
}

int OpenOrCreateFile(const std::string& path, int flags) {
  // Mostly the file stands; a missing one is made exclusively, so only the
  // file made here gets the mode, and one made meanwhile is opened.
  for (int attempt = 0; attempt < 3; ++attempt) {
    int fd = OpenPlainFile(path, flags);
    if (fd >= 0) {
      if ((flags & O_ACCMODE) != O_RDONLY) MendSharedMode(fd, path);
      return fd;
    }
    if (errno != ENOENT) return -1;
    fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
      if (::fchmod(fd, NewFileMode(ParentOf(path))) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(path.c_str());
        errno = error;
        return -1;
      }
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

bool IdentifyOwnFolder(const std::string& path, FolderIdentity& identity) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return false;
  errno = S_ISLNK(st.st_mode)        ? ELOOP
          : !S_ISDIR(st.st_mode)     ? ENOTDIR
          : st.st_uid != ::geteuid() ? EPERM
                                     : 0;
  if (errno != 0) return false;
  identity = {static_cast<unsigned long long>(st.st_dev),
              static_cast<unsigned long long>(st.st_ino)};
  return true;
}

bool IsSameFolder(const std::string& path, const FolderIdentity& identity) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
      static_cast<unsigned long long>(st.st_dev) == identity.device &&
      static_cast<unsigned long long>(st.st_ino) == identity.inode)
    return true;
  errno = ELOOP;
  return false;
}

bool SetNewFolderMode(const std::string& path) {
  // The exact mode, whatever the creation mask; the set-group-ID bit the
  // system gave the new folder stays.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  const unsigned mode = (st.st_mode & S_ISGID) | NewFolderMode(ParentOf(path));
  return (st.st_mode & 07777) == mode || ::chmod(path.c_str(), mode) == 0;
}

bool CreateNewFolder(const std::string& path) {
  if (path.empty()) {
    errno = ENOENT;
    return false;
  }
  if (::mkdir(path.c_str(), 0700) != 0) return false;
  SetNewFolderMode(path);
  return true;
}

bool CreateFolder(const std::string& path) {
  if (CreateNewFolder(path)) return true;
  const int error = errno;
  struct stat st {};
  if (error == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
  errno = error == EEXIST ? ENOTDIR : error;
  return false;
}

bool CreateDirectories(const std::string& path) {
  if (path.empty()) {
    errno = ENOENT;
    return false;
  }
  // Every '/' after the first character ends one level; the whole path is the last.
  for (std::size_t i = 1; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != '/') continue;
    if (path[i - 1] == '/') continue;
    const std::string level = path.substr(0, i);
    struct stat st {};
    if (::stat(level.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
    if (!CreateFolder(level)) return false;
  }
  return true;
}

}  // namespace platform::win
