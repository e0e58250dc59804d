#pragma once

#include <QPushButton>

class QMenu;

// The program's push button. The style draws it (own painting in the dark
// scheme: rounded face, blue border of the default button, orange dot when
// checked); the class is there for dialogs that create buttons themselves.
class PushBtn : public QPushButton {
  Q_OBJECT
 public:
  explicit PushBtn(QWidget* parent = nullptr);
  explicit PushBtn(const QString& text, QWidget* parent = nullptr);
};

// A push button that drops down a menu; the menu's commands go to the parent
// dialog (its OnCommand).
class CMenuButton : public PushBtn {
  Q_OBJECT
 public:
  explicit CMenuButton(QWidget* parent = nullptr);
  explicit CMenuButton(const QString& text, QWidget* parent = nullptr);
  ~CMenuButton() override;

  // The sub-menu at pos of a menu resource becomes the drop-down; false when the
  // menu is unknown.
  bool LoadMenu(unsigned menuId, int pos);
  QMenu* GetMenu() const { return menu_; }

 private:
  void ShowMenu();

  QMenu* menu_ = nullptr;
};
