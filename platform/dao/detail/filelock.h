#pragma once

#include <string>

namespace platform::dao::detail {

// The usage lock of a database file: every open holds a shared lock on the
// hidden sidecar ".<name>.ldb" beside the file, an exclusive open holds an
// exclusive one, so an exclusive open fails while any other open exists and
// the other way round, across processes and workstations (open file
// description locks, which network file systems pass on as byte-range locks).
// Within one process two opens of one file conflict the same way.
class FileLock {
 public:
  FileLock() = default;
  ~FileLock() { Release(); }
  FileLock(FileLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // False when another holder conflicts. A lock file that cannot be made (a
  // read-only folder) gives no lock and true: nothing can be written there.
  bool Acquire(const std::string& dbPath, bool exclusive);
  void Release();
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

std::string LockFilePath(const std::string& dbPath);

}  // namespace platform::dao::detail
