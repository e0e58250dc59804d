#pragma once

#include <Qt>
#include <functional>

class CommandTarget;
class QDialog;
class QKeyEvent;
class QVBoxLayout;
class QWidget;

// What the dialog and sheet bases share.

// The keys every dialog and sheet base shares: Enter presses the push button
// the user moved to with the keyboard (tabbedTo, when it still has the
// focus); otherwise, without a default button of the dialog's own, it is the
// IDOK command (as the designed dialogs' default id). F1 is help. True when
// the key was taken.
bool HandleDialogKey(QDialog* dialog, CommandTarget* target, QKeyEvent* event,
                     const QWidget* tabbedTo);

// Qt makes the first push button of a dialog its default, and any push
// button that once had the focus the default for good, and an editable combo
// keeps Enter for its inline completion; in the dialog bases Enter is the
// dialog's confirmation instead. So every push button that the dialog did not
// make its default itself stops taking Enter on its own, and editable combos
// lose the completion (the designed combos have none).
void KeepEnterForTheDialog(QDialog* dialog);

// Puts the command strip (or menu bar) at the top of the window's layout in
// place of the one there.
void PlaceTopStrip(QVBoxLayout* outer, QWidget*& current, QWidget* strip);

// The window flags of a dialog whose commands are buttons in the strip: the
// window manager's close box goes.
Qt::WindowFlags CaptionButtonWindowFlags(Qt::WindowFlags flags);

// Runs the action once the window has been made active (queued; at once when
// it is active already). A popup menu opened before the window manager has
// activated a new window keeps the activation from it for good, and then no
// field of it ever gets the focus: what a dialog opens from its start waits
// for this.
void RunWhenActive(QWidget* window, std::function<void()> action);
