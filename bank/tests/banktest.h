#pragma once

#include <gtest/gtest.h>

#include <string>

#include "base/app/appcontext.h"
#include "base/dates/clock.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "database/schema/schemabuild.h"
#include "database/schema/schemadecl.h"
#include "platform/dao/dao.h"
#include "platform/testing/tempdir.h"

// A sandboxed configuration (Kalder.ini), a database folder with a new main
// database set as the program's, and firm databases made on request. Today is
// 10 April 2024.
class BankDbTest : public ::testing::Test {
 protected:
  BankDbTest() : oldFolder_(GetDatabaseFolder()) {
    SetDatabaseFolder(folder_.path());
    oldToday_ = SetTodaySource([] { return CDate(2024, 4, 10); });
    schema::CreateDatabaseFile(folder_.file("MAIN.MDB"), schema::MainSchema());
    SetMainDatabase(GetDbEngine().OpenDatabase(folder_.file("MAIN.MDB")));
  }
  ~BankDbTest() override {
    CloseDatabasePool();
    CloseMainDatabase();
    SetTodaySource(oldToday_);
    SetDatabaseFolder(oldFolder_);
  }

  platform::dao::CdbDatabase& Main() { return *GetMainDatabase(); }

  // The firm database of the ID, made from the declaration when missing.
  void MakeFirmDatabase(std::int32_t firmId) {
    schema::CreateDatabaseFile(GetFirmDatabasePath(firmId), schema::FirmSchema());
  }

  long Count(platform::dao::CdbDatabase& db, const std::string& table) {
    platform::dao::CdbRecordset rs =
        db.OpenRecordset("SELECT COUNT(*) FROM " + table, platform::dao::dbOpenSnapshot);
    return static_cast<long>(rs.GetField(0).intVal());
  }

  kalder::testing::ScopedSandbox sandbox_;
  kalder::testing::TempDir folder_;

 private:
  std::string oldFolder_;
  TodaySource oldToday_;
};
