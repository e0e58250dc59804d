#include <gtest/gtest.h>
#include <unistd.h>

#include <tuple>

#include "platform/dao/tests/daotest.h"

namespace platform::dao::testing {
namespace {

class SchemaTest : public DaoTest {
 protected:
  CdbDatabase Reopen(bool exclusive = false) {
    db.Close();
    db = engine.OpenDatabase(Path("test.mdb"), exclusive);
    return db;
  }

  std::vector<std::string> FieldNames(const std::string& table) {
    std::vector<std::string> names;
    CdbTableDef td = db.TableDefs[table];
    for (int i = 0; i < td.Fields.GetCount(); ++i) names.push_back(td.Fields[i].GetName());
    return names;
  }
};

TEST_F(SchemaTest, TablesFieldsAndIndexesReadBackAsCreated) {
  CdbTableDef td = db.CreateTableDef("Firma");
  struct TypeCase {
    const char* name;
    short type;
    long size;
    long expectedSize;
  } specs[] = {{"ID", dbLong, -1, 4},    {"Yes", dbBoolean, -1, 1}, {"b", dbByte, -1, 1},
               {"i", dbInteger, -1, 2},  {"c", dbCurrency, -1, 8},  {"s", dbSingle, -1, 4},
               {"d", dbDouble, -1, 8},   {"dt", dbDate, -1, 8},     {"NAZWA", dbText, 80, 80},
               {"notes", dbMemo, -1, 0}, {"bin", dbBinary, 16, 16}, {"jpg", dbLongBinary, -1, 0}};
  for (const auto& s : specs) td.Fields.Append(td.CreateField(s.name, s.type, s.size));
  td.Fields["ID"].SetAttributes(dbAutoIncrField);
  td.Fields["NAZWA"].SetRequired(true);
  td.Fields["notes"].SetAllowZeroLength(true);
  td.Fields["i"].SetDefaultValue(std::string("7"));
  td.Indexes.Append(MakeIndex(td, {"PrimaryKey", {"ID"}, true}));
  td.Indexes.Append(MakeIndex(td, {"byName", {"-NAZWA", "dt"}}));
  db.TableDefs.Append(td);
  Reopen();

  CdbTableDef firma = db.TableDefs["firma"];  // the collection finds names without regard to case
  EXPECT_EQ(firma.GetName(), "Firma");
  ASSERT_EQ(firma.Fields.GetCount(), 12);
  for (std::size_t i = 0; i < std::size(specs); ++i) {
    CdbField f = firma.Fields[static_cast<int>(i)];
    SCOPED_TRACE(specs[i].name);
    EXPECT_EQ(f.GetName(), specs[i].name);
    EXPECT_EQ(f.GetType(), specs[i].type);
    EXPECT_EQ(f.GetSize(), specs[i].expectedSize);
    EXPECT_EQ(f.GetOrdinalPosition(), static_cast<short>(i));
  }
  EXPECT_TRUE(firma.Fields["ID"].GetAttributes() & dbAutoIncrField);
  EXPECT_TRUE(firma.Fields["NAZWA"].GetRequired());
  EXPECT_FALSE(firma.Fields["NAZWA"].GetAllowZeroLength());
  EXPECT_TRUE(firma.Fields["notes"].GetAllowZeroLength());
  EXPECT_EQ(firma.Fields["i"].GetDefaultValue(), "7");
  ASSERT_EQ(firma.Indexes.GetCount(), 2);
  CdbIndex pk = firma.Indexes["PrimaryKey"];
  EXPECT_TRUE(pk.GetPrimary());
  EXPECT_TRUE(pk.GetUnique());
  CdbIndex byName = firma.Indexes[1];
  EXPECT_EQ(byName.GetName(), "byName");
  EXPECT_FALSE(byName.GetUnique());
  ASSERT_EQ(byName.Fields.GetCount(), 2);
  EXPECT_EQ(byName.Fields[0].GetName(), "NAZWA");
  EXPECT_EQ(byName.Fields[0].GetAttributes(), dbDescending);
  EXPECT_EQ(byName.Fields[1].GetAttributes(), 0);
  // The layer's catalog tables are among the table definitions, marked as system tables.
  bool sawSystem = false;
  for (int i = 0; i < db.TableDefs.GetCount(); ++i)
    if (db.TableDefs[i].GetAttributes() & dbSystemObject) sawSystem = true;
  EXPECT_TRUE(sawSystem);
  // Values read back as the field types' own kinds.
  CdbRecordset rs = db.OpenRecordset("Firma");
  AddRow(rs, {{"Yes", std::int32_t{1}},
              {"b", std::int32_t{7}},
              {"i", std::int32_t{-5}},
              {"c", 2.5},
              {"s", 1.5},
              {"d", 2.25},
              {"dt", "2024-03-07 10:30:00"},
              {"NAZWA", "Spółka"},
              {"notes", "007"},
              {"bin", Variant::Binary("\x01\x02", 2)},
              {"jpg", Variant::Binary("\xff", 1)}});
  rs.MoveFirst();
  const std::pair<const char*, Variant> expected[] = {
      {"ID", Variant(std::int32_t{1})},
      {"Yes", Variant(true)},
      {"b", Variant(std::uint8_t{7})},
      {"i", Variant(std::int16_t{-5})},
      {"c", Variant::Currency(25000)},
      {"s", Variant(1.5f)},
      {"d", Variant(2.25)},
      {"dt", Variant::Date(OleDateFromParts(2024, 3, 7, 10, 30, 0))},
      {"NAZWA", Variant("Spółka")},
      {"notes", Variant("007")},
      {"bin", Variant::Binary("\x01\x02", 2)},
      {"jpg", Variant::Binary("\xff", 1)}};
  for (const auto& [name, value] : expected) EXPECT_EQ(rs.GetField(name), value) << name;
}

TEST_F(SchemaTest, UpgradeStepsAppendRenameAndDeleteFieldsOfATableWithRows) {
  AddTable(db, "Item", {{"Code", dbText, 10}, {"Price", dbCurrency}},
           {{"PrimaryKey", {"Code"}, true}});
  CdbRecordset rs = db.OpenRecordset("Item");
  AddRow(rs, {{"Code", "A1"}, {"Price", Variant::Currency(10000)}});
  rs.Close();
  // Widen Code through a working field, as the upgrade steps do.
  CdbTableDef item = db.TableDefs["Item"];
  CdbField aux = item.CreateField("aux", dbText, 20);
  aux.SetAllowZeroLength(true);
  aux.SetDefaultValue(std::string("\"\""));
  item.Fields.Append(aux);
  db.Execute("UPDATE Item SET aux = Code");
  EXPECT_DAO_ERROR(err::kFieldInIndex, item.Fields.Delete("Code"));
  item.Indexes.Delete("PrimaryKey");
  item.Fields.Delete("Code");
  item.Fields["aux"].SetName("Code");
  item.Indexes.Append(MakeIndex(item, {"PrimaryKey", {"Code"}, true}));
  // Appended fields: existing rows get the default, or null without one.
  CdbField newFlag = item.CreateField("zbycie", dbBoolean);
  newFlag.SetDefaultValue(std::string("False"));
  item.Fields.Append(newFlag);
  item.Fields.Append(item.CreateField("note", dbText, 30));
  Reopen(true);
  EXPECT_EQ(FieldNames("Item"), (std::vector<std::string>{"Price", "Code", "zbycie", "note"}));
  EXPECT_EQ(db.TableDefs["Item"].Fields["Code"].GetSize(), 20);
  rs = db.OpenRecordset("Item");
  rs.SetIndex("PrimaryKey");
  rs.Seek("=", {"a1"});
  ASSERT_FALSE(rs.GetNoMatch());
  EXPECT_EQ(rs.GetField("Code").bstrVal(), "A1");
  EXPECT_EQ(rs.GetField("zbycie"), Variant(false));
  EXPECT_TRUE(rs.GetField("note").IsNull());
  AddRow(rs, {{"Code", "B12345678901234"}});  // the wider field takes it
  EXPECT_DAO_ERROR(err::kDuplicateKey, AddRow(rs, {{"Code", "b12345678901234"}}));
}

TEST_F(SchemaTest, SchemaChangesRefuseWhatTheEngineRefuses) {
  AddTable(db, "T", {{"a", dbLong}, {"b", dbText, 10}}, {{"PrimaryKey", {"a"}, true}});
  CdbTableDef t = db.TableDefs["T"];
  struct Case {
    const char* what;
    std::function<void()> change;
    int error;
  };
  const Case cases[] = {
      {"table exists",
       [&] {
         AddTable(db, "t", {{"x", dbLong}});
       },
       err::kTableExists},
      {"table without fields", [&] { db.TableDefs.Append(db.CreateTableDef("Empty")); },
       err::kNoFieldDefined},
      {"field twice", [&] { t.Fields.Append(t.CreateField("B", dbLong)); },
       err::kFieldDefinedTwice},
      {"index twice",
       [&] {
         t.Indexes.Append(MakeIndex(t, {"primarykey", {"b"}}));
       },
       err::kIndexExists},
      {"second primary key",
       [&] {
         t.Indexes.Append(MakeIndex(t, {"pk2", {"b"}, true}));
       },
       err::kPrimaryKeyExists},
      {"index on unknown field",
       [&] {
         t.Indexes.Append(MakeIndex(t, {"ix", {"zz"}}));
       },
       err::kItemNotFound},
      {"bad name",
       [&] {
         AddTable(db, "a.b", {{"x", dbLong}});
       },
       err::kInvalidName},
      {"type of an appended field", [&] { t.Fields["b"].SetType(dbMemo); }, err::kInvalidOperation},
      {"size of an appended field", [&] { t.Fields["b"].SetSize(20); }, err::kInvalidOperation},
      {"change an appended index", [&] { t.Indexes["PrimaryKey"].SetUnique(false); },
       err::kInvalidOperation},
      {"delete unknown table", [&] { db.TableDefs.Delete("nope"); }, err::kItemNotFound},
      {"delete unknown field", [&] { t.Fields.Delete("nope"); }, err::kItemNotFound},
      {"rename onto a field", [&] { t.Fields["b"].SetName("A"); }, err::kFieldDefinedTwice},
      {"unknown table", [&] { db.OpenRecordset("nope", dbOpenTable); }, err::kNoSuchTable},
      {"text too wide",
       [&] {
         AddTable(db, "W", {{"x", dbText, 256}});
       },
       err::kInvalidArgument},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_DAO_ERROR(c.error, c.change());
  }
  EXPECT_EQ(FieldNames("T"), (std::vector<std::string>{"a", "b"}));
  t.SetName("T2");
  EXPECT_EQ(db.TableDefs["T2"].Indexes.GetCount(), 1);
  db.TableDefs.Delete("T2");
  AddTable(db, "T2", {{"a", dbLong}},
           {{"PrimaryKey", {"a"}, true}});  // the old index names are free again
}

// A table declares its rules in its own definition now; tables made before
// carry them as triggers, and so do fields appended to a table with rows and
// rules changed since. Whichever way, a write breaking a rule gives the same
// error, naming the same field.
TEST_F(SchemaTest, BrokenRulesGiveTheirErrorsOnEveryKindOfTable) {
  // Fields id, n, code (text of 5), memo (required, zero length allowed);
  // id the primary key, n a required index. code and memo appended after
  // the table was made when `append`, over a row when `overRow`.
  auto make = [this](const std::string& name, const char* code, bool append, bool overRow) {
    CdbTableDef t = db.CreateTableDef(name);
    auto addTexts = [&t, code] {
      t.Fields.Append(t.CreateField(code, dbText, 5));
      CdbField memo = t.CreateField("memo", dbMemo);
      memo.SetRequired(true);
      memo.SetAllowZeroLength(true);
      t.Fields.Append(memo);
    };
    t.Fields.Append(t.CreateField("id", dbLong));
    t.Fields.Append(t.CreateField("n", dbLong));
    if (!append) addTexts();
    t.Indexes.Append(MakeIndex(t, {"PrimaryKey", {"id"}, true}));
    CdbIndex byN = t.CreateIndex("byN");
    byN.SetRequired(true);
    byN.Fields.Append(byN.CreateField("n"));
    t.Indexes.Append(byN);
    db.TableDefs.Append(t);
    if (!append) return;
    if (overRow) db.Execute("INSERT INTO " + name + " (id, n) VALUES(0, 0)");
    addTexts();
    db.Execute("DELETE FROM " + name);
  };
  make("Made", "code", false, false);
  make("Grown", "code", true, false);
  make("GrownOverRow", "code", true, true);
  make("Renamed", "kod", false, false);
  db.TableDefs["Renamed"].Fields["kod"].SetName("code");
  // Made by the layer before it declared rules: its catalog rows, a bare
  // table, the indexes appended (which writes the table's triggers).
  db.Execute(
      "CREATE TABLE Old(id LONG, n LONG, code TEXT(5) COLLATE POLISH, memo LONGTEXT COLLATE "
      "POLISH)");
  for (const auto& [col, required, azl] : {std::tuple{"id", 0, 0}, std::tuple{"n", 0, 0},
                                           std::tuple{"code", 0, 0}, std::tuple{"memo", 1, 1}})
    db.Execute("INSERT INTO MSysColumns(tbl, col, required, allowZeroLength) VALUES('Old', ?, ?, ?)",
               0, {Variant(col), Variant(std::int32_t{required}), Variant(std::int32_t{azl})});
  Reopen();
  CdbTableDef old = db.TableDefs["Old"];
  old.Indexes.Append(MakeIndex(old, {"PrimaryKey", {"id"}, true}));
  CdbIndex oldByN = old.CreateIndex("byN");
  oldByN.SetRequired(true);
  oldByN.Fields.Append(oldByN.CreateField("n"));
  old.Indexes.Append(oldByN);

  struct Case {
    const char* what;
    const char* sql;  // on the table "%", whose row 1 is (1, 1, 'abc', 'm')
    int error;
    const char* field;
  };
  const Case cases[] = {
      {"insert required", "INSERT INTO % (id, n) VALUES(2, 2)", err::kRequired, "memo"},
      {"insert zero length", "INSERT INTO % (id, n, memo, code) VALUES(2, 2, '', '')",
       err::kZeroLength, "code"},
      {"insert too long", "INSERT INTO % (id, n, memo, code) VALUES(2, 2, '', 'ąęółźż')",
       err::kFieldTooSmall, "code"},
      {"insert primary key null", "INSERT INTO % (n, memo) VALUES(2, 'm')", err::kIndexNull, "id"},
      {"insert required index null", "INSERT INTO % (id, memo) VALUES(2, 'm')", err::kIndexNull,
       "n"},
      {"update required", "UPDATE % SET memo = NULL", err::kRequired, "memo"},
      {"update zero length", "UPDATE % SET code = ''", err::kZeroLength, "code"},
      {"update too long", "UPDATE % SET code = 'abcdef'", err::kFieldTooSmall, "code"},
      {"update primary key null", "UPDATE % SET id = NULL", err::kIndexNull, "id"},
      {"update required index null", "UPDATE % SET n = NULL", err::kIndexNull, "n"},
      {"first broken rule wins", "UPDATE % SET memo = NULL, code = ''", err::kZeroLength, "code"},
  };
  for (const char* table : {"Made", "Grown", "GrownOverRow", "Renamed", "Old"}) {
    auto sql = [table](std::string text) { return text.replace(text.find('%'), 1, table); };
    db.Execute(sql("INSERT INTO % (id, code, memo, n) VALUES(1, 'abc', 'm', 1)"));
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(table) + ": " + c.what);
      try {
        db.Execute(sql(c.sql));
        ADD_FAILURE() << "no error";
      } catch (const CdbException& e) {
        EXPECT_EQ(e.Number(), c.error) << e.Description();
        EXPECT_NE(e.Description().find(std::string("'") + c.field + "'"), std::string::npos)
            << e.Description();
      }
    }
    // Nothing of the above was written; a row keeping the rules is.
    db.Execute(sql("INSERT INTO % (id, code, memo, n) VALUES(2, 'ąęółź', '', 2)"));
    CdbRecordset rs = db.OpenRecordset(sql("SELECT code FROM % ORDER BY id"), dbOpenSnapshot);
    EXPECT_EQ(Walk(rs, "code"), (std::vector<std::string>{"abc", "ąęółź"})) << table;
  }
  // Rules given up are no longer enforced, however they were carried.
  for (const char* table : {"Made", "GrownOverRow", "Old"}) {
    SCOPED_TRACE(table);
    CdbTableDef t = db.TableDefs[table];
    t.Fields["memo"].SetRequired(false);
    t.Fields["code"].SetAllowZeroLength(true);
    t.Indexes.Delete("byN");
    db.Execute("INSERT INTO " + std::string(table) + " (id, code) VALUES(3, '')");
    EXPECT_DAO_ERROR(err::kFieldTooSmall,
                     db.Execute("UPDATE " + std::string(table) + " SET code = 'abcdef'"));
    EXPECT_DAO_ERROR(err::kIndexNull,
                     db.Execute("INSERT INTO " + std::string(table) + " (code) VALUES('x')"));
    CdbRecordset rs = db.OpenRecordset("SELECT count(*) AS c FROM " + std::string(table),
                                       dbOpenSnapshot);
    EXPECT_EQ(rs.GetField("c").lVal(), 3);
  }
}

