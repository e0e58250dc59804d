#pragma once

// Typing into a form's control as a person does: the old text erased key by
// key, the new one typed, Tab to leave.
#include <QDialog>
#include <QString>

#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/testing/uiactions.h"

inline void TypeInto(QDialog& dlg, int ctrl, const char* keys) {
  using namespace kalder::testing;
  QWidget* w = FindCtrl(&dlg, ctrl);
  FocusWidget(w);
  SendKey(w, Qt::Key_End);
  for (int i = 0; i < 12; ++i) SendKey(w, Qt::Key_Backspace);
  TypeText(w, QString::fromUtf8(keys));
  PressTab(&dlg);
}
