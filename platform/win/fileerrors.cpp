#include "platform/win/fileerrors.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <string>

#include "platform/win/folders.h"

namespace platform::win {

namespace {

// Past every errno: the sync's errno is kept below it.
constexpr int kNotDurableMark = 1 << 20;

}  // namespace

int NotDurableError(int syncError) { return kNotDurableMark | (syncError > 0 ? syncError : EIO); }

bool IsNotDurableError(int error) { return error > 0 && (error & kNotDurableMark) != 0; }

int SyncErrorOf(int error) { return IsNotDurableError(error) ? error & (kNotDurableMark - 1) : error; }

FileFault ClassifyFileError(int error) {
  if (IsNotDurableError(error)) return FileFault::kNotDurable;
  switch (error) {
    case ENOENT:
      return FileFault::kNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return FileFault::kBadPath;
    case EMFILE:
    case ENFILE:
      return FileFault::kTooManyOpen;
    case EACCES:
    case EPERM:
    case EISDIR:
      return FileFault::kNoRight;
    case EROFS:
      return FileFault::kReadOnly;
    case EBADF:
      return FileFault::kBadHandle;
    case ESPIPE:
      return FileFault::kBadSeek;
    case EIO:
      return FileFault::kDevice;
    case EBUSY:
    case ETXTBSY:
      return FileFault::kInUse;
    case EAGAIN:
    case EDEADLK:
      return FileFault::kLocked;
    case ENOSPC:
    case EDQUOT:
      return FileFault::kNoSpace;
    case EFBIG:
      return FileFault::kTooLarge;
    case EEXIST:
      return FileFault::kExists;
    case ENOTEMPTY:
      return FileFault::kNotEmpty;
    default:
      return FileFault::kOther;
  }
}

const char* FileFaultText(FileFault fault) {
  switch (fault) {
    case FileFault::kNotFound: return "nie znaleziono pliku";
    case FileFault::kBadPath: return "zła ścieżka";
    case FileFault::kTooManyOpen: return "zbyt wiele otwartych plików";
    case FileFault::kNoRight:
    case FileFault::kReadOnly: return "plik jest niedostępny";
    case FileFault::kBadHandle: return "nieprawidłowy uchwyt pliku";
    case FileFault::kBadSeek: return "błąd pozycjonowania w pliku";
    case FileFault::kDevice: return "błąd sprzętu";
    case FileFault::kInUse:
    case FileFault::kLocked: return "wielodostęp";
    case FileFault::kNoSpace:
    case FileFault::kTooLarge: return "brak miejsca na dysku";
    case FileFault::kExists: return "plik o tej nazwie już istnieje";
    case FileFault::kNotEmpty: return "katalog nie jest pusty";
    case FileFault::kNotDurable:
      return "plik zapisano, ale system nie potwierdził jego utrwalenia na dysku, więc plik może "
             "nie przetrwać awarii zasilania";
    case FileFault::kOther: break;
  }
  return nullptr;
}

std::string FileErrorText(int error, const std::string& path) {
  if (error == ENOENT && !path.empty()) {
    const std::size_t slash = path.rfind('/');
    struct stat st {};
    if (slash != std::string::npos && slash > 0 &&
        (::stat(path.substr(0, slash).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)))
      return "nie znaleziono katalogu";
  }
  if (IsNotDurableError(error))
    return std::string(FileFaultText(FileFault::kNotDurable)) + " (" +
           FileErrorText(SyncErrorOf(error)) + ")";
  if (const char* text = FileFaultText(ClassifyFileError(error))) return text;
  // The system's own text is English.
  return "błąd systemu nr " + std::to_string(error);
}

namespace {

std::string FolderOfPath(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

std::string AccountName(uid_t uid) {
  const passwd* pw = ::getpwuid(uid);
  return pw ? pw->pw_name : std::to_string(uid);
}

std::string ModeText(unsigned mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", mode & 07777);
  return text;
}

}  // namespace

std::string NoLockServiceText(const std::string& folder) {
  return "Katalog " + folder +
         " nie obsługuje blokad plików. Udostępnij go z blokadami (np. NFS z usługą blokad, SMB).";
}

std::string LinkTargetText(const std::string& path) {
  char target[PATH_MAX];
  const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
  return n > 0 ? " (do " + std::string(target, static_cast<std::size_t>(n)) + ")" : "";
}

std::string UnusableFileText(const std::string& path, int error) {
  if (error == ENOLCK) return NoLockServiceText(FolderOfPath(path));
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return {};
  const std::string file = "Plik " + path;
  const char* untouched = "; program go nie używa i niczego w nim nie zmienia.";
  if (S_ISLNK(st.st_mode))
    return file + " jest dowiązaniem symbolicznym" + LinkTargetText(path) +
           ", a nie zwykłym plikiem tego katalogu" + untouched;
  if (S_ISDIR(st.st_mode)) return file + " jest katalogiem, a nie zwykłym plikiem" + untouched;
  if (!S_ISREG(st.st_mode)) return file + " nie jest zwykłym plikiem" + untouched;
  if (st.st_nlink > 1)
    return file +
           " ma więcej niż jedną nazwę (dowiązanie twarde), więc może być plikiem spoza tego "
           "katalogu" +
           untouched;
  // Another account's file without the group's part of the mode, in a
  // folder the group shares and this account may write in (elsewhere the
  // folder's rights are the cause).
  const std::string folder = FolderOfPath(path);
  const unsigned wanted = NewFileMode(folder);
  if ((error == EACCES || error == EPERM) && st.st_uid != ::geteuid() &&
      IsGroupSharedFolder(folder) && (st.st_mode & wanted) != wanted &&
      ::access(folder.c_str(), W_OK) == 0) {
    const std::string owner = AccountName(st.st_uid);
    return file + " należy do konta " + owner + " i ma uprawnienia " + ModeText(st.st_mode) +
           ", a musi mieć " + ModeText(st.st_mode | wanted) +
           ", żeby mogły go używać wszystkie konta, które korzystają z katalogu. " +
           "Program konta " + owner +
           " poprawi je sam przy najbliższym użyciu pliku; można też na koncie " + owner +
           " wykonać: chmod " + ModeText(st.st_mode | wanted) + " \"" + path + "\".";
  }
  return {};
}

}  // namespace platform::win
