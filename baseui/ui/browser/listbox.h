#pragma once

#include <QListWidget>

class QMenu;

// A plain list whose keys, double click and context menu ("Operacje") map to
// three operations: Insert adds, Enter edits, Delete deletes. A companion
// window is shown while the list has the focus.
class ListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit ListBox(QWidget* parent = nullptr);

  virtual void OnNew() = 0;
  virtual void OnEdit() = 0;
  virtual void OnDelete() = 0;

  void SetCompanion(QWidget* companion) { companion_ = companion; }
  // The context menu 415: "Edytuj", "Usuń", "Dopisz"; the first two only
  // when the list has items.
  QMenu* CreateOperationsMenu(QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  QWidget* companion_ = nullptr;
};
