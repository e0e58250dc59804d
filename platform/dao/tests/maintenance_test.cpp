#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>

#include "platform/dao/tests/daotest.h"

namespace platform::dao::testing {
namespace {

long FileSize(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

bool Exists(const std::string& path) { return FileSize(path) >= 0; }

class MaintenanceTest : public DaoTest {
 protected:
  void SetUp() override {
    AddTable(db, "T", {{"id", dbLong}, {"name", dbText, 200}},
             {{"PrimaryKey", {"id"}, true}, {"name", {"name"}}});
    CdbRecordset rs = db.OpenRecordset("T");
    engine.BeginTrans();
    for (int i = 1; i <= 3000; ++i)
      AddRow(rs, {{"id", std::int32_t{i}},
                  {"name", "Nazwa " + std::string(150, 'x') + std::to_string(i)}});
    engine.CommitTrans();
    db.Properties.Append(db.CreateProperty("TAG", dbInteger, Variant(std::int16_t{164})));
  }

  long Count() {
    CdbRecordset rs = db.OpenRecordset("SELECT count(*) FROM T", dbOpenSnapshot);
    return rs.GetField(0).lVal();
  }
};

TEST_F(MaintenanceTest, CompactingInPlaceShrinksTheFileAndKeepsEverything) {
  db.Execute("DELETE FROM T WHERE id > 100");
  db.Close();
  const long before = FileSize(Path("test.mdb"));
  engine.CompactDatabaseInPlace(Path("test.mdb"), Path("test.TMP"));
  EXPECT_LT(FileSize(Path("test.mdb")), before / 2);
  EXPECT_FALSE(Exists(Path("test.TMP")));
  db = engine.OpenDatabase(Path("test.mdb"));
  EXPECT_EQ(Count(), 100);
  EXPECT_EQ(db.Properties["TAG"].GetValue(), Variant(std::int16_t{164}));
  // Indexes and the layer's rules came along.
  EXPECT_DAO_ERROR(err::kDuplicateKey, db.Execute("INSERT INTO T(id) VALUES(1)"));
  EXPECT_DAO_ERROR(err::kFieldTooSmall, db.Execute("INSERT INTO T(id, name) VALUES(200, ?)", 0,
                                                   {Variant(std::string(201, 'a'))}));
  CdbRecordset rs = db.OpenRecordset("T");
  rs.SetIndex("name");
  rs.Seek(">=", {"NAZWA"});
  EXPECT_FALSE(rs.GetNoMatch());
}

TEST_F(MaintenanceTest, CompactingRefusesAFileInUseAndAnExistingDestination) {
  EXPECT_DAO_ERROR(err::kDatabaseInUse,
                   engine.CompactDatabaseInPlace(Path("test.mdb"), Path("test.TMP")));
  EXPECT_DAO_ERROR(err::kDatabaseInUse, engine.RepairDatabase(Path("test.mdb")));
  db.Close();
  ASSERT_TRUE(kalder::testing::WriteFile(Path("copy.mdb"), "someone's file"));
  EXPECT_DAO_ERROR(err::kDatabaseExists,
                   engine.CompactDatabase(Path("test.mdb"), Path("copy.mdb")));
  EXPECT_EQ(kalder::testing::ReadFile(Path("copy.mdb")), "someone's file");
  std::remove(Path("copy.mdb").c_str());
  engine.CompactDatabase(Path("test.mdb"), Path("copy.mdb"));
  db = engine.OpenDatabase(Path("copy.mdb"));
  EXPECT_EQ(Count(), 3000);
  EXPECT_DAO_ERROR(err::kFileNotFound, engine.CompactDatabase(Path("missing.mdb"), Path("x.mdb")));
}

TEST_F(MaintenanceTest, CompactingInPlaceReplacesTheCopyOfACompactionCutOff) {
  db.Close();
  // Half a copy, as a compaction killed while writing it leaves it.
  const std::string whole = kalder::testing::ReadFile(Path("test.mdb"));
  ASSERT_TRUE(kalder::testing::WriteFile(Path("test.TMP"), whole.substr(0, whole.size() / 2)));
  engine.CompactDatabaseInPlace(Path("test.mdb"), Path("test.TMP"));
  EXPECT_FALSE(Exists(Path("test.TMP")));
  db = engine.OpenDatabase(Path("test.mdb"));
  EXPECT_EQ(Count(), 3000);
}

// Opening and repairing a file that is no whole database: the error names the
// file and why, never a statement of the layer.
TEST_F(MaintenanceTest, FilesThatAreNoWholeDatabaseAreRefusedByName) {
  db.Close();
  const std::string whole = kalder::testing::ReadFile(Path("test.mdb"));
  struct Case {
    const char* name;
    std::string content;
    int openError;
    const char* reason;
    bool mayRepair;  // what a cut file still holds depends on where the cut fell
  };
  const Case cases[] = {
      {"empty.mdb", "", err::kUnrecognizedFormat, "pusty", false},
      {"text.mdb", std::string(3000, 'x'), err::kUnrecognizedFormat, "", false},
      {"cut.mdb", whole.substr(0, whole.size() / 2), err::kCannotOpen, "obcięty", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(kalder::testing::WriteFile(Path(c.name), c.content));
    try {
      engine.OpenDatabase(Path(c.name));
      ADD_FAILURE() << "opened";
    } catch (const CdbException& e) {
      EXPECT_EQ(e.Number(), c.openError);
      EXPECT_NE(e.Description().find(Path(c.name)), std::string::npos) << e.Description();
      EXPECT_NE(e.Description().find(c.reason), std::string::npos) << e.Description();
    }
    EXPECT_EQ(kalder::testing::ReadFile(Path(c.name)), c.content);  // nothing written
    try {
      engine.RepairDatabase(Path(c.name));
      EXPECT_TRUE(c.mayRepair);
      engine.OpenDatabase(Path(c.name)).Close();
    } catch (const CdbException& e) {
      EXPECT_NE(e.Description().find(Path(c.name)), std::string::npos) << e.Description();
      for (const char* internal : {"PRAGMA", "SELECT", ".repair"})
        EXPECT_EQ(e.Description().find(internal), std::string::npos) << e.Description();
    }
  }
}

TEST_F(MaintenanceTest, RepairLeavesAnIntactFileAsItIs) {
  db.Close();
  const std::string before = kalder::testing::ReadFile(Path("test.mdb"));
  engine.RepairDatabase(Path("test.mdb"));
  EXPECT_EQ(kalder::testing::ReadFile(Path("test.mdb")), before);
}

// Overwrites one page of the given kind of a table or index with noise.
void DamagePage(CdbDatabase& db, const std::string& path, const std::string& object,
                const char* pageType) {
  CdbRecordset rs = db.OpenRecordset(
      "SELECT pageno FROM dbstat WHERE name = ? AND pagetype = ? ORDER BY pageno LIMIT 1 OFFSET 3",
      dbOpenSnapshot, 0, {Variant(object), Variant(pageType)});
  ASSERT_FALSE(rs.GetEOF());
  const long page = rs.GetField(0).lVal();
  CdbRecordset ps = db.OpenRecordset("PRAGMA page_size", dbOpenSnapshot);
  const long pageSize = ps.GetField(0).lVal();
  rs.Close();
  ps.Close();
  db.Close();
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp((page - 1) * pageSize + 8);
  const std::string noise(static_cast<std::size_t>(pageSize - 16), '\x5a');
  f.write(noise.data(), static_cast<std::streamsize>(noise.size()));
}

TEST_F(MaintenanceTest, RepairRebuildsADamagedIndexWithEveryRow) {
  DamagePage(db, Path("test.mdb"), "T.name", "leaf");
  engine.RepairDatabase(Path("test.mdb"));
  EXPECT_FALSE(Exists(Path("test.mdb.repair")));
  db = engine.OpenDatabase(Path("test.mdb"));
  EXPECT_EQ(Count(), 3000);
  CdbRecordset check = db.OpenRecordset("PRAGMA integrity_check", dbOpenSnapshot);
  EXPECT_EQ(check.GetField(0), Variant("ok"));
  CdbRecordset rs = db.OpenRecordset("T");
  rs.SetIndex("name");
  rs.MoveLast();
  EXPECT_EQ(rs.GetField("id").lVal(), 999);  // the highest name in text order
}

TEST_F(MaintenanceTest, RepairKeepsTheRowsThatCanStillBeRead) {
  DamagePage(db, Path("test.mdb"), "T", "leaf");
  engine.RepairDatabase(Path("test.mdb"));
  db = engine.OpenDatabase(Path("test.mdb"));
  const long rows = Count();
  EXPECT_GT(rows, 2900);
  EXPECT_LT(rows, 3000);
  CdbRecordset check = db.OpenRecordset("PRAGMA integrity_check", dbOpenSnapshot);
  EXPECT_EQ(check.GetField(0), Variant("ok"));
  EXPECT_EQ(db.Properties["TAG"].GetValue(), Variant(std::int16_t{164}));
  EXPECT_DAO_ERROR(err::kDuplicateKey, db.Execute("INSERT INTO T(id, name) VALUES(1, 'a')"));
}

// The rows of a damaged file are kept as they can be read, whatever rule
// they break (a table's own CHECK rules once refused the copy of them).
TEST_F(MaintenanceTest, RepairKeepsARowBreakingATablesRule) {
  db.Execute("PRAGMA ignore_check_constraints=ON");
  db.Execute("INSERT INTO T(id, name) VALUES(5000, ?)", 0, {Variant(std::string(201, 'a'))});
  db.Execute("PRAGMA ignore_check_constraints=OFF");
  DamagePage(db, Path("test.mdb"), "T.name", "leaf");
  engine.RepairDatabase(Path("test.mdb"));
  db = engine.OpenDatabase(Path("test.mdb"));
  EXPECT_EQ(Count(), 3001);
  EXPECT_DAO_ERROR(err::kFieldTooSmall, db.Execute("INSERT INTO T(id, name) VALUES(5001, ?)", 0,
                                                   {Variant(std::string(201, 'a'))}));
}

}  // namespace
}  // namespace platform::dao::testing
