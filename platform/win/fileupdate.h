#pragma once

#include <functional>
#include <optional>
#include <string>

namespace platform::win {

// The whole content of a file, or nothing when it cannot be read (missing).
std::optional<std::string> ReadWholeFile(const std::string& path);

// Changes a settings file safely against other writers of this process, of
// other processes and of other workstations sharing the folder: takes an
// exclusive advisory (fcntl) lock on the hidden sidecar ".<name>.lock" beside
// the file, reads the current content (empty when the file is missing) into
// change, and when change returns true writes the new content to a temporary
// file of the same folder, syncs it and renames it over the file, so readers,
// who do not lock, see the old or the new file and never half of one. An
// existing file keeps its permissions. True when nothing needed writing or
// the new content is in place.
bool UpdateFileLocked(const std::string& path, const std::function<bool(std::string&)>& change);

// Puts the content in place of the file as one step: written to a temporary
// file of the same folder, synced and renamed over it, so a failure (a full
// disk, a folder without write access) leaves the old file as it was and never
// half a new one. No lock file is made (for files the user names, such as
// exports). An existing file keeps its permissions. False with errno set when
// the content is not in place.
bool WriteFileReplacing(const std::string& path, const std::string& content);

}  // namespace platform::win
