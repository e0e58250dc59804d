#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/app/databaseid.h"
#include "base/msgbox/msgbox_answers.h"
#include "database/pool/dbpool.h"
#include "database/testing/testdatabases.h"
#include "ownertax/tests/ownertaxdata.h"
#include "platform/testing/tempdir.h"

// A new database folder with its main database open, in a sandbox of
// settings stores, message boxes answered and recorded.
class OwnerTaxTest : public ::testing::Test {
 protected:
  OwnerTaxTest() {
    EXPECT_TRUE(OpenNewDatabaseFolder(folder.path()));
    InitDatabaseId();
    db = GetMainDatabase();
  }
  ~OwnerTaxTest() override {
    CloseDatabasePool();
    CloseMainDatabase();
    SetDatabaseFolder({});
  }

  void Run(const std::string& sql) { db->Execute(sql, platform::dao::dbFailOnError); }

  kalder::testing::ScopedEnv programDir{"KALDER_PROGRAM_DIR", std::string(KALDER_BINARY_DIR) + "/bin"};
  kalder::testing::ScopedSandbox sandbox;
  kalder::testing::TempDir folder;
  ScopedMsgBoxAnswers answers;
  platform::dao::CdbDatabase* db = nullptr;
};
