#pragma once

#include <QObject>

class QKeyEvent;
class QWidget;

// The program's keyboard filter for dialogs, on while the program option that
// makes Enter move between fields is on (GetEnterMovesFocus): Enter and the
// arrow keys move to the next or previous field by the kind of control, and
// Ctrl+Enter anywhere in a dialog confirms it (the dialog bases' IDOK, a
// sheet's confirm command or a wizard's default button, another dialog's
// default button).
class EnterKeyFilter : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// Installs the filter on the application (once).
void InstallEnterKeyFilter();

// Moves the focus to the next (previous) field of the dialog; true.
bool MoveToNextControl(QWidget* dialog);
bool MoveToPreviousControl(QWidget* dialog);

// The Ctrl+Enter confirmation for a key press in a control; true when the key
// is taken (whenever it is Ctrl+Enter in a dialog, even when nothing was sent).
bool HandleCtrlEnter(QWidget* focus, QKeyEvent* event);

// The filter's decision for one key press in a control: true when it was
// handled and is dropped.
bool EnterKeyMessageFilter(QWidget* focus, QKeyEvent* event);
