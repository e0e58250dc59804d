#include "baseui/ui/helpers/menuresources.h"

#include <QAction>
#include <QMenu>
#include <map>

namespace {

std::map<unsigned, std::vector<MenuItemDef>>& MenuTable() {
  static std::map<unsigned, std::vector<MenuItemDef>> table = [] {
    std::map<unsigned, std::vector<MenuItemDef>> t;
    t[kPrintMenuInvoice] = {
        {0,
         QStringLiteral("Drukuj"),
         {{41991, QStringLiteral("&oryginał"), {}}, {41992, QStringLiteral("&duplikat"), {}}}}};
    t[kPrintMenuForms] = {{0,
                           QStringLiteral("Drukuj"),
                           {{41986, QStringLiteral("same &dane na formularz POLTAX"), {}},
                            {41988, QStringLiteral("&wypełniony formularz PDF"), {}},
                            {41987, QStringLiteral("przez Formularze &ZQL"), {}},
                            {41985, QStringLiteral("&listę pozycji"), {}}}}};
    return t;
  }();
  return table;
}

void FillMenu(QMenu* menu, const std::vector<MenuItemDef>& items) {
  for (const MenuItemDef& item : items) {
    if (!item.children.empty()) {
      QMenu* sub = menu->addMenu(item.text);
      FillMenu(sub, item.children);
    } else if (item.command == 0 && item.text.isEmpty()) {
      menu->addSeparator();
    } else {
      QAction* a = menu->addAction(item.text);
      a->setData(item.command);
    }
  }
}

}  // namespace

void RegisterMenuResource(unsigned id, std::vector<MenuItemDef> items) {
  MenuTable()[id] = std::move(items);
}

bool HasMenuResource(unsigned id) { return MenuTable().count(id) != 0; }

QMenu* LoadMenuResource(unsigned id, QWidget* parent) {
  auto it = MenuTable().find(id);
  if (it == MenuTable().end()) return nullptr;
  auto* menu = new QMenu(parent);
  FillMenu(menu, it->second);
  return menu;
}

QMenu* LoadSubMenu(unsigned id, int pos, QWidget* parent) {
  auto it = MenuTable().find(id);
  if (it == MenuTable().end() || pos < 0 || pos >= static_cast<int>(it->second.size()))
    return nullptr;
  const MenuItemDef& def = it->second[static_cast<std::size_t>(pos)];
  if (def.children.empty()) return nullptr;
  auto* menu = new QMenu(def.text, parent);
  FillMenu(menu, def.children);
  return menu;
}

int MenuCommandOf(const QAction* action) {
  return action && action->data().isValid() ? action->data().toInt() : 0;
}

QAction* FindMenuCommand(const QMenu* menu, int command) {
  if (!menu) return nullptr;
  for (QAction* a : menu->actions()) {
    if (a->menu()) {
      if (QAction* found = FindMenuCommand(a->menu(), command)) return found;
    } else if (!a->isSeparator() && MenuCommandOf(a) == command) {
      return a;
    }
  }
  return nullptr;
}

bool DeleteMenuCommand(QMenu* menu, int command) {
  if (!menu) return false;
  for (QAction* a : menu->actions()) {
    if (a->menu()) {
      if (DeleteMenuCommand(a->menu(), command)) return true;
    } else if (!a->isSeparator() && MenuCommandOf(a) == command) {
      menu->removeAction(a);
      delete a;
      return true;
    }
  }
  return false;
}
