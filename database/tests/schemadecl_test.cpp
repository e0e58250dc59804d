#include <gtest/gtest.h>

#include <set>

#include "database/folder/databaseini.h"
#include "database/schema/schemadecl.h"
#include "database/upgrade/stepschema.h"
#include "platform/win/collate.h"

namespace {

using schema::DbKind;

// Names inside one database, one table or one index must be unique without
// regard to case, and every index and relation must name fields that exist.
void ExpectWellFormed(const schema::DatabaseDecl& db) {
  std::set<std::string> tables;
  for (const auto& t : db.tables) {
    EXPECT_TRUE(tables.insert(platform::win::ToLowerPl(t.name())).second) << t.name();
    std::set<std::string> fields;
    for (const auto& f : t.fields()) {
      EXPECT_TRUE(fields.insert(platform::win::ToLowerPl(f.name)).second) << t.name() << "." << f.name;
      if (f.type == schema::FieldType::Text) {
        EXPECT_TRUE(f.size > 0 && f.size <= 255) << f.name;
      }
      if (f.type == schema::FieldType::Binary) {
        EXPECT_TRUE(f.size > 0 && f.size <= 510) << f.name;
      }
    }
    int primaries = 0;
    std::set<std::string> indexes;
    for (const auto& i : t.indexes()) {
      EXPECT_TRUE(indexes.insert(platform::win::ToLowerPl(i.name)).second) << t.name() << " " << i.name;
      primaries += i.primary ? 1 : 0;
      for (const auto& f : i.fields) EXPECT_NE(t.FindField(f), nullptr) << t.name() << " " << i.name << " " << f;
    }
    EXPECT_LE(primaries, 1) << t.name();
  }
  for (const auto& r : db.relations) {
    const auto* parent = db.FindTable(r.table);
    const auto* child = db.FindTable(r.foreignTable);
    ASSERT_NE(parent, nullptr) << r.name;
    ASSERT_NE(child, nullptr) << r.name;
    EXPECT_NE(parent->FindField(r.field), nullptr) << r.name;
    EXPECT_NE(child->FindField(r.foreignField), nullptr) << r.name;
  }
}

TEST(SchemaDecl, NamesAreUniqueAndReferencesResolve) {
  for (DbKind kind : {DbKind::Main, DbKind::Firm, DbKind::Owner}) ExpectWellFormed(schema::SchemaOf(kind));
}

// The schemas of the older generations, undone from the current one.
TEST(SchemaDecl, EveryOlderGenerationIsWellFormed) {
  for (DbKind kind : {DbKind::Main, DbKind::Firm, DbKind::Owner}) {
    for (int generation = 38; generation <= kCurrentGeneration; generation += generation == 38 ? 2 : 1) {
      SCOPED_TRACE(generation);
      ExpectWellFormed(schema::SchemaAt(kind, generation));
    }
  }
}

// Field counts the stored layouts rely on (exports walk the fields in order).
TEST(SchemaDecl, WideTablesHaveTheirFieldCounts) {
  struct Case {
    DbKind kind;
    const char* table;
    size_t fields;
  } cases[] = {
      {DbKind::Main, "ZrdStat", 170},    {DbKind::Main, "parms", 38},
      {DbKind::Firm, "sums2", 81},       {DbKind::Firm, "ee", 54},
      {DbKind::Firm, "ee_ini", 62},      {DbKind::Firm, "employmt", 13},
      {DbKind::Firm, "eeparms", 48},     {DbKind::Firm, "contract", 55},
      {DbKind::Firm, "payroll", 114},    {DbKind::Firm, "pit4", 36},
      {DbKind::Firm, "Pzd_rozlicz", 51}, {DbKind::Owner, "aso", 31},
      {DbKind::Owner, "spouse", 21},     {DbKind::Owner, "zdr_ppe", 66},
      {DbKind::Owner, "zdr_pit", 102},
  };
  for (const auto& c : cases) {
    const auto* t = schema::SchemaOf(c.kind).FindTable(c.table);
    ASSERT_NE(t, nullptr) << c.table;
    EXPECT_EQ(t->fields().size(), c.fields) << c.table;
  }
}

TEST(SchemaDecl, VersionMarksOfNewFiles) {
  EXPECT_EQ(schema::MainSchema().version, kCurrentGeneration);
  EXPECT_EQ(schema::FirmSchema().version, kFirmFileVersion);
  EXPECT_EQ(schema::OwnerSchema().version, kOwnerFileVersion);
}

}  // namespace
