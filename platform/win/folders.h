#pragma once

#include <string>

namespace platform::win {

// The configuration folder: KALDER_CONFIG_DIR, else $XDG_CONFIG_HOME/Kalder,
// else ~/.config/Kalder. Not created by reading it.
std::string ConfigDir();

// An XDG base folder: the variable when it holds an absolute path (relative
// ones are to be ignored), else the fallback under the home folder.
std::string XdgDir(const char* variable, const char* fallback);

// The user's home folder: $HOME, else the account's.
std::string HomeDir();

// The common documents folder: KALDER_DATA_DIR, else $XDG_DATA_HOME, else
// ~/.local/share.
std::string CommonDocumentsDir();

// The default database folder: Kalder/Dane in the common documents folder.
std::string DefaultDatabaseDir();

// The folder of the running program (where the files shipped beside it lie);
// KALDER_PROGRAM_DIR overrides it, for tests run from another folder.
std::string ProgramDir();

// The folder for temporary files: $TMPDIR, else /tmp.
std::string TempDir();

// Joins two path parts with one '/'.
std::string JoinPath(const std::string& a, const std::string& b);

// Creates the folder and its missing parents; true when it exists afterwards.
bool CreateDirectories(const std::string& path);

}  // namespace platform::win
