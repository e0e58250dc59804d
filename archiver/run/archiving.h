#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

#include "archiver/objects/objinfo.h"

namespace backup {

// Whether a file goes into an archive: extension MDB, TSU, INI, PAL or RTF,
// or no dot at all and not "label" (letter case ignored); names beginning
// with '.' (lock files, working files) never.
bool IsArchivedFileName(const std::string& name);

// Whether a name (of a file, a folder or an archive's entry) holds a control
// character: no name this program gives does, and a tab or a line feed would
// split a line of the restore's journal. Such names are neither archived nor
// restored.
bool HasControlCharacter(std::string_view name);

// "<folder>/FULLDB<suffix>.kbak" or "<folder>/FRM0007<suffix>.kbak" (WSL for
// an owner), the suffix "_YYYYMMDD_HHMM" of the local time when appendDate.
std::string ProposeArchivePath(const std::string& archiveFolder, int kind, std::int32_t id, bool appendDate,
                               std::time_t start);

// The save dialog: the proposed path in, the chosen path out, empty when the
// user cancels.
using SavePathChooser = std::function<std::string(const std::string& proposed)>;

// Archives the whole database (kind 0), a firm or an owner into one archive
// and records the date in database.ini [backup]. The database (MAIN.MDB for
// the whole database, else the firm's or owner's file) is held exclusively
// for the run, so a database open anywhere is refused as busy; every
// database is zipped from a consistent copy; the archive is written aside,
// read back and only then put in place, so a failed run keeps the old one.
bool ArchiveDatabase(const std::string& databaseFolder, const std::string& archiveFolder, int kind,
                     const ObjInfo& obj, const SavePathChooser& choosePath);

// The archiver's cause text of a file failure's errno ("brak miejsca na
// dysku", "plik jest niedostępny", ...; the system's own text for others).
std::string FileErrorCause(int error);

// "Nie można <action> firmy, bo jej baza danych jest aktualnie używana." (or
// the owner's), with what to do about it: its windows, on every workstation.
std::string PartInUseText(const std::string& action, int kind);

// The archiver's file-error message: "Problem z plikiem: \"<file>\"\nPrzyczyna: <cause>".
void ShowFileException(const std::string& file, int error);

// Tests: told after each database's consistent copy is made (the path of
// the database copied); a test pauses or ends the run there. Returns the
// previous hook.
using CopyHook = std::function<void(const std::string& database)>;
CopyHook SetArchiveCopyHook(CopyHook hook);

// Working folders of the archiver in the database folder begin with this.
inline constexpr const char* kWorkFolderPrefix = ".archiver-work-";

}  // namespace backup
