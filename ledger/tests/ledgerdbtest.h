#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/app/appcontext.h"
#include "base/msgbox/msgbox_answers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "database/schema/schemabuild.h"
#include "database/schema/schemadecl.h"
#include "platform/testing/tempdir.h"

// A database folder in a temporary folder with one new firm database (firm 1).
class LedgerDbTest : public ::testing::Test {
 protected:
  static constexpr std::int32_t kFirm = 1;

  LedgerDbTest() : oldFolder_(GetDatabaseFolder()) {
    SetDatabaseFolder(dir.path());
    schema::CreateDatabaseFile(GetFirmDatabasePath(kFirm), schema::FirmSchema());
    OpenFirmDatabase(ref, kFirm);
  }
  ~LedgerDbTest() override {
    ref.Release();
    CloseDatabasePool();
    SetDatabaseFolder(oldFolder_);
  }

  platform::dao::CdbDatabase& db() { return *ref.GetDatabase(); }
  void Sql(const std::string& sql) { db().Execute(sql, platform::dao::dbFailOnError); }
  // Every row of a query, its columns joined by '|', rows by ';'.
  std::string Rows(const std::string& sql) {
    std::string out;
    auto rs = db().OpenRecordset(sql, platform::dao::dbOpenSnapshot);
    for (; !rs.GetEOF(); rs.MoveNext()) {
      for (int i = 0; i < rs.Fields.GetCount(); ++i) {
        if (i) out += '|';
        // Describe gives "vt<kind>:<value>"; the value is what tests compare.
        const std::string value = rs.FieldValue(i).Describe();
        out += value.substr(value.find(':') + 1);
      }
      out += ";";
    }
    return out;
  }

  kalder::testing::ScopedSandbox sandbox;
  kalder::testing::TempDir dir;
  ScopedMsgBoxAnswers answers;
  DbRef ref;

 private:
  std::string oldFolder_;
};
