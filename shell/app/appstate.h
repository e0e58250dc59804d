#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "shell/app/programsettings.h"
#include "shell/users/currentuser.h"

// What the application object owns and the whole program reads: the database
// folder, the program options, the login flag and the current user. The
// database engine and the main database are the database pool's
// (GetDbEngine, GetMainDatabase).
struct AppState {
  std::string dataFolder;
  ProgramSettings settings;
  int loginSecurity = 1;
  int started = 0;
  bool archiveAtExit = false;
  // Closing the main window saves the settings ([Settings] "Save Settings").
  int saveSettings = 1;
  // The flag as the file held it at start (-1: not there); written back only
  // when it changed, so another instance's choice stays.
  int saveSettingsStored = -1;
  CurrentUser currentUser;
};

// The one application state of the process.
AppState& TheAppState();

// On while logins and rights are in force.
int IsLoginSecurityOn();
CurrentUser* GetCurrentUser();
ProgramSettings& GetProgramSettings();
// CurrentUser::HasRight of the current user, telling a refusal.
bool CheckUserRight(int rightClass, int option, std::int32_t object);
