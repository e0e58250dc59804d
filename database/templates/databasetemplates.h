#pragma once

#include <string>

// The firm and owner templates of a database folder, FRM.MDB and WSL.MDB,
// from which new firm and owner databases are copied. At the current
// generation (after the upgrade steps) a template must match the schema
// declaration: a missing one, one whose structure differs and one that is no
// whole database are made anew from the declaration, under a temporary name
// renamed into place when complete. False when one could not be made (the
// error was shown).
bool EnsureDatabaseTemplates(const std::string& folder);
