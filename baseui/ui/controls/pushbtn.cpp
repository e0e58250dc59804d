#include "baseui/ui/controls/pushbtn.h"

#include <QAction>
#include <QMenu>

#include "baseui/ui/dialogs/commandtarget.h"
#include "baseui/ui/helpers/menuresources.h"

PushBtn::PushBtn(QWidget* parent) : QPushButton(parent) {}
PushBtn::PushBtn(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

CMenuButton::CMenuButton(QWidget* parent) : CMenuButton(QString(), parent) {}

CMenuButton::CMenuButton(const QString& text, QWidget* parent) : PushBtn(text, parent) {
  connect(this, &QPushButton::clicked, this, &CMenuButton::ShowMenu);
}

CMenuButton::~CMenuButton() { delete menu_; }

bool CMenuButton::LoadMenu(unsigned menuId, int pos) {
  QMenu* menu = LoadSubMenu(menuId, pos);
  if (!menu) return false;
  delete menu_;
  menu_ = menu;
  connect(menu_, &QMenu::triggered, this, [this](QAction* a) {
    if (const int id = MenuCommandOf(a)) DispatchCommand(parentWidget(), id);
  });
  return true;
}

void CMenuButton::ShowMenu() {
  if (!menu_) return;
  setDown(true);
  if (!menu_->actions().isEmpty()) menu_->setActiveAction(menu_->actions().first());
  menu_->exec(mapToGlobal(rect().bottomLeft()));
  setDown(false);
}
