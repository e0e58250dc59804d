#pragma once

#include "docgen/export.h"

// The chosen set of form files: 0 is the built-in set, n the forms folder's
// subfolder n. Kept in the registry (HKEY_CURRENT_USER\Software\Kalder, DWORD
// "Forms"), shared with the form editor.

// 0 when nothing (or no DWORD) is stored.
QUORIN_API int GetFormsSet();
// Stores the choice; false after telling the user ("Nie udało się zapisać zmiany
// zestawu formularzy").
QUORIN_API bool SetFormsSet(int set);
