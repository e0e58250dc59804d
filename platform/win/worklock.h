#pragma once

#include <string>

namespace platform::win {

// Tells every process and workstation sharing a folder that this process is
// at work on one of its entries (an aside being written, a work or staging
// folder): an open file description lock on the hidden ".<name>.held" beside
// the entry, taken before the entry is made and kept while the object lives.
// Network file systems pass such locks on as byte-range locks, so a
// workstation sees another's; the lock ends with its holder, also with a
// killed one. The sweeps of leftovers keep what a living process holds
// (IsWorkHeld), however long it works and whatever the clocks say.
class WorkLock {
 public:
  WorkLock() = default;
  ~WorkLock() { Release(); }
  WorkLock(WorkLock&& other) noexcept;
  WorkLock& operator=(WorkLock&& other) noexcept;
  WorkLock(const WorkLock&) = delete;
  WorkLock& operator=(const WorkLock&) = delete;

  // Takes the lock for path. False with errno set: EEXIST when another
  // process holds that name (a repeated pid: the caller takes the next
  // name), else why the lock file cannot be made or used (OpenOrCreateFile:
  // a link, a folder...). In a folder without a lock service (ENOLCK) the
  // entry is made unheld: the files the user keeps are written there as
  // before locks; what must not be written unlocked (a database folder's
  // settings, databases, archivings and restores) is refused before.
  bool Hold(const std::string& path);
  // Removes the lock file, then ends the lock.
  void Release();
  // Lets go of the descriptor and leaves the lock file: a forked child's
  // copy of its parent's lock, which the parent still holds.
  void Disown();
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
  std::string lockPath_;
};

// ".<name><extension>" beside path: the hidden companion files of an entry
// (the database layer's ".ldb", a work lock's ".held").
std::string HiddenSidecarPath(const std::string& path, const char* extension);

// ".<name>.held" beside path.
std::string WorkLockPath(const std::string& path);

// Whether a living process holds path: its WorkLock, or the database layer's
// lock file ".<name>.ldb" of a database open under that name. True also when
// it cannot be told (a lock file this account may not open, one that is a
// link or a folder, a folder without a lock service): what cannot be told
// dead is kept. *noLockService (when given) is then true where it cannot be
// told because the folder has no lock service, so nobody there holds one.
bool IsWorkHeld(const std::string& path, bool* noLockService = nullptr);

// What the lock files of path tell of its holder, in more detail.
enum class WorkHolder {
  kNone,           // no lock file stands: a writer that takes none (an older release's)
  kGone,           // its work lock file stands and nobody locks it: the writer is gone
  kHeld,           // a living process holds it, or it cannot be told (kept)
  kNoLockService,  // cannot be told: the folder has no lock service
};
WorkHolder WorkHolderOf(const std::string& path);

}  // namespace platform::win
