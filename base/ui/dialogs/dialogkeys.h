#pragma once

class QDialog;
class QKeyEvent;
class CommandTarget;

// The keys every dialog and sheet base shares: Enter without a default button
// is the IDOK command (as the designed dialogs' default id), F1 is help.
// True when the key was taken.
bool HandleDialogKey(QDialog* dialog, CommandTarget* target, QKeyEvent* event);
