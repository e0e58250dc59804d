#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "platform/win/replacingfile.h"

namespace platform::win {

// The whole content of a file, or nothing when it cannot be read (missing).
std::optional<std::string> ReadWholeFile(const std::string& path);

// The largest settings file (profile files, the registry store) the program
// reads or changes: 1 MiB. A larger one is no file the program wrote; reading
// it whole would cost time and memory on every read of a setting.
inline constexpr std::size_t kMaxSettingsFileSize = 1u << 20;

// A settings file read whole, or nothing when it is missing, cannot be read,
// is no regular file, is a link not of IsOwnLink, or is larger than kMaxSettingsFileSize (then the
// refusal handler hears of it and nothing of the file is read).
std::optional<std::string> ReadSettingsFile(const std::string& path);

// Told of every settings file refused for its size; the program's handler
// tells the user. Returns the previous handler.
using OversizeFileHandler = std::function<void(const std::string& path, std::uint64_t size)>;
OversizeFileHandler SetOversizeFileHandler(OversizeFileHandler handler);

// Changes a settings file safely against other writers of this process, of
// other processes and of other workstations sharing the folder: takes an
// exclusive advisory (fcntl) lock on the hidden sidecar ".<name>.lock" beside
// the file (a regular file of the folder, OpenOrCreateFile), reads the current content (empty when
// the file is missing) into change, and when change returns true writes the new content to a
// temporary file of the same folder, syncs it and renames it over the file, so readers, who do not
// lock, see the old or the new file and never half of one. An existing file keeps its permissions.
// A file larger than maxSize is neither read nor changed (EFBIG). True when nothing needed writing
// or the new content is in place. A link is followed only where IsOwnLink allows, else refused
// (ELOOP) and left as it is. A folder without a lock service (ENOLCK) is refused, as another
// workstation's write would be lost unseen; only the user's own settings folder (ConfigDir) is
// written there, its writers on this machine kept apart by a lock on a file named after the
// settings file's path in a folder of this account's in $XDG_RUNTIME_DIR (else the temporary
// folder), and refused when that lock cannot be had either. Two machines sharing one home at
// the same moment stay unguarded.
bool UpdateFileLocked(const std::string& path, const std::function<bool(std::string&)>& change,
                      std::size_t maxSize = std::numeric_limits<std::size_t>::max());

// Replaces the whole file with content under the same lock, without reading
// what was there (a damaged or oversize file).
bool ReplaceFileLocked(const std::string& path, const std::string& content);

// The system's error number (errno) of this thread's last failed file update,
// 0 after one that succeeded; callers that fail before the update (a folder
// that cannot be made) set it.
int LastFileUpdateError();
void SetLastFileUpdateError(int error);
// Where the last failure was of a file the user must know of (the lock
// file, a link refused, a folder without a lock service): its cause naming
// it (UnusableFileText), else empty.
std::string LastFileUpdateCause();

// A new name for a file that is to replace path: ".<name>.<tag>.<pid>.<n>.tmp"
// in the same folder (the tag of this machine's boot and pid space,
// ProcessSpaceTag; n from a number drawn anew in each process), so a rename
// puts it in place. Pids repeat (after a restart, in another sandbox): a
// writer that finds the name taken (EEXIST) asks for the next one.
std::string TemporarySiblingPath(const std::string& path);

// Whether the folder's file system has no lock service: a lock tried on a
// file made there for the purpose fails with ENOLCK (a share mounted
// without one). False where it works or no file can be made there.
bool LacksLockService(const std::string& folder);

// Makes a rename in the folder of path durable (fsync of the folder).
bool SyncFolderOf(const std::string& path);
// The same for renames in folder itself.
bool SyncFolder(const std::string& folder);

// Removes a folder and everything below it, links removed, never followed.
bool RemoveFolderTree(const std::string& path);

// Removes from the folder the temporary files of TemporarySiblingPath (with
// the journal and lock files the database layer keeps beside them and their
// work locks ".<...>.held") and the temporary folders of ProgramTempDir
// ("kalder-<pid>-...") that no living process holds. Living is told by what
// every workstation sharing the folder sees: a writer holds its entry's work
// lock (worklock.h) from before it makes the entry until it is gone, and a
// database open under the name holds the layer's lock file; an entry so held
// stays however long its writer works (an archive read back for minutes) and
// whatever the clocks say. A work lock file that stands and nobody holds
// says its writer is gone, whatever the pid in the name. Where no work lock
// file stands (a writer of an older release takes none) the pid in the name
// is believed only for a name of this machine and pid space (its tag): a
// running process's entry stays. What no one holds goes once it is a minute
// old by the folder's own clock (the time of a file made there just then,
// the server's on a share; this machine's may be ahead): a new writer takes
// its lock a moment before it makes its entry. In a folder without a lock
// service, where nobody can hold one, an entry not of a running process of
// this pid space goes once it is an hour old there. A work lock file that
// is a link or a folder, or one this account may not open, tells nothing:
// its entry stays.
// Folders of such names (work folders of a killed import) go too, with their
// content, when they are this user's. Returns how many files and folders
// went.
int RemoveStaleTemporaryFiles(const std::string& folder);

// The same for the temporary files alone (no folders): the asides of dead
// writers in a folder of the user's own files (archives, exports,
// printouts), removed when something is written there next.
int RemoveStaleAsides(const std::string& folder);

// The same before a write into folder (ReplacingFile), without reading the
// folder again while nothing there can have become removable: this process
// swept it less than a minute ago, that sweep left no temporary entry, and
// the folder's times are those the write after it left (NoteFolderWritten).
// A folder of thousands of files is then not read at each of a month-end's
// writes. Whatever came there after a listing began (also within the clock
// tick of a write's last change) is seen by the first write a minute or more
// after that listing.
int RemoveStaleAsidesBeforeWrite(const std::string& folder);
// Keeps the folder's times after a write there that began with
// RemoveStaleAsidesBeforeWrite and is done.
void NoteFolderWritten(const std::string& folder);

// Whether name, an entry of folder, is what an update of the file fileName
// of the same folder leaves when it is cut off before the new content is in
// place: the file's lock file, or a temporary file of the update (or its
// work lock) that no living process holds, judged as RemoveStaleTemporaryFiles
// judges it but for the age.
bool IsLeftoverOfCutUpdate(const std::string& folder, const std::string& name,
                           const std::string& fileName);

}  // namespace platform::win
