#pragma once

#include "base/validators/errorrange.h"

class QLineEdit;
class QString;

// The keys an own edit leaves to its dialog: Tab, Enter and Esc.
bool IsDialogNavigationKey(int key);

// Selects the wrong part of an entry that a validator reported.
void SelectErrorRange(QLineEdit* edit, ErrorRange range);

// A character typed into the full edit (its maxLength reached, nothing
// selected) is told, not dropped unseen: a beep and, under the edit, "Tu
// można wpisać najwyżej N znaków."
void TellWhenFull(QLineEdit* edit);
// That text for the limit.
QString FullEditText(int maxLength);
