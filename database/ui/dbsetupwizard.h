#pragma once

#include "database/folder/dbsetupstate.h"

// Runs the install wizard (three pages, wizard style, no help button) over the
// state; false when it was cancelled.
bool RunDbSetupWizard(DbSetupState& state);

// Puts the database folder's windows behind the core seams: the install
// wizard of the upgrade driver and the progress window of the upgrade steps.
void InstallDatabaseUi();
