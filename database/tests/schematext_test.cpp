#include "database/schema/schematext.h"

#include <gtest/gtest.h>

#include "database/schema/schemabuild.h"
#include "platform/dao/engine.h"
#include "platform/testing/tempdir.h"

namespace schematext_test {

namespace dao = platform::dao;

// What the schema files of older generations are made of survives the way
// through text: a file's catalog written as text and read back, made into a
// file again, has every table, field, index, relation, query and mark of the
// first.
TEST(SchemaText, ACatalogWrittenAsTextMakesTheSameFileAgain) {
  kalder::testing::TempDir dir;
  for (schema::DbKind kind : {schema::DbKind::Main, schema::DbKind::Firm, schema::DbKind::Owner}) {
    const std::string first = dir.file(std::string(schema::KindName(kind)) + "1.mdb");
    const std::string second = dir.file(std::string(schema::KindName(kind)) + "2.mdb");
    schema::CreateDatabaseFile(first, schema::SchemaOf(kind));
    dao::CdbDBEngine engine;
    dao::CdbDatabase db = engine.OpenDatabase(first, false, true);
    const schema::DatabaseDecl catalog = schema::ReadCatalog(db, kind);
    db.Close();
    // Another kind in the same text is passed over.
    const schema::DatabaseDecl& other =
        kind == schema::DbKind::Owner ? schema::MainSchema() : schema::OwnerSchema();
    const std::string text = schema::WriteSchemaText(other) + schema::WriteSchemaText(catalog);
    schema::CreateDatabaseFile(second, schema::ReadSchemaText(text, kind));
    dao::CdbDatabase made = engine.OpenDatabase(second, false, true);
    std::string differences;
    for (const std::string& d : schema::CompareWithSchema(made, catalog)) differences += d + "\n";
    EXPECT_EQ(differences, "") << schema::KindName(kind);
    made.Close();
  }
}

// A line that is no schema is refused naming its line, never read in part.
TEST(SchemaText, ALineThatIsNoSchemaIsRefusedWithItsNumber) {
  const struct {
    const char* what;
    const char* text;
    int line;
  } cases[] = {
      {"a field before any table", "kind firm\nfield ID Long\n", 2},
      {"an unknown type", "kind firm\ntable T\nfield a Number\n", 3},
      {"a text without its size", "kind firm\ntable T\nfield a Text\n", 3},
      {"a size that is no number", "kind firm\ntable T\nfield a Text 5x\n", 3},
      {"an unknown mark", "kind firm\ntable T\nfield a Long azl2\n", 3},
      {"an index without fields", "kind firm\ntable T\nfield a Long\nindex i primary :\n", 4},
      {"a field twice", "kind firm\ntable T\nfield a Long\nfield A Long\n", 4},
      {"a relation short of a word", "kind firm\nrelation r T U a b\n", 2},
      {"an unknown line", "kind firm\ncolumn a\n", 2},
      {"no kind first", "table T\n", 1},
  };
  for (const auto& c : cases) {
    try {
      schema::ReadSchemaText(c.text, schema::DbKind::Firm);
      ADD_FAILURE() << c.what << ": read";
    } catch (const schema::SchemaTextError& e) {
      EXPECT_EQ(e.line(), c.line) << c.what << ": " << e.what();
    }
  }
  EXPECT_THROW(schema::ReadSchemaText("kind main\nversion 64\n", schema::DbKind::Firm),
               schema::SchemaTextError);
}

}  // namespace schematext_test
