#pragma once

#include <string_view>

#include "firms/accounts.h"

// One lookup of an account by its number as the document entry dialog makes
// it: the table is opened on first need, and a failed open is tried again at
// the next lookup (the opened flag stays false until an open succeeds). The
// set is the one the firm had when the lookup was built.
bool FindAccountOpening(AcctLookup& lookup, AcctEntry& entry, std::string_view number);
