#pragma once

#include <string>

namespace backup {

// The archiver's lock of a database folder, ".archiver.lock" in it. A restore
// holds it exclusively from its start to its end; an archiving holds it
// shared. Open file description locks: every process and workstation sharing
// the folder sees them, and they end with their holder, also a killed one.
// Only an exclusive holder undoes a restore cut off or removes the staging and
// working folders of runs gone: while it holds the lock no other run lives,
// whatever its pid or its machine. An exclusive holder writes its
// workstation and account into the file, for the others' message.
class FolderRunLock {
 public:
  enum class Result {
    kTaken,
    kRestoreRunning,    // held exclusively by another (holder() tells who)
    kArchivingRunning,  // held shared by archivings elsewhere
    kFailed,            // the lock file cannot be made, used or locked (error())
  };
  // What an exclusive holder does, for the others' message.
  enum class Work { kRestore, kCleanup };

  FolderRunLock() = default;
  ~FolderRunLock() { Release(); }
  FolderRunLock(const FolderRunLock&) = delete;
  FolderRunLock& operator=(const FolderRunLock&) = delete;

  // Neither waits. A folder this account cannot write in is taken without a
  // lock: nothing can be written there. A lock file that cannot be used (a
  // link, a folder, another account's 0600 file) or locked (a folder
  // without a lock service, ENOLCK) in a folder that can be written fails:
  // another run there cannot be told.
  Result TakeExclusive(const std::string& folder, Work work);
  Result TakeShared(const std::string& folder);
  // The exclusive lock held turned into a shared one at once.
  void Share();
  void Release();

  // After kRestoreRunning: "stanowisko <host>, konto <account>" and what it
  // does, as the holder wrote them; empty when it wrote nothing.
  const std::string& holder() const { return holder_; }
  bool holderCleansUp() const { return holderCleansUp_; }
  int error() const { return error_; }
  const std::string& path() const { return path_; }

 private:
  Result Take(const std::string& folder, bool exclusive);

  int fd_ = -1;
  std::string path_;
  std::string holder_;
  bool holderCleansUp_ = false;
  int error_ = 0;
};

// What an archiver run that finds another one at work in the folder (result
// kRestoreRunning or kArchivingRunning) says: what runs, where, and to wait
// for its end; for an archiving, a restore, or the start's line in the log.
enum class RunAsking { kArchiving, kRestoring, kStart };
std::string RunningElsewhereText(const FolderRunLock& lock, FolderRunLock::Result result,
                                 RunAsking asking);

// What a run says whose lock failed (kFailed) where the lock file or the
// folder is the cause: the file and why, or the folder without a lock
// service; empty where the error alone tells it (the file-error message).
std::string RunLockFailureText(const FolderRunLock& lock, RunAsking asking);

}  // namespace backup
