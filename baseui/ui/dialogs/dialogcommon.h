#pragma once

#include <Qt>

class CommandTarget;
class QDialog;
class QKeyEvent;
class QVBoxLayout;
class QWidget;

// What the dialog and sheet bases share.

// The keys every dialog and sheet base shares: Enter without a default button
// is the IDOK command (as the designed dialogs' default id), F1 is help.
// True when the key was taken.
bool HandleDialogKey(QDialog* dialog, CommandTarget* target, QKeyEvent* event);

// Puts the command strip (or menu bar) at the top of the window's layout in
// place of the one there.
void PlaceTopStrip(QVBoxLayout* outer, QWidget*& current, QWidget* strip);

// The window flags of a dialog whose commands are buttons in the strip: the
// window manager's close box goes.
Qt::WindowFlags CaptionButtonWindowFlags(Qt::WindowFlags flags);
