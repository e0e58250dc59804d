#pragma once

#include <optional>
#include <string>

#include "base/files/fileerror.h"

// A settings file (a user's settings.ini, a firm's business.ini) as it
// travels in the transfer archive: the tree text profile.tsv. Every key once,
// sorted (ASCII letters without regard to case, other bytes by value), its
// section at level 0 and the parts of its name (split at '/') one level
// deeper each, a level being one leading TAB; a leaf goes on with a TAB and
// its value. Windows-1250, CR LF.

namespace kdx {

// Writes the tree text of iniPath into outPath; a settings file that is
// missing or has no key makes no file. Nothing is cut: every section, key and
// value is written whole, at any depth. The failure to write, if any.
std::optional<FileError> WriteSettingsTree(const std::string& outPath, const std::string& iniPath);

// Writes every key of the tree text profilePath into iniPath (keys of the ini
// file the tree lacks stay); nothing when the tree file does not exist. A
// failure to read it is shown (ShowFileException) and ends the reading.
void ImportProfileSettings(const std::string& profilePath, const std::string& iniPath);

}  // namespace kdx
