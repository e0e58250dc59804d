#pragma once

#include <string>

#include "base/app/appcontext.h"
#include "base/settings/profiles.h"
#include "platform/testing/tempdir.h"
#include "platform/win/folders.h"
#include "shell/app/appstate.h"

// A sandbox of settings stores with a database folder and the settings.ini of
// user 0, and the application state back at its start values.
class ShellSandbox {
 public:
  ShellSandbox() {
    SetDatabaseFolder(dbDir.path());
    SetCurrentUserId(0);
    SetUserSettingsPath(BuildUserFilePath("settings.ini", true));
    AppState& app = TheAppState();
    app.settings = ProgramSettings{};
    app.currentUser = CurrentUser{};
    app.loginSecurity = 1;
    app.saveSettings = 1;
  }
  ~ShellSandbox() {
    SetDatabaseFolder({});
    SetUserSettingsPath({});
  }

  std::string DatabaseIni() const { return platform::win::JoinPath(dbDir.path(), "database.ini"); }

  kalder::testing::ScopedSandbox sandbox;
  kalder::testing::TempDir dbDir;
};
