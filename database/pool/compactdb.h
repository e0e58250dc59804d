#pragma once

#include <string>

// Compacts a database file (a .MDB path) into FILE.TMP beside it and puts
// the compacted file in its place. A file held by a window of this program,
// or open on another workstation, is refused with its message; the outcome is
// shown and nothing is thrown.
void CompactDb(const std::string& path);

// Repairs a database file in place after the user's confirmation: a damaged
// file is rebuilt of what can still be read. Refuses a file in use; the
// outcome is shown and nothing is thrown.
void RepairDb(const std::string& path);
