#include "base/files/fileerror.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "base/msgbox/msgbox.h"

namespace {

// The folder part of a path names a folder that is not there.
bool FolderMissing(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return false;
  std::error_code ec;
  return !std::filesystem::is_directory(path.substr(0, slash), ec);
}

}  // namespace

FileError FileError::FromErrno(int err, std::string fileName) {
  FileErrorCause cause = FileErrorCause::Generic;
  switch (err) {
    case ENOENT:
      cause = FolderMissing(fileName) ? FileErrorCause::FolderNotFound : FileErrorCause::FileNotFound;
      break;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      cause = FileErrorCause::BadPath;
      break;
    case EMFILE:
    case ENFILE:
      cause = FileErrorCause::TooManyOpenFiles;
      break;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      cause = FileErrorCause::AccessDenied;
      break;
    case EBADF:
      cause = FileErrorCause::InvalidFile;
      break;
    case ESPIPE:
      cause = FileErrorCause::BadSeek;
      break;
    case EIO:
      cause = FileErrorCause::HardIO;
      break;
    case ETXTBSY:
    case EBUSY:
      cause = FileErrorCause::SharingViolation;
      break;
    case EAGAIN:
    case EDEADLK:
      cause = FileErrorCause::LockViolation;
      break;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      cause = FileErrorCause::DiskFull;
      break;
    default:
      break;
  }
  return {cause, std::move(fileName), {}};
}

namespace {

const char* ReasonOf(FileErrorCause cause) {
  switch (cause) {
    case FileErrorCause::FileNotFound:
      return "nie znaleziono pliku";
    case FileErrorCause::FolderNotFound:
      return "nie znaleziono katalogu";
    case FileErrorCause::BadPath:
      return "zła ścieżka";
    case FileErrorCause::TooManyOpenFiles:
      return "zbyt wiele otwartych plików";
    case FileErrorCause::AccessDenied:
      return "plik jest niedostępny";
    case FileErrorCause::InvalidFile:
      return "invalid file handle";
    case FileErrorCause::RemoveCurrentDir:
      return "nie można usunąć bieżącego katalogu";
    case FileErrorCause::DirectoryFull:
      return "katalog jest pełen";
    case FileErrorCause::BadSeek:
      return "Bad seek";
    case FileErrorCause::HardIO:
      return "błąd sprzętu";
    case FileErrorCause::SharingViolation:
    case FileErrorCause::LockViolation:
      return "wielodostęp";
    case FileErrorCause::DiskFull:
      return "brak miejsca na dysku";
    case FileErrorCause::EndOfFile:
      return "napotkano koniec pliku";
    case FileErrorCause::Generic:
      break;
  }
  return nullptr;
}

}  // namespace

std::string FormatFileExceptionText(const FileError& error) {
  if (const char* reason = ReasonOf(error.cause))
    return "Problem z plikiem: \"" + error.fileName + "\"\nPrzyczyna: " + reason;
  if (!error.description.empty()) return error.description;
  return "Problem z plikem \"" + error.fileName + "\"";
}

void ShowFileException(const FileError& error) { MsgBox(FormatFileExceptionText(error)); }

void ShowFileDamagedMessage(std::string_view name) {
  MsgBox("Plik " + std::string(name) + " jest uszkodzony");
}
