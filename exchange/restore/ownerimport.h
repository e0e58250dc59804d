#pragma once

#include "exchange/kdx/importdriver.h"

// The import of one owner of an unpacked transfer archive: the Wsl row, the
// owner's folder (wsldata, notes) and database, its tables and its rows of
// the main database. Like a firm, the owner is built under temporary names
// and put in place by the swap together with his main-database rows, so a
// failure or the user's No leaves the owner that was there as he was.

namespace kdx {

// The owner import the driver calls (SetOwnerImport); 5 progress steps.
bool ImportOwner(OwnerImportCall& call);

}  // namespace kdx
