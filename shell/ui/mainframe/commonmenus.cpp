#include "shell/ui/mainframe/commonmenus.h"

#include <QMenu>
#include <QMenuBar>

#include "baseui/ui/helpers/menuresources.h"
#include "baseui/ui/helpers/windowhelpers.h"
#include "shell/app/appstate.h"
#include "shell/mainframe/commandids.h"
#include "shell/mainframe/mainmenu.h"

namespace {

MenuItemDef ToMenuItemDef(const MenuNode& node) {
  MenuItemDef def;
  def.command = node.command;
  def.text = QString::fromStdString(node.text);
  for (const MenuNode& child : node.children) def.children.push_back(ToMenuItemDef(child));
  return def;
}

}  // namespace

void RegisterMainMenuResource() {
  std::vector<MenuItemDef> items;
  for (const MenuNode& node : MainMenuDefinition()) items.push_back(ToMenuItemDef(node));
  RegisterMenuResource(kMainMenuId, std::move(items));
}

bool AddCommonSubmenus(QMenuBar* target) {
  if (!target) return false;
  // A fresh copy each time: the texts of some options name hosts of the settings.
  RegisterMainMenuResource();
  const int n = static_cast<int>(MainMenuDefinition().size());
  QMenu* system = LoadSubMenu(kMainMenuId, 0, target);
  QMenu* window = LoadSubMenu(kMainMenuId, n - 2, target);
  QMenu* help = LoadSubMenu(kMainMenuId, n - 1, target);
  if (!system || !window || !help) return false;

  for (int command : SystemMenuRemovals(CurrentMenuConditions(IsLoginSecurityOn() != 0)))
    DeleteMenuCommand(system, command);
  PruneEmptyMenus(system);
  for (int command : HelpMenuRemovals()) DeleteMenuCommand(help, command);
  PruneEmptyMenus(help);

  system->setTitle(QStringLiteral("&System"));
  window->setTitle(QStringLiteral("O&kno"));
  help->setTitle(QStringLiteral("&Pomoc"));
  const QList<QAction*> own = target->actions();
  target->insertMenu(own.isEmpty() ? nullptr : own.first(), system);
  target->addMenu(window);
  return target->addMenu(help) != nullptr;
}
