#include "platform/dao/detail/filelock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dao/daoconst.h"
#include "platform/dao/exception.h"
#include "platform/win/fileerrors.h"
#include "platform/win/folders.h"
#include "platform/win/ofdlock.h"
#include "platform/win/worklock.h"

namespace platform::dao::detail {
namespace {

// The usage lock's byte and the write turn's, past it.
constexpr off_t kUsageByte = 0;
constexpr off_t kTurnByte = 1;

std::string FolderOfLock(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

}  // namespace

std::string LockFilePath(const std::string& dbPath) {
  return win::HiddenSidecarPath(dbPath, ".ldb");
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = other.fd_;
    other.fd_ = -1;
    error_ = other.error_;
    path_ = std::move(other.path_);
  }
  return *this;
}

FileLock::Result FileLock::Acquire(const std::string& dbPath, bool exclusive) {
  Release();
  path_ = LockFilePath(dbPath);
  error_ = 0;
  // A new lock file is the folder's, so every account sharing it can lock.
  int fd = win::OpenOrCreateFile(path_, O_RDWR);
  if (fd < 0 && !exclusive && (errno == EACCES || errno == EPERM))
    fd = win::OpenPlainFile(path_, O_RDONLY);
  if (fd < 0) {
    error_ = errno;
    if (error_ == EROFS || ((error_ == EACCES || error_ == EPERM || error_ == ENOENT) &&
                            ::access(FolderOfLock(path_).c_str(), W_OK) != 0))
      return Result::kTaken;
    return Result::kUnusable;
  }
  const int refused = win::TryFileLock(fd, exclusive ? F_WRLCK : F_RDLCK, kUsageByte, 1);
  if (refused != 0) {
    ::close(fd);
    if (refused == EAGAIN || refused == EACCES) return Result::kInUse;
    error_ = refused;
    return Result::kUnusable;
  }
  fd_ = fd;
  return Result::kTaken;
}

void FileLock::Release() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

bool FileLock::TurnTakenByOther() const {
  return fd_ >= 0 && win::OtherFileLock(fd_, kTurnByte, 1) == F_WRLCK;
}

bool FileLock::TakeTurn(int milliseconds) {
  if (fd_ < 0 || win::OtherFileLock(fd_, kTurnByte, 1) == F_RDLCK) return false;
  return win::WaitFileLockFor(fd_, F_WRLCK, kTurnByte, 1, milliseconds) == 0;
}

void FileLock::EndTurn() {
  if (fd_ >= 0) win::TryFileLock(fd_, F_UNLCK, kTurnByte, 1);
}

void CheckLock(const FileLock& lock, FileLock::Result result, int number,
               const std::string& dbPath) {
  if (result == FileLock::Result::kTaken) return;
  if (result == FileLock::Result::kInUse) ThrowDaoError(number, dbPath);
  std::string cause = win::UnusableFileText(lock.path(), lock.error());
  if (cause.empty())
    cause = "Pliku blokady " + lock.path() +
            " nie można użyć: " + win::FileErrorText(lock.error()) + ".";
  if (lock.error() != ENOLCK)
    cause += " Nie można więc sprawdzić, czy baza danych jest używana na innym stanowisku.";
  throw CdbException(DaoErrorCode(err::kCannotLock),
                     DaoErrorDescription(err::kCannotLock, dbPath) + " " + cause);
}

}  // namespace platform::dao::detail
