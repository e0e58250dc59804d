#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "base/app/appcontext.h"
#include "base/settings/profiles.h"
#include "database/pool/dbpool.h"
#include "database/testing/testdatabases.h"
#include "platform/dao/dao.h"
#include "platform/testing/tempdir.h"
#include "platform/win/folders.h"
#include "shell/app/appstate.h"
#include "shell/users/loginsecurity.h"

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
    app.saveSettingsStored = -1;
  }
  ~ShellSandbox() {
    SetDatabaseFolder({});
    SetUserSettingsPath({});
  }

  std::string DatabaseIni() const { return platform::win::JoinPath(dbDir.path(), "database.ini"); }

  kalder::testing::ScopedSandbox sandbox;
  kalder::testing::TempDir dbDir;
};

// A new main database made as the install wizard makes it, open as the
// program's main database, in a folder that is the database folder of the
// run (database.ini included). Logins are on and nobody is logged in.
class MainDbTest : public ::testing::Test {
 protected:
  MainDbTest() {
    EXPECT_TRUE(OpenNewDatabaseFolder(folder_.path()));
    SetDatabaseIniPath(folder_.path());
    db_ = GetMainDatabase();
  }
  ~MainDbTest() override { CloseMainDatabase(); }

  void Run(const std::string& sql) { db_->Execute(sql, platform::dao::dbFailOnError); }
  long Count(const std::string& sql) {
    platform::dao::CdbRecordset rs = db_->OpenRecordset(sql, platform::dao::dbOpenSnapshot);
    std::int64_t n = 0;
    rs.GetField(0).ToInt64(n);
    return static_cast<long>(n);
  }
  std::string Text(const std::string& sql) {
    platform::dao::CdbRecordset rs = db_->OpenRecordset(sql, platform::dao::dbOpenSnapshot);
    std::string text;
    if (!rs.GetEOF()) rs.GetField(0).ToText(text);
    return text;
  }
  // Logs the user in as the current user of the run.
  static void LogIn(std::int32_t userId) {
    TheAppState().currentUser.userId = userId;
    SetCurrentUserId(userId);
  }

  kalder::testing::ScopedEnv programDir_{"KALDER_PROGRAM_DIR",
                                         std::string(KALDER_BINARY_DIR) + "/bin"};
  ShellSandbox box_;
  kalder::testing::TempDir folder_;
  platform::dao::CdbDatabase* db_ = nullptr;
};
