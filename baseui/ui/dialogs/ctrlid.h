#pragma once

class QWidget;

// Control ids of the designed dialogs, kept on the widgets so that code and tests
// can find a control by its designed number.
void SetCtrlId(QWidget* widget, int id);
int GetCtrlId(const QWidget* widget);  // 0 when none
QWidget* FindCtrl(const QWidget* root, int id);

template <class T>
T* FindCtrlAs(const QWidget* root, int id) {
  return dynamic_cast<T*>(FindCtrl(root, id));
}
