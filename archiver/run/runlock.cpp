#include "archiver/run/runlock.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "database/folder/restorejournal.h"
#include "platform/win/fileerrors.h"
#include "platform/win/folders.h"
#include "platform/win/ofdlock.h"

namespace backup {
namespace {

std::string ThisHolder(FolderRunLock::Work work) {
  char host[256] = {};
  if (::gethostname(host, sizeof host - 1) != 0 || host[0] == '\0')
    std::snprintf(host, sizeof host, "?");
  const passwd* pw = ::getpwuid(::geteuid());
  const std::string account = pw ? pw->pw_name : std::to_string(::geteuid());
  return std::string("stanowisko ") + host + ", konto " + account + "\n" +
         (work == FolderRunLock::Work::kCleanup ? "C" : "R") + "\n";
}

}  // namespace

FolderRunLock::Result FolderRunLock::Take(const std::string& folder, bool exclusive) {
  Release();
  path_ = ArchiverLockPath(folder);
  holder_.clear();
  holderCleansUp_ = false;
  error_ = 0;
  // The folder's mode, so every account of its group can lock it; only a
  // regular file of the folder, never a link's target, is locked and
  // written.
  int fd = platform::win::OpenOrCreateFile(path_, O_RDWR);
  if (fd < 0 && !exclusive && errno == EACCES) fd = platform::win::OpenPlainFile(path_, O_RDONLY);
  if (fd < 0) {
    const int error = errno;
    // Nothing can be written in the folder (or there is none): nothing to
    // keep apart; what the run then fails on tells why.
    if (error == EROFS || error == ENOENT || error == ENOTDIR ||
        ((error == EACCES || error == EPERM) && ::access(folder.c_str(), W_OK) != 0))
      return Result::kTaken;
    error_ = error;
    return Result::kFailed;
  }
  for (int attempt = 0; attempt < 3; ++attempt) {
    // Without a lock service (ENOLCK) another run cannot be told: failed.
    const int error = platform::win::TryFileLock(fd, exclusive ? F_WRLCK : F_RDLCK);
    if (error == 0) {
      fd_ = fd;
      return Result::kTaken;
    }
    if (error != EAGAIN && error != EACCES) {
      ::close(fd);
      error_ = error;
      return Result::kFailed;
    }
    const int other = platform::win::OtherFileLock(fd);
    if (other < 0) {
      error_ = errno;
      ::close(fd);
      return Result::kFailed;
    }
    if (other == F_UNLCK) continue;  // its holder ended meanwhile
    if (other == F_RDLCK) {
      ::close(fd);
      return Result::kArchivingRunning;
    }
    char text[512];
    const ssize_t n = ::pread(fd, text, sizeof text, 0);
    const std::string read = n > 0 ? std::string(text, static_cast<std::size_t>(n)) : std::string();
    const std::size_t end = read.find('\n');
    if (end != std::string::npos) {
      holder_ = read.substr(0, end);
      holderCleansUp_ = read.compare(end + 1, 1, "C") == 0;
    }
    ::close(fd);
    return Result::kRestoreRunning;
  }
  ::close(fd);
  error_ = EAGAIN;
  return Result::kFailed;
}

FolderRunLock::Result FolderRunLock::TakeExclusive(const std::string& folder, Work work) {
  const Result result = Take(folder, true);
  if (result == Result::kTaken && fd_ >= 0) {
    const std::string text = ThisHolder(work);
    if (::ftruncate(fd_, 0) == 0) {
      [[maybe_unused]] const ssize_t written = ::pwrite(fd_, text.data(), text.size(), 0);
    }
  }
  return result;
}

FolderRunLock::Result FolderRunLock::TakeShared(const std::string& folder) {
  return Take(folder, false);
}

void FolderRunLock::Share() {
  if (fd_ < 0) return;
  // No holder named once there is none.
  [[maybe_unused]] const int truncated = ::ftruncate(fd_, 0);
  // Turning its own lock into a weaker one never conflicts.
  platform::win::TryFileLock(fd_, F_RDLCK);
}

void FolderRunLock::Release() {
  if (fd_ < 0) return;
  // An exclusive holder's name goes with it (a shared holder may not write).
  if (platform::win::OtherFileLock(fd_) == F_UNLCK) {
    [[maybe_unused]] const int truncated = ::ftruncate(fd_, 0);
  }
  ::close(fd_);
  fd_ = -1;
}

std::string RunLockFailureText(const FolderRunLock& lock, RunAsking asking) {
  std::string cause = platform::win::UnusableFileText(lock.path(), lock.error());
  if (cause.empty()) return {};
  if (lock.error() != ENOLCK)
    cause +=
        " Nie można więc sprawdzić, czy w katalogu trwa archiwizacja lub odtwarzanie archiwum.";
  switch (asking) {
    case RunAsking::kArchiving:
      return "Nie można zarchiwizować bazy danych.\n" + cause;
    case RunAsking::kRestoring:
      return "Nie można odtworzyć archiwum.\n" + cause;
    case RunAsking::kStart:
      break;
  }
  return cause;
}

std::string RunningElsewhereText(const FolderRunLock& lock, FolderRunLock::Result result,
                                 RunAsking asking) {
  const std::string who = lock.holder().empty() ? "na innym stanowisku" : lock.holder();
  std::string what;
  if (result == FolderRunLock::Result::kArchivingRunning)
    what = "trwa archiwizacja.\nPoczekaj na jej zakończenie i spróbuj ponownie.";
  else if (lock.holderCleansUp())
    what = "Archiwizator cofa przerwane odtwarzanie archiwum (" + who +
           ").\nSpróbuj ponownie za chwilę.";
  else
    what = "trwa odtwarzanie archiwum (" + who +
           ").\nPoczekaj na jego zakończenie i spróbuj ponownie.";
  switch (asking) {
    case RunAsking::kArchiving:
      return "Nie można zarchiwizować bazy danych, bo w jej katalogu " + what;
    case RunAsking::kRestoring:
      return "Nie można odtworzyć archiwum, bo w katalogu bazy danych " + what;
    case RunAsking::kStart:
      break;
  }
  return "W katalogu bazy danych " + what;
}

}  // namespace backup
