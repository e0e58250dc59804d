#pragma once

#include <QLineEdit>

// An edit for hexadecimal keys: accepts the digits and the letters A to F, with
// an optional space every N characters inserted as the user types; pastes only
// text made of such characters.
class CHexEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit CHexEdit(QWidget* parent = nullptr);

  void SetGroupSize(int n) { group_ = n < 0 ? 0 : n; }
  int GetGroupSize() const { return group_; }

  // The paste of the edit: only hexadecimal text (and spaces with grouping).
  void PasteChecked();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  bool AtGroupBoundary() const;

  int group_ = 0;
};
