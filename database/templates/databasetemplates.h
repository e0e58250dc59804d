#pragma once

#include <string>

// The firm and owner templates of a database folder, FRM.MDB and WSL.MDB,
// from which new firm and owner databases are copied. Missing ones are made
// from the schema declaration; existing ones are left to the upgrade steps.
// False when one could not be made (the error was shown).
bool EnsureDatabaseTemplates(const std::string& folder);
