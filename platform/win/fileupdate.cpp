#include "platform/win/fileupdate.h"

#include <dirent.h>
#include <ftw.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/win/fileerrors.h"
#include "platform/win/folders.h"
#include "platform/win/ofdlock.h"
#include "platform/win/processspace.h"
#include "platform/win/replacingfile.h"
#include "platform/win/staging.h"
#include "platform/win/worklock.h"

namespace platform::win {
namespace {

// fcntl locks belong to the process, so threads of one process are kept
// apart by this mutex; the lock file keeps processes and workstations apart.
std::mutex gFileUpdateMutex;
std::atomic<unsigned> gTempCounter{0};
thread_local int tLastUpdateError = 0;
// The file the last failure was of, where it is not the file being changed
// (its lock file) or is one the write refused (a link): its cause is told.
thread_local std::string tLastUpdateFile;

OversizeFileHandler& OversizeHandler() {
  static OversizeFileHandler handler;
  return handler;
}

// Fails with the error of the moment (or the one given).
bool Fail(int error = 0) {
  tLastUpdateError = error ? error : (errno ? errno : EIO);
  return false;
}

bool FailOn(const std::string& file, int error) {
  Fail(error);
  tLastUpdateFile = file;
  return false;
}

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

// The new content in place of the file (a ReplacingFile: aside, synced,
// renamed), the failure's errno kept for the caller.
bool ReplaceFile(const std::string& target, const std::string& content) {
  ReplacingFile file;
  // The start sweeps the settings folders; a write of a setting does not.
  if (file.Open(target, false) && file.Write(content) && file.Commit()) return true;
  return Fail(file.error());
}

// The folder and the name of a path whose link (if any, and only one of
// IsOwnLink) is resolved.
bool SplitTarget(const std::string& path, std::string& target, std::string& dir,
                 std::string& name) {
  if (!ResolveTarget(path, target)) return FailOn(path, ELOOP);
  const std::size_t slash = target.rfind('/');
  dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
  name = slash == std::string::npos ? target : target.substr(slash + 1);
  return !name.empty() || Fail(EINVAL);
}

// Whether path lies in the user's own settings folder.
bool InOwnSettingsFolder(const std::string& dir) {
  const std::string own = ConfigDir();
  return dir == own || (dir.size() > own.size() && dir.compare(0, own.size(), own) == 0 &&
                        dir[own.size()] == '/');
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& path) {
  FdCloser in(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0) return std::nullopt;
  std::string content;
  if (!ReadAllFd(in.get(), content)) return std::nullopt;
  return content;
}

std::optional<std::string> ReadSettingsFile(const std::string& path) {
  // Only a regular file, and a link only of IsOwnLink: a folder, a pipe or a
  // device never stands for settings.
  const int noFollow = IsOwnLink(path) ? 0 : O_NOFOLLOW;
  FdCloser in(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | noFollow));
  if (in.get() < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  if (static_cast<std::uint64_t>(st.st_size) > kMaxSettingsFileSize) {
    if (OversizeHandler()) OversizeHandler()(path, static_cast<std::uint64_t>(st.st_size));
    return std::nullopt;
  }
  std::string content;
  if (!ReadAllFd(in.get(), content)) return std::nullopt;
  return content;
}

OversizeFileHandler SetOversizeFileHandler(OversizeFileHandler handler) {
  return std::exchange(OversizeHandler(), std::move(handler));
}

int LastFileUpdateError() { return tLastUpdateError; }

void SetLastFileUpdateError(int error) {
  tLastUpdateError = error;
  tLastUpdateFile.clear();
}

std::string LastFileUpdateCause() {
  return tLastUpdateFile.empty() ? std::string()
                                 : UnusableFileText(tLastUpdateFile, tLastUpdateError);
}

std::string TemporarySiblingPath(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string tag = ProcessSpaceTag();
  return dir + "." + name + "." + (tag.empty() ? "" : tag + ".") + std::to_string(::getpid()) +
         "." + std::to_string(TemporaryNameBase() + gTempCounter++ % 100000000u) + ".tmp";
}

namespace {

// A temporary name ".<name>.<tag>.<pid>.<n>.tmp" (".<name>.<pid>.<n>.tmp"
// of older releases, without the tag of the writer's pid space), also with
// the database layer's "-journal" after it or its lock file ".<...>.ldb", or
// its work lock ".<...>.held", or a temporary folder of a process of the
// program ("kalder-<pid>-[<tag>-]..."): the process, its space and the entry
// whose holder decides (the temporary file itself for its companions). Pid 0
// for other names.
struct TemporaryName {
  long pid = 0;
  std::string_view tag;
  std::string_view entry;
};

// "<pid>-[<tag>-]..." after "kalder-".
TemporaryName ParseProgramFolderName(std::string_view whole, std::string_view rest) {
  long pid = 0;
  std::size_t at = 0;
  for (; at < rest.size() && rest[at] >= '0' && rest[at] <= '9' && pid < 100000000; ++at)
    pid = pid * 10 + (rest[at] - '0');
  if (at == 0 || at >= rest.size() || rest[at] != '-') return {};
  const std::string_view after = rest.substr(at + 1);
  const std::string_view tag =
      after.size() > 9 && after[8] == '-' && LooksLikeSpaceTag(after.substr(0, 8))
          ? after.substr(0, 8)
          : std::string_view();
  return {pid, tag, whole};
}

TemporaryName ParseTemporaryName(std::string_view name) {
  constexpr std::string_view kProgram = "kalder-";
  if (name.substr(0, kProgram.size()) == kProgram)
    return ParseProgramFolderName(name, name.substr(kProgram.size()));
  for (const std::string_view tail :
       {std::string_view("-journal"), std::string_view(".ldb"), std::string_view(".held")}) {
    if (name.size() > tail.size() && name.substr(name.size() - tail.size()) == tail) {
      name.remove_suffix(tail.size());
      if (tail != "-journal") {
        if (name.empty() || name.front() != '.') return {};
        name.remove_prefix(1);
        // The work lock of a program's temporary folder.
        if (tail == ".held" && name.substr(0, kProgram.size()) == kProgram)
          return ParseProgramFolderName(name, name.substr(kProgram.size()));
      }
      break;
    }
  }
  const std::string_view entry = name;
  constexpr std::string_view kTmp = ".tmp";
  if (name.size() < 8 || name.front() != '.' || name.substr(name.size() - kTmp.size()) != kTmp)
    return {};
  name.remove_suffix(kTmp.size());
  auto number = [&name]() -> long {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot + 1 == name.size()) return -1;
    long value = 0;
    for (const char c : name.substr(dot + 1)) {
      if (c < '0' || c > '9' || value > 100000000) return -1;
      value = value * 10 + (c - '0');
    }
    name = name.substr(0, dot);
    return value;
  };
  if (number() < 0) return {};
  const long pid = number();
  if (pid <= 0 || name.size() <= 1) return {};
  // A target whose own name ends so reads as tagged: its entry is judged as
  // another space's, by its lock and age, as an untagged one is.
  std::string_view tag;
  if (name.size() > 10 && name[name.size() - 9] == '.' && LooksLikeSpaceTag(name.substr(name.size() - 8)))
    tag = name.substr(name.size() - 8);
  return {pid, tag, entry};
}

}  // namespace

bool SyncFolderOf(const std::string& path) {
  if (IsUnsyncedPath(path)) return true;
  const std::size_t slash = path.rfind('/');
  return SyncFolder(slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash)));
}