TEST_F(SchemaTest, CounterAppendedToATableWithRowsNumbersThem) {
  AddTable(db, "T", {{"name", dbText, 10}});
  CdbRecordset rs = db.OpenRecordset("T");
  for (const char* n : {"a", "b", "c"}) AddRow(rs, {{"name", n}});
  CdbTableDef t = db.TableDefs["T"];
  CdbField id = t.CreateField("id", dbLong);
  id.SetAttributes(dbAutoIncrField);
  t.Fields.Append(id);
  rs.Close();
  db.Execute("INSERT INTO T(name) VALUES('d')");
  rs = db.OpenRecordset("SELECT id FROM T ORDER BY id", dbOpenSnapshot);
  EXPECT_EQ(Walk(rs, "id"), (std::vector<std::string>{"1", "2", "3", "4"}));
}

TEST_F(SchemaTest, RelationsAreEnforcedWithTheirCascadeFlags) {
  struct Case {
    const char* what;
    long attributes;
    int deleteError;    // 0: deleting the parent succeeds
    int updateError;    // 0: changing the parent key succeeds
    int orphanError;    // inserting a child of no parent
    int childrenAfter;  // children left after the parent's key change and delete
  };
  const Case cases[] = {
      {"cascade", dbRelationUpdateCascade | dbRelationDeleteCascade, 0, 0,
       err::kRelatedRecordRequired, 1},
      {"restrict", 0, err::kRelatedRecords, err::kRelatedRecords, err::kRelatedRecordRequired, 3},
      {"not enforced", dbRelationDontEnforce, 0, 0, 0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db.Close();
    ::unlink(Path("rel.mdb").c_str());
    db = engine.CreateDatabase(Path("rel.mdb"));
    AddTable(db, "Ledger", {{"ID", dbLong}, {"name", dbText, 10}}, {{"PrimaryKey", {"ID"}, true}});
    AddTable(db, "doc_pay", {{"doc_id", dbLong}, {"dt", dbDate}});
    CdbRelation rel = db.CreateRelation("doc_pay", "Ledger", "doc_pay", c.attributes);
    CdbField f = rel.CreateField("ID");
    f.SetForeignName("doc_id");
    rel.Fields.Append(f);
    db.Relations.Append(rel);
    db.Execute("INSERT INTO Ledger(ID) VALUES(1)");
    db.Execute("INSERT INTO Ledger(ID) VALUES(2)");
    db.Execute("INSERT INTO doc_pay(doc_id) VALUES(1)");
    db.Execute("INSERT INTO doc_pay(doc_id) VALUES(1)");
    db.Execute("INSERT INTO doc_pay(doc_id) VALUES(2)");
    db.Execute("INSERT INTO doc_pay(doc_id) VALUES(NULL)");  // no parent needed without a key
    if (c.orphanError)
      EXPECT_DAO_ERROR(c.orphanError, db.Execute("INSERT INTO doc_pay(doc_id) VALUES(9)"));
    else
      db.Execute("INSERT INTO doc_pay(doc_id) VALUES(9)");
    CdbRecordset parents = db.OpenRecordset("Ledger");
    parents.SetIndex("PrimaryKey");
    parents.Seek("=", {std::int32_t{2}});
    parents.Edit();
    parents.SetField("ID", std::int32_t{20});
    if (c.updateError)
      EXPECT_DAO_ERROR(c.updateError, parents.Update());
    else
      parents.Update();
    parents.CancelUpdate();
    parents.Seek("=", {std::int32_t{1}});
    if (c.deleteError)
      EXPECT_DAO_ERROR(c.deleteError, parents.Delete());
    else
      parents.Delete();
    CdbRecordset count = db.OpenRecordset(
        "SELECT count(*) AS n FROM doc_pay WHERE doc_id IS NOT NULL", dbOpenSnapshot);
    EXPECT_EQ(count.GetField("n").lVal(), c.childrenAfter);
    if (c.attributes & dbRelationUpdateCascade) {
      CdbRecordset moved =
          db.OpenRecordset("SELECT doc_id FROM doc_pay WHERE doc_id IS NOT NULL", dbOpenSnapshot);
      EXPECT_EQ(moved.GetField("doc_id").lVal(), 20);
    }
    // The relation survives a reopen.
    db.Close();
    db = engine.OpenDatabase(Path("rel.mdb"));
    ASSERT_EQ(db.Relations.GetCount(), 1);
    CdbRelation back = db.Relations[0];
    EXPECT_EQ(back.GetName(), "doc_pay");
    EXPECT_EQ(back.GetTable(), "Ledger");
    EXPECT_EQ(back.GetForeignTable(), "doc_pay");
    EXPECT_EQ(back.GetAttributes(), c.attributes);
    EXPECT_EQ(back.Fields[0].GetForeignName(), "doc_id");
    EXPECT_DAO_ERROR(err::kFieldInRelation, db.TableDefs.Delete("doc_pay"));
    EXPECT_DAO_ERROR(err::kFieldInRelation, db.TableDefs["doc_pay"].Fields.Delete("doc_id"));
    db.Relations.Delete("doc_pay");
    db.Execute("INSERT INTO doc_pay(doc_id) VALUES(77)");
    db.TableDefs.Delete("doc_pay");
  }
}

TEST_F(SchemaTest, ARelationOverRowsThatBreakItIsRefused) {
  AddTable(db, "P", {{"id", dbLong}}, {{"PrimaryKey", {"id"}, true}});
  AddTable(db, "C", {{"pid", dbLong}});
  db.Execute("INSERT INTO C(pid) VALUES(5)");
  CdbRelation rel = db.CreateRelation("pc", "P", "C", dbRelationDeleteCascade);
  CdbField f = rel.CreateField("id");
  f.SetForeignName("pid");
  rel.Fields.Append(f);
  EXPECT_DAO_ERROR(err::kRelatedRecordRequired, db.Relations.Append(rel));
  EXPECT_EQ(db.Relations.GetCount(), 0);
}

TEST_F(SchemaTest, PropertiesKeepTheirTypedValues) {
  const int builtins = db.Properties.GetCount();
  EXPECT_EQ(db.Properties[0].GetName(), "Name");
  EXPECT_DAO_ERROR(err::kPropertyNotFound, db.Properties["TAG"]);
  db.Properties.Append(db.CreateProperty("TAG", dbInteger, Variant(std::int16_t{164})));
  EXPECT_DAO_ERROR(err::kAlreadyInCollection, db.Properties.Append(db.CreateProperty(
                                                  "TAG", dbInteger, Variant(std::int16_t{1}))));
  Reopen();
  ASSERT_EQ(db.Properties.GetCount(), builtins + 1);
  CdbProperty tag = db.Properties[builtins];
  EXPECT_EQ(tag.GetName(), "TAG");
  EXPECT_EQ(tag.GetType(), dbInteger);
  EXPECT_EQ(tag.GetValue(), Variant(std::int16_t{164}));
  tag.SetValue(Variant(std::int32_t{156}));  // kept as the property's own type
  Reopen();
  EXPECT_EQ(db.Properties["TAG"].GetValue(), Variant(std::int16_t{156}));
  EXPECT_DAO_ERROR(err::kInvalidOperation, db.Properties["Name"].SetValue(Variant("x")));
}

TEST_F(SchemaTest, StoredQueriesBindTheirParameters) {
  AddTable(db, "UsrXRit", {{"RIT_CLASS", dbInteger}, {"USR_ID", dbLong}});
  db.Execute("INSERT INTO UsrXRit VALUES(1, 7)");
  db.Execute("INSERT INTO UsrXRit VALUES(2, 8)");
  db.CreateQueryDef("GrpXRitN", "SELECT RIT_CLASS FROM UsrXRit WHERE USR_ID = :usr_id_param");
  Reopen();
  ASSERT_EQ(db.QueryDefs.GetCount(), 1);
  CdbQueryDef q = db.QueryDefs["grpxritn"];
  EXPECT_EQ(q.GetParameterCount(), 1);
  EXPECT_EQ(q.GetParameterName(0), "usr_id_param");
  q.SetParamValue("usr_id_param", Variant(std::int32_t{8}));
  CdbRecordset rs = q.OpenRecordset(dbOpenSnapshot);
  EXPECT_EQ(rs.GetField("RIT_CLASS"), Variant(std::int16_t{2}));
  EXPECT_DAO_ERROR(err::kItemNotFound, q.SetParamValue("nope", Variant(1)));
  CdbQueryDef temp = db.CreateQueryDef("", "DELETE FROM UsrXRit WHERE USR_ID = ?");
  temp.SetParamValue(0, Variant(std::int32_t{7}));
  temp.Execute(dbFailOnError);
  EXPECT_EQ(temp.GetRecordsAffected(), 1);
  EXPECT_EQ(db.QueryDefs.GetCount(), 1);
  EXPECT_DAO_ERROR(err::kObjectExists, db.CreateQueryDef("GrpXRitN", "SELECT 1"));
}

}  // namespace
}  // namespace platform::dao::testing
