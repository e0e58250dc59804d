#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/app/appcontext.h"
#include "base/amount/numberformat_scope.h"
#include "base/app/databaseid.h"
#include "base/dates/dateformat_scope.h"
#include "base/msgbox/msgbox_answers.h"
#include "database/pool/dbpool.h"
#include "docgen/callbacks.h"
#include "firms/firmrecord.h"
#include "database/testing/testdatabases.h"
#include "platform/dao/dao.h"
#include "platform/testing/tempdir.h"
#include "shell/web/producedfiles.h"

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

// Firm 1 ("Firma testowa") with its firm database open, Polish formats, the
// files the program would open kept in opened instead, no produced files.
class FirmOneTest : public FirmsDatabaseTest {
 protected:
  static constexpr std::int32_t kFirm = 1;

  FirmOneTest() {
    FirmRecord firm;
    firm.SetShortName("Firma testowa");
    EXPECT_TRUE(firm.Save());
    EXPECT_EQ(firm.id, kFirm);
    MakeFirmDatabase(kFirm);
    OpenFirmDatabase(ref, kFirm);
    oldOpen_ = quorin::SetOpenFileHandler([this](const std::string& path) {
      opened.push_back(path);
      return true;
    });
    TheProducedFiles().Clear();
  }
  ~FirmOneTest() override {
    quorin::SetOpenFileHandler(oldOpen_);
    ref.Release();
  }

  platform::dao::CdbDatabase& firmDb() { return *ref.GetDatabase(); }
  void FirmSql(const std::string& sql) { firmDb().Execute(sql, platform::dao::dbFailOnError); }

  ScopedDateFormat dates{ScopedDateFormat::Polish()};
  ScopedNumberFormat numbers{ScopedNumberFormat::Polish()};
  DbRef ref;
  std::vector<std::string> opened;

 private:
  quorin::OpenFileHandler oldOpen_;
};