bool SyncFolder(const std::string& folder) {
  FdCloser dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) return false;
  // EINVAL: a file system that has no sync of folders (it keeps names as it
  // keeps them); nothing more can be done there.
  return ::fsync(dir.get()) == 0 || errno == EINVAL;
}

namespace {

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

}  // namespace

bool RemoveFolderTree(const std::string& path) {
  return ::nftw(path.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS) == 0;
}

namespace {

// How old an entry no living process holds must be before it goes: a writer
// of an older release takes no work lock, and a new one takes it a moment
// before it makes the entry.
constexpr std::time_t kStaleSeconds = 60;
// In a folder without a lock service nobody can hold an entry, so a writer
// of another workstation is seen by nothing but its entry's age: an hour
// spans the longest pause of a writer between its writes (an archive read
// back before its rename).
constexpr std::time_t kUnlockedStaleSeconds = 3600;

// Whether the entry of a temporary name is someone's, and else how old (by
// the folder's clock) it must be before it goes. A work lock held anywhere
// keeps it; one that stands and nobody locks says its writer is gone,
// whatever the pid. Without a work lock file (an older release's writer,
// which takes none) or where locks cannot be told, the pid decides only for
// a name of this machine and pid space; else only the age.
struct Verdict {
  bool someones = false;
  std::time_t age = 0;
};

Verdict Judge(const std::string& prefix, const TemporaryName& name) {
  switch (WorkHolderOf(prefix + std::string(name.entry))) {
    case WorkHolder::kHeld:
      return {true, 0};
    case WorkHolder::kGone:
      return {false, kStaleSeconds};
    case WorkHolder::kNoLockService:
      if (RunsInThisProcessSpace(name.pid, name.tag)) return {true, 0};
      return {false, kUnlockedStaleSeconds};
    case WorkHolder::kNone:
      break;
  }
  if (RunsInThisProcessSpace(name.pid, name.tag)) return {true, 0};
  return {false, kStaleSeconds};
}

// The folder's own clock: the time of a file made there just now (a file
// server's clock, not this machine's). Nothing when no file can be made
// there, where nothing could be removed either.
std::optional<std::time_t> FolderNow(const std::string& prefix) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::string probe = TemporarySiblingPath(prefix + ".clock");
    FdCloser fd(::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (fd.get() < 0) {
      if (errno == EEXIST) continue;
      return std::nullopt;
    }
    struct stat st {};
    const bool read = ::fstat(fd.get(), &st) == 0;
    ::unlink(probe.c_str());
    if (read) return st.st_mtime;
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

bool LacksLockService(const std::string& folder) {
  const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::string probe = TemporarySiblingPath(prefix + ".locks");
    FdCloser fd(::open(probe.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (fd.get() < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    const bool none = OtherFileLock(fd.get()) < 0 && errno == ENOLCK;
    ::unlink(probe.c_str());
    return none;
  }
  return false;
}

namespace {

// kept, when given, counts the temporary entries the sweep left in place
// (someone's, or too young).
int RemoveStale(const std::string& folder, bool folders, int* kept = nullptr) {
  if (kept) *kept = 0;
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) {
    if (kept) *kept = 1;
    return 0;
  }
  const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  std::optional<std::time_t> now;
  bool clockRead = false;
  int removed = 0;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (!entry) {
      // A listing cut short is no proof that nothing is left.
      if (errno != 0 && kept) ++*kept;
      break;
    }
    const TemporaryName name = ParseTemporaryName(entry->d_name);
    if (name.pid == 0) continue;
    bool gone = false;
    const std::string path = prefix + entry->d_name;
    struct stat st {};
    const Verdict verdict = Judge(prefix, name);
    if (!verdict.someones && ::lstat(path.c_str(), &st) == 0) {
      if (!clockRead) {
        now = FolderNow(prefix);
        clockRead = true;
      }
      if (now && *now - st.st_mtime >= verdict.age) {
        if (S_ISREG(st.st_mode)) {
          gone = ::unlink(path.c_str()) == 0;
        } else if (folders && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()) {
          // A work folder of a writer killed midway (an import's), with its content.
          gone = RemoveFolderTree(path);
        }
      }
    }
    if (gone)
      ++removed;
    else if (kept)
      ++*kept;
  }
  ::closedir(dir);
  return removed;
}

}  // namespace

int RemoveStaleTemporaryFiles(const std::string& folder) { return RemoveStale(folder, true); }

int RemoveStaleAsides(const std::string& folder) { return RemoveStale(folder, false); }

namespace {

// What a writer of this process last learnt of a folder: when it was last
// swept and whether that sweep left any temporary entry, and the folder as
// the last write there left it.
struct SweptFolder {
  dev_t dev = 0;
  ino_t ino = 0;
  timespec mtime{}, ctime{};
  std::int64_t swept = 0;  // seconds since boot, suspended time included
  bool clean = false;
  bool written = false;
};

std::int64_t SecondsSinceBoot() {
  timespec t{};
  ::clock_gettime(CLOCK_BOOTTIME, &t);
  return t.tv_sec;
}

std::mutex gSweptMutex;
std::map<std::string, SweptFolder> gSwept;

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

int RemoveStaleAsidesBeforeWrite(const std::string& folder) {
  struct stat st {};
  const bool read = ::stat(folder.empty() ? "." : folder.c_str(), &st) == 0;
  const std::int64_t now = SecondsSinceBoot();
  {
    const std::lock_guard<std::mutex> lock(gSweptMutex);
    const auto known = gSwept.find(folder);
    if (read && known != gSwept.end()) {
      const SweptFolder& f = known->second;
      if (f.clean && f.written && f.dev == st.st_dev && f.ino == st.st_ino &&
          SameTime(f.mtime, st.st_mtim) && SameTime(f.ctime, st.st_ctim) &&
          now - f.swept < kStaleSeconds)
        return 0;
    }
  }
  int kept = 0;
  const int removed = RemoveStale(folder, false, &kept);
  const std::lock_guard<std::mutex> lock(gSweptMutex);
  SweptFolder& f = gSwept[folder];
  f = SweptFolder();
  f.swept = now;
  f.clean = read && kept == 0;
  return removed;
}

void NoteFolderWritten(const std::string& folder) {
  struct stat st {};
  const bool read = ::stat(folder.empty() ? "." : folder.c_str(), &st) == 0;
  const std::lock_guard<std::mutex> lock(gSweptMutex);
  const auto known = gSwept.find(folder);
  if (known == gSwept.end()) return;
  SweptFolder& f = known->second;
  f.written = read;
  f.dev = st.st_dev;
  f.ino = st.st_ino;
  f.mtime = st.st_mtim;
  f.ctime = st.st_ctim;
}

bool IsLeftoverOfCutUpdate(const std::string& folder, const std::string& name,
                           const std::string& fileName) {
  if (name == "." + fileName + ".lock") return true;
  const TemporaryName parsed = ParseTemporaryName(name);
  const std::string prefix = "." + fileName + ".";
  if (parsed.pid == 0 || parsed.entry.substr(0, prefix.size()) != prefix) return false;
  return !Judge(folder.empty() || folder.back() == '/' ? folder : folder + "/", parsed).someones;
}

namespace {

// A folder of this account's alone in base for the locks of LockOnThisMachine;
// empty when it cannot be made or another account's stands under its name.
std::string OwnLockFolder(const std::string& base) {
  const std::string folder = JoinPath(base, "kalder-settings-locks-" + std::to_string(::geteuid()));
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
      (st.st_mode & 077) != 0)
    return {};
  return folder;
}

// The settings file at dir/name kept from this machine's other processes
// where its own folder has no lock service: a lock on a file named after
// its path in a folder of this account's in a local folder that has locks
// ($XDG_RUNTIME_DIR, else the temporary folder). Its descriptor while held,
// else -1.
int LockOnThisMachine(const std::string& dir, const std::string& name) {
  char real[PATH_MAX];
  const std::string path = std::string(::realpath(dir.c_str(), real) ? real : dir.c_str()) + "/" + name;
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(StableHash(path)));
  const std::string file = name.substr(0, 64) + "." + hash + ".lock";
  // One place for every process of the account (they share the session's
  // variables): two places would keep nobody apart.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string folder = OwnLockFolder(runtime && runtime[0] == '/' ? runtime : TempDir());
  if (folder.empty()) return -1;
  const int fd = OpenOrCreateFile(JoinPath(folder, file), O_RDWR);
  if (fd < 0 || WaitFileLock(fd, F_WRLCK) == 0) return fd;
  ::close(fd);
  return -1;
}

// Runs work(target, dir) under the file's lock.
bool WithFileLock(const std::string& path,
                  const std::function<bool(const std::string&, const std::string&)>& work) {
  tLastUpdateFile.clear();
  std::string target, dir, name;
  if (!SplitTarget(path, target, dir, name)) return false;

  const std::lock_guard<std::mutex> guard(gFileUpdateMutex);
  const std::string lockPath = (dir == "/" ? "" : dir) + "/." + name + ".lock";
  // Every account that writes the file opens its lock file for writing: a
  // new one is the folder's (0660 in a folder shared with its group).
  FdCloser lock(OpenOrCreateFile(lockPath, O_RDWR));
  if (lock.get() < 0) return FailOn(lockPath, errno);
  int onThisMachine = -1;
  if (const int refused = WaitFileLock(lock.get(), F_WRLCK)) {
    // A folder without a lock service: another workstation's write could be
    // lost unseen. Only the user's own settings are written there, kept
    // from the program's other processes of this machine by a local lock
    // (two machines sharing one home at the same moment stay unguarded).
    if (refused != ENOLCK || !InOwnSettingsFolder(dir)) return FailOn(lockPath, refused);
    onThisMachine = LockOnThisMachine(dir, name);
    if (onThisMachine < 0) return FailOn(lockPath, ENOLCK);
  }
  const FdCloser local(onThisMachine);
  // The locks go with their descriptors, after the work.
  return work(target, dir);
}

}  // namespace

bool UpdateFileLocked(const std::string& path, const std::function<bool(std::string&)>& change,
                      std::size_t maxSize) {
  return WithFileLock(path, [&](const std::string& target, const std::string&) {
    std::string content;
    struct stat st = {};
    bool exists = false;
    {
      // The target was resolved: a link there now is none of IsOwnLink.
      FdCloser in(::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
      if (in.get() >= 0) {
        exists = ::fstat(in.get(), &st) == 0;
        if (!exists) return Fail();
        if (!S_ISREG(st.st_mode)) return FailOn(target, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
        if (static_cast<std::uint64_t>(st.st_size) > maxSize) return Fail(EFBIG);
        if (!ReadAllFd(in.get(), content)) return Fail();
      } else if (errno == ELOOP) {
        return FailOn(target, ELOOP);
      } else if (errno != ENOENT) {
        return Fail();
      }
    }
    tLastUpdateError = 0;
    if (!change(content)) return true;
    return ReplaceFile(target, content);
  });
}

bool ReplaceFileLocked(const std::string& path, const std::string& content) {
  return WithFileLock(path, [&](const std::string& target, const std::string&) {
    tLastUpdateError = 0;
    return ReplaceFile(target, content);
  });
}

}  // namespace platform::win
