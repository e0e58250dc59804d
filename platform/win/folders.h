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

// Where a dialog for a file the user keeps starts when nothing was chosen
// there before (on Windows the common documents folder, which the user sees;
// CommonDocumentsDir holds data the user does not browse): the documents
// folder ($XDG_DOCUMENTS_DIR, else ~/Documents) when it is there, else the
// home folder.
std::string UserDocumentsDir();

// The default database folder: Kalder/Dane in the common documents folder.
std::string DefaultDatabaseDir();

// The folder of the running program (where the files shipped beside it lie);
// KALDER_PROGRAM_DIR overrides it, for tests run from another folder.
std::string ProgramDir();

// The folder for temporary files: $TMPDIR, else /tmp.
std::string TempDir();

// This process's own folder for its temporary files:
// "kalder-<pid>-<tag>-<uid>" (ProcessSpaceTag; another name when that one is
// someone else's) in TempDir(), held by a work lock from before it is made,
// made at the first call (mode 0700, so no other user reads a
// firm's data in it or plants a name there) and removed with its content
// when the process ends normally. One left by a killed process goes at the
// next start (RemoveStaleTemporaryFiles of TempDir()). TempDir() itself when
// the folder cannot be made.
std::string ProgramTempDir();

// Joins two path parts with one '/'.
std::string JoinPath(const std::string& a, const std::string& b);

// Creates the folder and its missing parents, each new one with
// NewFolderMode of its parent; true when it exists afterwards (an existing
// folder is left as it is), else false with errno set.
bool CreateDirectories(const std::string& path);

// Creates one folder with NewFolderMode of its parent; true when it was made
// or is a folder already (unchanged), else false with errno set.
bool CreateFolder(const std::string& path);

// The same for a folder that must be new: false with EEXIST when anything
// stands there.
bool CreateNewFolder(const std::string& path);

// Gives a folder just made by other means (mkdtemp) the mode NewFolderMode
// gives in its parent, keeping the set-group-ID bit the system gave it.
// False with errno set when it cannot.
bool SetNewFolderMode(const std::string& path);

// Whether a folder is shared with its group: the group may write in it (an
// office's shared database folder, "chmod 2770").
bool IsGroupSharedFolder(const std::string& folder);

// The mode of a new file of the folder: 0600, or 0660 in a folder shared
// with its group.
unsigned NewFileMode(const std::string& folder);

// The mode of a new folder made in parent: 0700, or 0770 in a folder shared
// with its group (whose set-group-ID bit the system passes on).
unsigned NewFolderMode(const std::string& parent);

// Sets the process's file-creation mask for what other code creates (the
// database engine's files, copies, folders): 077, or 007 when the folder
// (the database folder in use; empty: none yet) is shared with its group.
void UseFileCreationMaskOf(const std::string& folder);

// The creation mask of UseFileCreationMaskOf(folder) while the object lives,
// the previous one after it: the wizard and the start-up check create the
// database folder's first files before the program opens the folder.
class FolderCreationMask {
 public:
  explicit FolderCreationMask(const std::string& folder);
  ~FolderCreationMask();
  FolderCreationMask(const FolderCreationMask&) = delete;
  FolderCreationMask& operator=(const FolderCreationMask&) = delete;

 private:
  unsigned previous_;
};

// Gives a file just created in its folder the mode NewFileMode gives there
// (a copy takes its source's mode). False with errno set when it cannot.
bool SetNewFileMode(const std::string& path);

// Opens the file with flags (O_RDWR, O_RDONLY, ...), creating it when it is
// missing with NewFileMode of its folder, whatever the creation mask: the
// lock files every account sharing a folder opens. Only a regular file of
// the folder is opened: never through a symbolic link (ELOOP), not a
// folder (EISDIR) or a file of another kind (EINVAL), nor one with a second
// name (EMLINK, a hard link to a file that may lie anywhere); such an entry
// is left as it is. This account's own file that lacks the group's part of
// the folder's mode (0600 in a shared folder, as older releases left them)
// is given it. -1 with errno set.
int OpenOrCreateFile(const std::string& path, int flags);

// The same checks for a file that stands, without making it.
int OpenPlainFile(const std::string& path, int flags);

// A folder the program made for its work in a shared folder (a staging or a
// working folder), known by what it is rather than by its name: another
// account of the group may put a link or anything else under the name.
struct FolderIdentity {
  unsigned long long device = 0;
  unsigned long long inode = 0;
};

// The identity of the folder at path: a folder of this account, not a link
// (false with errno ELOOP for a link, ENOTDIR for another kind, EPERM for
// another account's folder).
bool IdentifyOwnFolder(const std::string& path, FolderIdentity& identity);

// Whether path still names that folder; false (errno ELOOP) when anything
// else stands there now.
bool IsSameFolder(const std::string& path, const FolderIdentity& identity);

}  // namespace platform::win
