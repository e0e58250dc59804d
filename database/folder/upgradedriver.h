#pragma once

#include <functional>
#include <string>

#include "database/folder/dbsetupstate.h"

// The start-up check of the database folder: runs the install wizard when no
// usable folder is known (or the user asked to choose one), refuses a database
// this program cannot serve, insists on a fresh archive before the schema is
// changed, runs the chain of upgrade steps, refreshes the templates, and
// remembers the chosen folder as this machine's database folder.
//
// folder: the database folder known so far (empty when none); receives the
// folder chosen in the wizard. ask: the user asked to choose a database.
// True when the folder holds a database of the current generation.
bool UpgradeDatabase(std::string& folder, bool ask);

// The install wizard, run modally over the state; false when it was cancelled.
// The UI library sets it at start-up; without one the wizard counts as
// cancelled. Returns the previous runner.
using SetupWizardRunner = std::function<bool(DbSetupState& state)>;
SetupWizardRunner SetSetupWizardRunner(SetupWizardRunner runner);

// The interactive update check of the shell (CheckForUpdates(true)), offered
// when the database is newer than the program. Returns the previous handler.
using UpdateCheckHandler = std::function<void()>;
UpdateCheckHandler SetUpdateCheckHandler(UpdateCheckHandler handler);

// Puts the driver's and the steps' texts into the string table.
void RegisterUpgradeStrings();

// The message texts of the driver, for callers and tests.
inline constexpr unsigned kIdsTestDatabase = 65206;
inline constexpr unsigned kIdsCloseOtherPrograms = 65207;
inline constexpr unsigned kIdsUpgradeFailed = 65208;
