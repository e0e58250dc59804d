#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/app/appcontext.h"
#include "base/app/workmonth.h"
#include "base/settings/machineini.h"
#include "base/settings/profiles.h"
#include "baseui/ui/testing/uiapp.h"
#include "database/folder/dbsetupstate.h"
#include "database/pool/dbpool.h"
#include "database/setup/dbsetup.h"
#include "platform/dao/dao.h"
#include "platform/testing/tempdir.h"
#include "platform/win/folders.h"
#include "shell/app/appstate.h"
#include "shell/app/online.h"
#include "shell/ui/app/capp.h"

// A run of the application object on temporary settings stores and data
// folder, offline.
class AppTest : public ::testing::Test {
 protected:
  // The program's windows go behind the seams before a test's own answers.
  AppTest() {
    kalder::testing::EnsureApplication();
    CApp::InstallUi();
  }
  void SetUp() override {
    AppState& app = TheAppState();
    CloseDatabasePool();
    CloseMainDatabase();
    app.dataFolder.clear();
    app.settings = ProgramSettings{};
    app.currentUser = CurrentUser{};
    app.loginSecurity = 1;
    app.started = 0;
    app.archiveAtExit = false;
    app.saveSettings = 1;
    app.saveSettingsStored = -1;
    SetDatabaseFolder({});
    SetUserSettingsPath({});
    SetCurrentUserId(0);
    SetWorkMonth(2025, 1);
    SetOnlineQuery([] { return false; });
  }
  void TearDown() override { SetOnlineQuery(nullptr); }

  // A new empty database made by the install wizard's work in the folder of
  // the name, remembered as this machine's database folder.
  std::string MakeDatabase(const char* name = "Dane") {
    const std::string folder = dir.file(name);
    std::filesystem::create_directories(folder);
    DbSetupState state;
    state.mode = DbSetupState::kNewEmpty;
    state.newFolder = folder;
    EXPECT_TRUE(FinishDbSetup(state));
    SetMachineIniString("main", "database", folder.c_str());
    return folder;
  }

  // That database as the program's data folder, with user 0's settings
  // loaded and logins off; its main database opened when openMain.
  std::string StartOnNewDatabase(bool openMain) {
    const std::string folder = MakeDatabase();
    SetDatabaseFolder(folder);
    TheAppState().dataFolder = folder;
    if (openMain) SetMainDatabase(GetDbEngine().OpenDatabase(platform::win::JoinPath(folder, "MAIN.MDB")));
    SetUserSettingsPath(BuildUserFilePath("settings.ini", true));
    GetProgramSettings().Load();
    TheAppState().loginSecurity = 0;
    return folder;
  }

  kalder::testing::ScopedSandbox sandbox;
  kalder::testing::ScopedEnv programDir{"KALDER_PROGRAM_DIR",
                                        std::string(KALDER_BINARY_DIR) + "/bin"};
  kalder::testing::TempDir dir;
};
