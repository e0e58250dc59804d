#pragma once

#include <QString>
#include <vector>

class QMenu;
class QWidget;

// Menus the program builds from ids, as the designed menu resources: command
// items (command id and text with its accelerator), separators (id 0, no text)
// and sub-menus (children).
struct MenuItemDef {
  int command = 0;
  QString text;
  std::vector<MenuItemDef> children;
};

void RegisterMenuResource(unsigned id, std::vector<MenuItemDef> items);
bool HasMenuResource(unsigned id);

// A new pop-up holding the items of the menu resource (nullptr when unknown).
// Each command item carries its id as the action's data (int).
QMenu* LoadMenuResource(unsigned id, QWidget* parent = nullptr);
// The sub-menu at position pos of the menu resource, detached from the rest
// (nullptr when missing).
QMenu* LoadSubMenu(unsigned id, int pos, QWidget* parent = nullptr);

// The command id an action of such a menu carries (0 for none).
int MenuCommandOf(const class QAction* action);
// The action of a command in the menu or its sub-menus.
class QAction* FindMenuCommand(const QMenu* menu, int command);
// Removes the command's item (as the designed DeleteMenu by command); true when found.
bool DeleteMenuCommand(QMenu* menu, int command);

// The print menus of the base library: 151 (original, duplicate) and 152 (the
// printouts of declaration forms).
inline constexpr unsigned kPrintMenuInvoice = 151;
inline constexpr unsigned kPrintMenuForms = 152;
