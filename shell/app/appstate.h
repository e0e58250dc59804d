#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/dao/dao.h"
#include "shell/app/programsettings.h"
#include "shell/users/currentuser.h"

// What the application object owns and the whole program reads: the database
// engine, the main database (open from start-up to exit), the database
// folder, the program options, the login flag and the current user.
struct AppState {
  bool dao36 = false;
  platform::dao::CdbDBEngine engine;
  std::unique_ptr<platform::dao::CdbDatabase> mainDb;
  std::string dataFolder;
  ProgramSettings settings;
  int loginSecurity = 1;
  int started = 0;
  bool archiveAtExit = false;
  // Closing the main window saves the settings ([Settings] "Save Settings").
  int saveSettings = 1;
  CurrentUser currentUser;
};

// The one application state of the process.
AppState& TheAppState();

// The open main database, null before start-up opened it and after exit.
platform::dao::CdbDatabase* GetAppMainDatabase();
// On while logins and rights are in force.
int IsLoginSecurityOn();
CurrentUser* GetCurrentUser();
ProgramSettings& GetProgramSettings();
// CurrentUser::HasRight of the current user, telling a refusal.
bool CheckUserRight(int rightClass, int option, std::int32_t object);
