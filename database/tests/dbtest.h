#pragma once

#include <gtest/gtest.h>

#include <string>

#include "base/app/appcontext.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "platform/dao/dao.h"
#include "platform/testing/tempdir.h"

// A database folder in a temporary folder, set as the program's database
// folder, with firm and owner files made on request. The pool is emptied at
// the end.
class DatabaseFolderTest : public ::testing::Test {
 protected:
  DatabaseFolderTest() : oldFolder_(GetDatabaseFolder()) { SetDatabaseFolder(dir.path()); }
  ~DatabaseFolderTest() override {
    CloseDatabasePool();
    SetDatabaseFolder(oldFolder_);
  }

  // A file with the table T (id Long) and, when tag is not 0, the version
  // mark TAG = tag.
  static void MakeFile(const std::string& path, int tag) {
    platform::dao::CdbDBEngine engine;
    platform::dao::CdbDatabase db = engine.CreateDatabase(path);
    platform::dao::CdbTableDef td = db.CreateTableDef("T");
    td.Fields.Append(td.CreateField("id", platform::dao::dbLong));
    db.TableDefs.Append(td);
    if (tag)
      db.Properties.Append(db.CreateProperty(
          "TAG", platform::dao::dbInteger, platform::dao::Variant(static_cast<std::int16_t>(tag))));
    db.Close();
  }

  kalder::testing::TempDir dir;

 private:
  std::string oldFolder_;
};
