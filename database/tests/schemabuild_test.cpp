#include <gtest/gtest.h>

#include "database/folder/dbtag.h"
#include "database/schema/schemabuild.h"
#include "platform/dao/daoconst.h"
#include "platform/dao/engine.h"
#include "platform/dao/exception.h"
#include "platform/testing/tempdir.h"

namespace schemabuild_test {

namespace dao = platform::dao;
using kalder::testing::TempDir;

std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

// A file made from the declaration reads back, through the catalog, as the
// declaration itself: every table, field, index, relation and version mark.
TEST(SchemaBuild, FilesMadeFromTheDeclarationMatchIt) {
  TempDir dir;
  for (schema::DbKind kind : {schema::DbKind::Main, schema::DbKind::Firm, schema::DbKind::Owner}) {
    const auto& decl = schema::SchemaOf(kind);
    const std::string path = dir.file("db" + std::to_string(static_cast<int>(kind)) + ".mdb");
    schema::CreateDatabaseFile(path, decl);
    dao::CdbDBEngine engine;
    dao::CdbDatabase db = engine.OpenDatabase(path);
    EXPECT_EQ(Join(schema::CompareWithSchema(db, decl)), "");
  }
}

TEST(SchemaBuild, ComparisonNamesWhatDiffers) {
  TempDir dir;
  const std::string path = dir.file("owner.mdb");
  schema::CreateDatabaseFile(path, schema::OwnerSchema());
  dao::CdbDBEngine engine;
  dao::CdbDatabase db = engine.OpenDatabase(path);
  db.TableDefs["W3"].Indexes.Delete("Index1");
  db.TableDefs["spouse"].Fields.Delete("spare2");
  db.TableDefs.Delete("zdr_pit");
  SetDbTag(db, true, 56);
  const std::string diff = Join(schema::CompareWithSchema(db, schema::OwnerSchema()));
  EXPECT_NE(diff.find("W3 index Index1: missing"), std::string::npos) << diff;
  EXPECT_NE(diff.find("spouse.spare2: missing"), std::string::npos) << diff;
  EXPECT_NE(diff.find("zdr_pit: table missing"), std::string::npos) << diff;
  EXPECT_NE(diff.find("version mark 56, declared 57"), std::string::npos) << diff;
}

// The version mark: absent is 0, the value is read modulo 100, and a mark is
// created or rewritten.
TEST(DbTag, ReadsAndWritesTheVersionMark) {
  TempDir dir;
  dao::CdbDBEngine engine;
  dao::CdbDatabase db = engine.CreateDatabase(dir.file("t.mdb"));
  EXPECT_EQ(GetDbTag(db), 0);
  SetDbTag(db, false, 17);
  EXPECT_EQ(GetDbTag(db), 17);
  EXPECT_EQ(db.Properties["TAG"].GetValue().iVal(), 117);
  SetDbTag(db, true, 64);
  EXPECT_EQ(GetDbTag(db), 64);
  db.Close();
  db = engine.OpenDatabase(dir.file("t.mdb"));
  EXPECT_EQ(GetDbTag(db), 64);
  EXPECT_EQ(db.Properties["TAG"].GetType(), dao::dbInteger);
}

}  // namespace schemabuild_test
