#pragma once

#include "docgen/export.h"

// The program's two options for password-protected PDF files, held by the library
// for the run (the program sets them from its settings at start and when they
// change). Both are off at first.

// Whether protected PDF files are opened in the viewer once written.
QUORIN_API bool GetPdfOpenAfter();
QUORIN_API void SetPdfOpenAfter(bool on);

// Whether protected PDF files go to temporary files (as unprotected ones do)
// instead of a path the user chooses.
QUORIN_API bool GetPdfTempMode();
QUORIN_API void SetPdfTempMode(bool on);
