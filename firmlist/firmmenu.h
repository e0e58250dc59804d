#pragma once

#include <string>
#include <vector>

#include "shell/app/moduleswitches.h"
#include "shell/mainframe/mainmenu.h"

// Menu 123 of the firm list window: "&Firmy", "&Operacje" and "&Analizy" with
// every per-firm command, before anything is removed.
std::vector<MenuNode> FirmMenuDefinition();

// What decides which commands the firm list offers.
struct FirmMenuConditions {
  ModuleSwitchSet modules;
  // Compacting also repairs: "Napraw" goes and the compacting item says so.
  bool compactRepairs = false;
  // The user switched colour markings off.
  bool markingsOff = false;
};

// The commands removed under the conditions, in the order they go.
std::vector<int> FirmMenuRemovals(const FirmMenuConditions& conditions);

// The menu as the window shows it: the removals done, the compacting item
// renamed when compacting repairs, and, when anything was removed, empty
// pop-ups and leading, doubled and trailing separators pruned at every depth.
std::vector<MenuNode> BuildFirmMenu(const FirmMenuConditions& conditions);

// Removes the command's item wherever it stands; true when one was found.
bool RemoveMenuNode(std::vector<MenuNode>& items, int command);
// Removes pop-ups left empty and separators that lead, trail or follow
// another separator, at every depth.
void PruneMenuNodes(std::vector<MenuNode>& items);
// The item of the command (null when absent).
const MenuNode* FindMenuNode(const std::vector<MenuNode>& items, int command);

// The text of a command as the menu shows it (with its access key and
// shortcut), including the toolbar-only "Faktury"; empty when unknown.
std::string FirmCommandText(int command);

// The firm buttons put on the main toolbar when the firm list is activated
// after a window of another kind (0 stands for a separator).
std::vector<int> FirmToolButtons(const ModuleSwitchSet& modules);

// Whether the modules offer the command: an item of the menu as built for
// them, or a firm button of the toolbar.
bool IsFirmCommandOffered(int command, const ModuleSwitchSet& modules);

// Menu 406, the row menu of the firm list: "Ustaw barwę", "Edytuj", "Usuń".
std::vector<MenuNode> FirmRowMenuDefinition();
