#pragma once

#include <string>

namespace platform::win {

// What a failed file operation's system error number (errno) means, in the
// terms every message that gives the cause of a file failure uses. The one
// place that sorts errno values: each message keeps its own texts per kind.
enum class FileFault {
  kOther,
  kNotFound,       // ENOENT
  kBadPath,        // ENOTDIR, ENAMETOOLONG, ELOOP
  kTooManyOpen,    // EMFILE, ENFILE
  kNoRight,        // EACCES, EPERM, EISDIR: no right
  kReadOnly,       // EROFS: a file system mounted read-only
  kBadHandle,      // EBADF
  kBadSeek,        // ESPIPE
  kDevice,         // EIO: the device itself failed
  kInUse,          // EBUSY, ETXTBSY
  kLocked,         // EAGAIN, EDEADLK
  kNoSpace,        // ENOSPC, EDQUOT
  kTooLarge,       // EFBIG: past the largest file (a settings file's 1 MiB)
  kExists,         // EEXIST: a file or folder stands under the name
  kNotEmpty,       // ENOTEMPTY: a folder that still holds something
  kNotDurable,     // NotDurableError: the file is in place, its folder not synced
};

// The error of a write that put its file in place whose folder could not be
// synced then (with the sync's errno): the file was written, but its new
// name may not survive a power loss. A value no errno takes.
int NotDurableError(int syncError);
bool IsNotDurableError(int error);
// The sync's own errno of such an error; error itself for any other.
int SyncErrorOf(int error);

FileFault ClassifyFileError(int error);

// The program's words for a kind, as its file-error messages give the cause
// ("brak miejsca na dysku", "plik jest niedostępny", "błąd sprzętu", ...);
// Polish only; nullptr for kOther.
const char* FileFaultText(FileFault fault);

// The cause of an errno in those words, "błąd systemu nr <n>" for others; a
// missing file of the path whose folder is missing too is the folder
// ("nie znaleziono katalogu"); NotDurableError says the file was written
// and may not survive a power loss, with the sync's cause.
std::string FileErrorText(int error, const std::string& path = {});

// "Katalog <folder> nie obsługuje blokad plików. ...": a folder whose file
// system has no lock service (ENOLCK), as a share mounted without one.
std::string NoLockServiceText(const std::string& folder);

// " (do <target>)" of a symbolic link, naming where it leads; empty for
// anything else.
std::string LinkTargetText(const std::string& path);

// Why one of the program's own files in a folder (a lock file, a settings
// file) that failed with error cannot be used, naming it: a link, a folder,
// a file of another kind or with a second name, another account's file
// without the group's part of the mode (its owner and the mode it needs), a
// folder without a lock service. Empty when the error alone tells it.
std::string UnusableFileText(const std::string& path, int error);

}  // namespace platform::win
