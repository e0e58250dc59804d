#pragma once

#include <string>

namespace platform::dao::detail {

// The usage lock of a database file: every open holds a shared lock on the
// first byte of the hidden sidecar ".<name>.ldb" beside the file, an
// exclusive open holds an exclusive one (older releases lock the whole
// file, which conflicts the same way), so an exclusive open fails while any other open exists and
// the other way round, across processes and workstations (open file
// description locks, which network file systems pass on as byte-range locks).
// Within one process two opens of one file conflict the same way.
class FileLock {
 public:
  enum class Result {
    kTaken,     // held, or needless: the folder cannot be written at all
    kInUse,     // another holder conflicts
    kUnusable,  // cannot be taken or tested: error() and path() tell why
  };

  FileLock() = default;
  ~FileLock() { Release(); }
  FileLock(FileLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // A lock file that cannot be made in a folder that cannot be written (a
  // read-only one) gives no lock: nothing can be written there. In a folder
  // that can be written, one that cannot be opened (a link, a folder,
  // another account's 0600 file) or locked (no lock service, ENOLCK) cannot
  // tell whether the database is in use: never taken for free.
  Result Acquire(const std::string& dbPath, bool exclusive);
  void Release();

  // The write turn, a byte of the lock file past the usage lock: a writer
  // that has waited a while for the database's write lock queues for it in
  // the system's order, and every writer looks whether someone waits there
  // before it begins, so a writer that commits without pause lets a waiting
  // one in. Whether another holds the turn now (false when it cannot tell).
  bool TurnTakenByOther() const;
  // Queues for the turn at most milliseconds; true when taken. Not while a
  // lock of an older release covers the turn (it would hold the queue for
  // as long as it has the file open).
  bool TakeTurn(int milliseconds);
  void EndTurn();
  bool Held() const { return fd_ >= 0; }
  int error() const { return error_; }
  const std::string& path() const { return path_; }

 private:
  int fd_ = -1;
  int error_ = 0;
  std::string path_;
};

std::string LockFilePath(const std::string& dbPath);

// Throws the error of an open whose lock was refused (Acquire's result
// other than kTaken): number for one in use, 3050 naming the lock file and
// why for one that cannot be used.
void CheckLock(const FileLock& lock, FileLock::Result result, int number,
               const std::string& dbPath);

}  // namespace platform::dao::detail
