#pragma once

#include "base/validators/errorrange.h"

class QLineEdit;

// The keys an own edit leaves to its dialog: Tab, Enter and Esc.
bool IsDialogNavigationKey(int key);

// Selects the wrong part of an entry that a validator reported.
void SelectErrorRange(QLineEdit* edit, ErrorRange range);
