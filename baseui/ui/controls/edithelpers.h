#pragma once

#include "base/validators/errorrange.h"

class QKeyEvent;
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
// The same for one key that reaches the edit otherwise (an editable combo
// hands its keys on to its edit directly): true when the key was told and
// must go no further.
bool RefuseTypedIntoFull(QLineEdit* edit, const QKeyEvent* key);
// That text for the limit.
QString FullEditText(int maxLength);
