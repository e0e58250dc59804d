#pragma once

#include <gtest/gtest.h>

#include <string>

#include "base/app/appcontext.h"
#include "base/app/databaseid.h"
#include "base/msgbox/msgbox_answers.h"
#include "database/pool/dbpool.h"
#include "database/testing/testdatabases.h"
#include "platform/dao/dao.h"
#include "platform/testing/tempdir.h"

// A new database folder made as the install wizard makes it (a copy of the
// main database shipped beside the program), set as the program's folder
// with its main database open, in a sandbox of settings stores; message boxes
// are answered and recorded.
class FirmsDatabaseTest : public ::testing::Test {
 protected:
  FirmsDatabaseTest() {
    EXPECT_TRUE(OpenNewDatabaseFolder(folder.path()));
    InitDatabaseId();
    db = GetMainDatabase();
  }
  ~FirmsDatabaseTest() override {
    CloseDatabasePool();
    CloseMainDatabase();
    SetDatabaseFolder({});
  }

  void Run(const std::string& sql) { db->Execute(sql, platform::dao::dbFailOnError); }

  kalder::testing::ScopedEnv programDir{"KALDER_PROGRAM_DIR",
                                        std::string(KALDER_BINARY_DIR) + "/bin"};
  kalder::testing::ScopedSandbox sandbox;
  kalder::testing::TempDir folder;
  ScopedMsgBoxAnswers answers;
  platform::dao::CdbDatabase* db = nullptr;
};
