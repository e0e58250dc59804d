#pragma once

#include <string>

#include "platform/dao/database.h"

namespace platform::dao {

// Writes a consistent copy of the whole file of an open database to
// destination (error 3204 when it exists), through the database's own
// connection, so a lock it holds (an exclusive open) lasts through the copy;
// a journal left by a killed writer is rolled back first. The copy is synced
// and passes the quick check, or is removed and the error thrown.
void CopyDatabaseTo(CdbDatabase& db, const std::string& destination);

// Whether the file of an open database passes SQLite's quick check.
bool QuickCheckDatabase(CdbDatabase& db);

}  // namespace platform::dao
