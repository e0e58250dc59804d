#pragma once

#include <string>
#include <string_view>

// A failed file operation: its cause, in the terms the program's messages use,
// and the file's name.
enum class FileErrorCause {
  Generic,
  FileNotFound,
  FolderNotFound,
  BadPath,
  TooManyOpenFiles,
  AccessDenied,
  InvalidFile,
  RemoveCurrentDir,
  DirectoryFull,
  BadSeek,
  HardIO,
  SharingViolation,
  LockViolation,
  DiskFull,
  EndOfFile,
};

struct FileError {
  FileErrorCause cause = FileErrorCause::Generic;
  std::string fileName;
  // The system's own text for a generic failure, when there is one.
  std::string description;

  // The cause of an errno value; a missing file whose folder is missing too
  // is told as the missing folder.
  static FileError FromErrno(int err, std::string fileName);
};

// "Problem z plikiem: "<file>"\nPrzyczyna: <reason>" for the known causes; else
// the description, or "Problem z plikem "<file>"" when there is none.
std::string FormatFileExceptionText(const FileError& error);

// Shows FormatFileExceptionText through the message box.
void ShowFileException(const FileError& error);

// "Plik <name> jest uszkodzony".
void ShowFileDamagedMessage(std::string_view name);
