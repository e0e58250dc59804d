#pragma once

#include <string>
#include <vector>

#include "shell/app/moduleswitches.h"

// One item of a menu resource: a command (id and text with its "&" access key
// and "\t" shortcut), a separator (no id, no text) or a pop-up (no id, a text
// and its items).
struct MenuNode {
  int command = 0;
  std::string text;
  std::vector<MenuNode> children;

  bool IsSeparator() const { return command == 0 && text.empty(); }
  bool IsPopup() const { return command == 0 && !text.empty(); }
};

// Menu 128: the pull-downs "&System", "&Operacje", "O&kno" and "&Pomoc" with
// every command of the program's vocabulary, before anything is removed.
std::vector<MenuNode> MainMenuDefinition();

// What decides which commands of the common menus a window offers.
struct MenuConditions {
  ModuleSwitchSet modules;
  bool loginSecurity = false;
  bool wine = false;
  bool direct2D = true;  // the accelerated drawing can be switched
  bool beta = false;
};

// The conditions of this moment (module switches, beta flag, ...), with the
// login flag given.
MenuConditions CurrentMenuConditions(bool loginSecurity);

// The commands removed from the System pop-up under these conditions, in the
// order they are removed; then empty pop-ups and stray separators go.
std::vector<int> SystemMenuRemovals(const MenuConditions& conditions);
// The commands removed from the Help pop-up.
std::vector<int> HelpMenuRemovals();

// Whether the command belongs to the main window itself: a command of menu
// 128 or of the main toolbar's own buttons (the working month, help).
bool IsMainMenuCommand(int command);
