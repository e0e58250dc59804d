#pragma once

#include "baseui/ui/controls/basecombo.h"

// The two-digit month-number field: every change must leave digits of a value
// 0 to 12 (or nothing); anything else is undone with a beep.
class CMcEdit : public ComboBox {
  Q_OBJECT
 public:
  explicit CMcEdit(QWidget* parent = nullptr);

  // The number typed, -1 when the field is empty.
  int GetNumber() const;
  void SetNumber(int month);

 signals:
  // A valid change reached the field (CBN_EDITUPDATE passed on).
  void editUpdate();

 private:
  void OnEdited(const QString& text);

  QString lastValid_;
};
