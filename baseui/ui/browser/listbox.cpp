#include "baseui/ui/browser/listbox.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

#include "baseui/ui/browser/browsercommands.h"
#include "baseui/ui/helpers/menuresources.h"

namespace {
constexpr unsigned IDR_LISTBOX_MENU = 415;
}

ListBox::ListBox(QWidget* parent) : QListWidget(parent) {
  if (!HasMenuResource(IDR_LISTBOX_MENU)) {
    RegisterMenuResource(IDR_LISTBOX_MENU, {{0,
                                             QStringLiteral("Operacje"),
                                             {{ID_LIST_EDIT, QStringLiteral("Edytuj"), {}},
                                              {ID_LIST_DELETE, QStringLiteral("Usuń"), {}},
                                              {ID_LIST_NEW, QStringLiteral("Dopisz"), {}}}}});
  }
}

void ListBox::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    // The list's own keys: Enter edits the row and goes no further (the
    // dialog would take it as its confirmation).
    case Qt::Key_Return:
    case Qt::Key_Enter:
      OnEdit();
      return;
    case Qt::Key_Insert:
      OnNew();
      return;
    case Qt::Key_Delete:
      OnDelete();
      return;
    default:
      break;
  }
  QListWidget::keyPressEvent(event);
}

void ListBox::mouseDoubleClickEvent(QMouseEvent*) {
  if (count() > 0) {
    OnEdit();
  } else {
    OnNew();
  }
}

QMenu* ListBox::CreateOperationsMenu(QWidget* parent) {
  QMenu* menu = LoadSubMenu(IDR_LISTBOX_MENU, 0, parent);
  if (!menu) return nullptr;
  if (count() == 0) {
    DeleteMenuCommand(menu, ID_LIST_EDIT);
    DeleteMenuCommand(menu, ID_LIST_DELETE);
  }
  connect(menu, &QMenu::triggered, this, [this](QAction* a) {
    switch (MenuCommandOf(a)) {
      case ID_LIST_NEW:
        OnNew();
        break;
      case ID_LIST_EDIT:
        OnEdit();
        break;
      case ID_LIST_DELETE:
        OnDelete();
        break;
      default:
        break;
    }
  });
  return menu;
}

void ListBox::contextMenuEvent(QContextMenuEvent* event) {
  setFocus();
  if (QListWidgetItem* item = itemAt(event->pos())) setCurrentItem(item);
  if (companion_) companion_->hide();
  if (QMenu* menu = CreateOperationsMenu(this)) {
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
  }
}

void ListBox::focusInEvent(QFocusEvent* event) {
  if (companion_) companion_->show();
  QListWidget::focusInEvent(event);
}

void ListBox::focusOutEvent(QFocusEvent* event) {
  if (companion_) companion_->hide();
  QListWidget::focusOutEvent(event);
}
