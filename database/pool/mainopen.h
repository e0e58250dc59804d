#pragma once

#include <string>

// Opens the main database (MAIN.MDB at path) for the whole run and makes it
// the application's main database. A file that is no whole main database (an
// empty file, another kind of file, a file cut short, one without the tables
// of its generation) is refused, never taken as a new empty database: the
// user is told "Nie można otworzyć bazy danych:" with the folder, the reason
// and, for a damaged file, the hint to repair it (/R) or restore an archive.
// A database that can only be read (its folder or file is read-only) is
// opened so, and the user is told once. The main database's version mark is
// brought in line with the folder's generation. False when it is not open.
bool OpenMainDatabaseForRun(const std::string& path);

// The text of a refused main database: the designed message with the folder,
// then the reason, then the hint when repair may help.
std::string MainDatabaseOpenFailureText(const std::string& folder, const std::string& reason,
                                        bool offerRepair);
