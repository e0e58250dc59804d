#include "base/files/fileerror.h"

#include <filesystem>
#include <system_error>

#include "base/msgbox/msgbox.h"
#include "platform/win/fileerrors.h"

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
  using platform::win::FileFault;
  FileErrorCause cause = FileErrorCause::Generic;
  switch (platform::win::ClassifyFileError(err)) {
    case FileFault::kNotFound:
      cause = FolderMissing(fileName) ? FileErrorCause::FolderNotFound : FileErrorCause::FileNotFound;
      break;
    case FileFault::kBadPath: cause = FileErrorCause::BadPath; break;
    case FileFault::kTooManyOpen: cause = FileErrorCause::TooManyOpenFiles; break;
    case FileFault::kNoRight:
    case FileFault::kReadOnly: cause = FileErrorCause::AccessDenied; break;
    case FileFault::kBadHandle: cause = FileErrorCause::InvalidFile; break;
    case FileFault::kBadSeek: cause = FileErrorCause::BadSeek; break;
    case FileFault::kDevice: cause = FileErrorCause::HardIO; break;
    case FileFault::kInUse: cause = FileErrorCause::SharingViolation; break;
    case FileFault::kLocked: cause = FileErrorCause::LockViolation; break;
    case FileFault::kNoSpace:
    case FileFault::kTooLarge: cause = FileErrorCause::DiskFull; break;
    case FileFault::kExists:
    case FileFault::kNotEmpty:
    case FileFault::kNotDurable: {
      // Causes the designed list lacks, in the program's own words.
      std::string text = "Problem z plikiem: \"" + fileName +
                         "\"\nPrzyczyna: " + platform::win::FileErrorText(err);
      return {cause, std::move(fileName), std::move(text)};
    }
    case FileFault::kOther: break;
  }
  return {cause, std::move(fileName), {}};
}

namespace {

const char* ReasonOf(FileErrorCause cause) {
  using platform::win::FileFault;
  using platform::win::FileFaultText;
  switch (cause) {
    case FileErrorCause::FileNotFound: return FileFaultText(FileFault::kNotFound);
    case FileErrorCause::FolderNotFound: return "nie znaleziono katalogu";
    case FileErrorCause::BadPath: return FileFaultText(FileFault::kBadPath);
    case FileErrorCause::TooManyOpenFiles: return FileFaultText(FileFault::kTooManyOpen);
    case FileErrorCause::AccessDenied: return FileFaultText(FileFault::kNoRight);
    case FileErrorCause::InvalidFile: return FileFaultText(FileFault::kBadHandle);
    case FileErrorCause::RemoveCurrentDir: return "nie można usunąć bieżącego katalogu";
    case FileErrorCause::DirectoryFull: return "katalog jest pełen";
    case FileErrorCause::BadSeek: return FileFaultText(FileFault::kBadSeek);
    case FileErrorCause::HardIO: return FileFaultText(FileFault::kDevice);
    case FileErrorCause::SharingViolation:
    case FileErrorCause::LockViolation: return FileFaultText(FileFault::kInUse);
    case FileErrorCause::DiskFull: return FileFaultText(FileFault::kNoSpace);
    case FileErrorCause::EndOfFile: return "napotkano koniec pliku";
    case FileErrorCause::Generic: break;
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
