#pragma once

#include <string>

#include "classbrowse/layout.h"

namespace classbrowse {

// The work of Browse: reads the list file (refusing a damaged one with
// "Uszkodzone dane klasyfikacji"), runs the main dialog over parent (a
// QWidget* of the caller, or null; a pointer that is no widget of the
// application is taken as null) at the font level, and, when the user chose
// a code, writes it with its zero into code: at most 11 bytes, after reading
// at most 10 characters of the starting code. Without a buffer the dialog
// only shows the classification and the answer is false; nothing is written
// unless the answer is true.
bool RunBrowse(Layout layout, const std::string& listPath, void* parent, int fontLevel, char* code);

}  // namespace classbrowse
