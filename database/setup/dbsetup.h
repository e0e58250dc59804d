#pragma once

#include <string>

#include "database/folder/archiveservice.h"
#include "database/folder/dbsetupstate.h"

// What the install wizard's pages do, without the pages: the checks and the
// work behind their buttons, so they run and are tested headless.

// The folder text without trailing blanks, slashes and backslashes.
std::string TrimFolderText(const std::string& text);

// The folder of a chosen database.ini (the path without its last separator
// and file name).
std::string FolderOfIniFile(const std::string& path);

// The modes the wizard offers: the two that import an archive need the data
// exchange.
bool IsSetupModeOffered(int mode);

// The import page's test of an archive: empty or missing paths are refused
// silently, an unreadable label is refused after the reader's own message, an
// archive of one firm or owner and an archive of a newer format are refused
// with their messages. An accepted archive's label goes into the state.
bool AcceptSetupArchive(DbSetupState& state);

// Finish on the last page: checks the folder of the mode and, for a new
// database, creates it: the folder is marked as a database being made
// (database.ini [database] creating) and remembered as this machine's database
// folder before anything else is written, the generation is written last and
// the mark goes when the database is complete. A marked folder (a creation cut
// off) is refused for connecting and made anew for a new database. False keeps
// the wizard open (the message was shown).
bool FinishDbSetup(DbSetupState& state);

// Why a folder whose creation was cut off cannot be connected.
inline constexpr const char* kUnfinishedFolderText =
    "Tworzenie bazy danych w podanym katalogu zostało przerwane, więc nie można jej podłączyć.\n"
    "Trzeba utworzyć ją od nowa - proszę wybrać utworzenie nowej bazy w tym katalogu.";
