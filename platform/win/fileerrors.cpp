#include "platform/win/fileerrors.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace platform::win {

FileFault ClassifyFileError(int error) {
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
    case EROFS:
    case EISDIR:
      return FileFault::kNoRight;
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
    case EFBIG:
      return FileFault::kNoSpace;
    default:
      return FileFault::kOther;
  }
}

const char* FileFaultText(FileFault fault) {
  switch (fault) {
    case FileFault::kNotFound: return "nie znaleziono pliku";
    case FileFault::kBadPath: return "zła ścieżka";
    case FileFault::kTooManyOpen: return "zbyt wiele otwartych plików";
    case FileFault::kNoRight: return "plik jest niedostępny";
    case FileFault::kBadHandle: return "invalid file handle";
    case FileFault::kBadSeek: return "Bad seek";
    case FileFault::kDevice: return "błąd sprzętu";
    case FileFault::kInUse:
    case FileFault::kLocked: return "wielodostęp";
    case FileFault::kNoSpace: return "brak miejsca na dysku";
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
  if (const char* text = FileFaultText(ClassifyFileError(error))) return text;
  return std::strerror(error);
}

}  // namespace platform::win
