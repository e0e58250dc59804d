#pragma once

#include <string>

#include "base/dates/packeddate.h"

// database.ini of a database folder: the schema generation of the folder
// ([database] gen), the mark of a running or broken upgrade (mod), the level
// of the template refresh (upd), the identity (id), the supervisor values and
// the archive dates ([backup]).

// The schema generation every part of this program is written for.
inline constexpr int kCurrentGeneration = 72;
// The level of the files and reference data the template refresh brings.
inline constexpr int kTemplateLevel = 41;
// The version marks of current firm and owner database files.
inline constexpr int kFirmFileVersion = 72;
inline constexpr int kOwnerFileVersion = 57;

std::string GetDatabaseIniPath(const std::string& folder);
bool DatabaseIniExists(const std::string& folder);

// Why the folder's database.ini is no file to use, naming it: a link that
// another account may have made (platform::win::IsOwnLink) or one of this
// account's to no regular file, a folder or a file of another kind (a pipe,
// a device); empty for a regular file or none. Nothing of such an entry is
// read, followed or changed.
std::string UnusableDatabaseIniText(const std::string& folder);

// [database] gen; 0 when missing.
int ReadDbGeneration(const std::string& folder);
bool WriteDbGeneration(const std::string& folder, int generation);
// Whether gen holds a number at all (a damaged or emptied database.ini has
// none), by the same reading as ReadDbGeneration.
bool HasReadableGeneration(const std::string& folder);

// Rebuilds database.ini of a folder whose file lost its generation (emptied or
// damaged) from the generation of the main database's version mark: gen, mod
// "0", upd at the current level when missing, a new identity when missing;
// what can still be read stays. True when every value was written (failures
// are told).
bool RebuildDatabaseIni(const std::string& folder, int generation);

// [database] creating: "1" from the moment a new database is begun in the
// folder until it is complete; a folder that still has it was left half-made
// (a start killed midway) and is made anew, never used as it is.
bool WriteDbCreating(const std::string& folder, bool creating);
bool IsDbCreating(const std::string& folder);

// [database] mod: "1" while an upgrade runs or after it failed, "0" after it.
bool WriteDbModifying(const std::string& folder, bool modifying);
bool IsDbModifying(const std::string& folder);

// [database] after: the generation whose step left work still to be done
// once the generations after it are written (0: none, the key deleted).
int ReadWorkDue(const std::string& folder);
bool WriteWorkDue(const std::string& folder, int generation);

// [database] upd; 0 when missing.
int ReadTemplateLevel(const std::string& folder);
bool WriteTemplateLevel(const std::string& folder, int level);

// Writes of database.ini that fail are told ("Nie można zapisać ustawień w
// pliku ...") before false is returned.

// [backup] full as "year,month,day".
bool WriteFullBackupDate(const std::string& folder, PackedDate date);
// [backup] any, the same way: the last archive of anything.
bool WriteAnyBackupDate(const std::string& folder, PackedDate date);

// Makes a new identity of the database (a UUID in text form) and writes it as
// [database] id; true when written.
bool MakeUniqueId(const std::string& folder);
