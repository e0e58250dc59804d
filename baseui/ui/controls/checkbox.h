#pragma once

#include <QCheckBox>

// Designed check states.
inline constexpr int BST_UNCHECKED = 0;
inline constexpr int BST_CHECKED = 1;
inline constexpr int BST_INDETERMINATE = 2;

// The program's check box: drawn by the style (a square with a cross). An
// automatic check box toggles on each click; one that is not changes only
// through SetCheck (the dialog decides on its click).
class CheckBox : public QCheckBox {
  Q_OBJECT
 public:
  explicit CheckBox(QWidget* parent = nullptr);
  explicit CheckBox(const QString& text, bool automatic = true, QWidget* parent = nullptr);

  void SetAutomatic(bool automatic) { automatic_ = automatic; }
  bool IsAutomatic() const { return automatic_; }
  // The text at the left and the square at the right.
  void SetLeftText(bool left);

  // 1 when checked, else 0.
  int GetCheck() const { return isChecked() ? 1 : 0; }
  bool IsChecked() const { return isChecked(); }
  // Checked exactly when state is BST_CHECKED (an indeterminate state unchecks).
  void SetCheck(int state);

 protected:
  void nextCheckState() override;

 private:
  bool automatic_ = true;
};
