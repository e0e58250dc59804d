// Statements kept by the connection for the next recordset or statement of
// the same text, and the catalog loaded once: what must make them be made
// anew, and what two holders of one text must not share.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/dao/tests/daotest.h"

namespace platform::dao::testing {
namespace {

class StatementCacheTest : public DaoTest {
 protected:
  void SetUp() override {
    AddTable(db, "T", {{"k", dbLong}, {"name", dbText, 20}}, {{"PrimaryKey", {"k"}, true}});
    CdbRecordset rs = db.OpenRecordset("T");
    for (std::int32_t k = 1; k <= 40; ++k)
      AddRow(rs, {{"k", k}, {"name", std::string("n").append(std::to_string(k))}});
  }

  // The field names of a recordset.
  static std::vector<std::string> Names(CdbRecordset& rs) {
    std::vector<std::string> out;
    for (short i = 0; i < rs.Fields.GetCount(); ++i) out.push_back(rs.Fields[i].GetName());
    return out;
  }

  // Opens the table every way once, so that its statements and its
  // catalog are kept.
  void ReadEveryWay() {
    for (const int type : {dbOpenTable, dbOpenDynaset, dbOpenSnapshot, dbOpenForwardOnly}) {
      CdbRecordset rs = db.OpenRecordset("T", type);
      ASSERT_EQ(Names(rs), (std::vector<std::string>{"k", "name"}));
    }
    CdbRecordset rs = db.OpenRecordset("SELECT * FROM T WHERE k < ?", dbOpenForwardOnly, 0,
                                       {Variant(std::int32_t{3})});
    ASSERT_EQ(Names(rs), (std::vector<std::string>{"k", "name"}));
  }
};

// A field added by the layer, by SQL of this connection or by another
// connection is in every recordset opened afterwards, the table-type one
// (whose columns come from the catalog) and those over the kept statements.
TEST_F(StatementCacheTest, AFieldAddedAnyWayIsInEveryRecordsetOpenedAfterwards) {
  const struct {
    const char* by;
    std::function<void()> add;
  } cases[] = {
      {"the layer",
       [this] {
         CdbTableDef td = db.TableDefs["T"];
         td.Fields.Append(td.CreateField("extra", dbLong));
       }},
      {"SQL of this connection", [this] { db.Execute("ALTER TABLE T ADD COLUMN extra LONG"); }},
      {"another connection",
       [this] {
         CdbDBEngine other;
         CdbDatabase second = other.OpenDatabase(Path("test.mdb"));
         second.Execute("ALTER TABLE T ADD COLUMN extra LONG");
         second.Close();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.by);
    ReadEveryWay();
    c.add();
    const std::vector<std::string> now{"k", "name", "extra"};
    for (const int type : {dbOpenTable, dbOpenDynaset, dbOpenSnapshot, dbOpenForwardOnly}) {
      CdbRecordset rs = db.OpenRecordset("T", type);
      EXPECT_EQ(Names(rs), now) << type;
    }
    CdbRecordset sql = db.OpenRecordset("SELECT * FROM T WHERE k < ?", dbOpenForwardOnly, 0,
                                        {Variant(std::int32_t{3})});
    EXPECT_EQ(Names(sql), now);
    // The new field is written and read back through the table-type recordset.
    CdbRecordset table = db.OpenRecordset("T");
    table.SetIndex("PrimaryKey");
    table.Seek("=", {Variant(std::int32_t{2})});
    ASSERT_FALSE(table.GetNoMatch());
    table.Edit();
    table.SetField("extra", Variant(std::int32_t{7}));
    table.Update();
    EXPECT_EQ(table.FieldValue("extra"), Variant(std::int32_t{7}));
    table.Close();
    db.TableDefs["T"].Fields.Delete("extra");
  }
}

// What a table's fields and indexes are is kept for the files of the
// process by the schema's text of the table, not by its name nor the file's
// schema version: two files at one version whose tables of one name differ
// read each its own, opened one after the other and side by side.
TEST_F(StatementCacheTest, TablesOfOneNameInFilesAtOneSchemaVersionReadEachTheirOwn) {
  ReadEveryWay();
  CdbDatabase other = engine.CreateDatabase(Path("other.mdb"));
  AddTable(other, "T", {{"k", dbLong}, {"note", dbMemo}, {"name", dbText, 20}},
           {{"ByName", {"-name"}}});
  other.Close();
  const auto version = [](const std::string& path, const char* sql) {
    sqlite3* raw = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(raw, sql, -1, &st, nullptr), SQLITE_OK);
    const int rc = sqlite3_step(st);
    const std::int64_t v = rc == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
    sqlite3_finalize(st);
    sqlite3_close(raw);
    return v;
  };
  const std::int64_t same = version(Path("test.mdb"), "PRAGMA schema_version");
  version(Path("other.mdb"), ("PRAGMA schema_version = " + std::to_string(same)).c_str());
  ASSERT_EQ(version(Path("other.mdb"), "PRAGMA schema_version"), same);

  other = engine.OpenDatabase(Path("other.mdb"));
  for (const int type : {dbOpenTable, dbOpenSnapshot}) {
    CdbRecordset rs = other.OpenRecordset("T", type);
    EXPECT_EQ(Names(rs), (std::vector<std::string>{"k", "note", "name"})) << type;
    EXPECT_EQ(rs.Fields[1].GetType(), dbMemo) << type;
  }
  CdbRecordset table = other.OpenRecordset("T", dbOpenTable);
  EXPECT_DAO_ERROR(err::kNotAnIndex, table.SetIndex("PrimaryKey"));
  table.SetIndex("ByName");
  EXPECT_TRUE(table.GetEOF());
  CdbIndex byName = other.TableDefs["T"].Indexes["ByName"];
  ASSERT_EQ(byName.Fields.GetCount(), 1);
  EXPECT_EQ(byName.Fields[0].GetAttributes() & dbDescending, dbDescending);
  table.Close();

  CdbRecordset mine = db.OpenRecordset("T", dbOpenTable);
  EXPECT_EQ(Names(mine), (std::vector<std::string>{"k", "name"}));
  mine.SetIndex("PrimaryKey");
  mine.Seek("=", {Variant(std::int32_t{2})});
  ASSERT_FALSE(mine.GetNoMatch());
  EXPECT_EQ(mine.FieldValue("name"), Variant("n2"));
  EXPECT_DAO_ERROR(err::kNotAnIndex, mine.SetIndex("ByName"));
  other.Close();
}

// A field added inside a transaction that was rolled back, and another added
// afterwards (the file's schema counter back at the number it had with the
// first): the recordsets read the second.
TEST_F(StatementCacheTest, AFieldAddedAfterOneRolledBackIsTheOneRead) {
  const std::string all = "SELECT * FROM T WHERE k < ?";
  engine.BeginTrans();
  db.Execute("ALTER TABLE T ADD COLUMN first LONG");
  {
    CdbRecordset rs = db.OpenRecordset(all, dbOpenForwardOnly, 0, {Variant(std::int32_t{3})});
    ASSERT_EQ(Names(rs), (std::vector<std::string>{"k", "name", "first"}));
  }
  engine.Rollback();
  db.Execute("ALTER TABLE T ADD COLUMN second LONG");
  for (const int type : {dbOpenSnapshot, dbOpenForwardOnly}) {
    CdbRecordset rs = db.OpenRecordset(all, type, 0, {Variant(std::int32_t{3})});
    EXPECT_EQ(Names(rs), (std::vector<std::string>{"k", "name", "second"})) << type;
  }
}

// A recordset read before its table gained a field keeps the columns it was
// read with when its fields are asked about afterwards.
TEST_F(StatementCacheTest, ARecordsetReadBeforeAFieldWasAddedKeepsItsColumns) {
  CdbRecordset rs = db.OpenRecordset("SELECT * FROM T WHERE k < ?", dbOpenSnapshot, 0,
                                     {Variant(std::int32_t{3})});
  db.Execute("ALTER TABLE T ADD COLUMN extra LONG");
  // Another recordset opened meanwhile sees the change and drops what was kept.
  db.OpenRecordset("T", dbOpenSnapshot).Close();
  EXPECT_EQ(Names(rs), (std::vector<std::string>{"k", "name"}));
  EXPECT_EQ(rs.Fields[1].GetType(), dbText);
  EXPECT_EQ(rs.FieldValue("name"), Variant("n1"));
}

// A recordset read again after its table was made anew, its columns as
// many but in another order, finds each field by its name where
// it now is, whether its names were looked up by comparing or by its index.
TEST_F(StatementCacheTest, ARecordsetReadAgainFindsItsFieldsWhereTheTableMadeAnewHasThem) {
  // Asked a name once, and row after row.
  std::vector<CdbRecordset> sets;
  for (const int asked : {1, 40}) {
    CdbRecordset rs = db.OpenRecordset("SELECT * FROM T ORDER BY k", dbOpenSnapshot);
    for (std::int32_t k = 1; k <= asked; ++k) {
      ASSERT_EQ(rs.FieldValue("k"), Variant(k));
      ASSERT_EQ(rs.FieldValue("name"), Variant("n" + std::to_string(k)));
      rs.MoveNext();
    }
    sets.push_back(std::move(rs));
  }
  db.Execute("DROP TABLE T");
  db.Execute("CREATE TABLE T (name TEXT(20), k LONG PRIMARY KEY)");
  db.Execute("INSERT INTO T (name, k) VALUES ('m7', 7)");
  for (CdbRecordset& rs : sets) {
    rs.Requery();
    EXPECT_EQ(Names(rs), (std::vector<std::string>{"name", "k"}));
    EXPECT_EQ(rs.FieldValue("k"), Variant(std::int32_t{7}));
    EXPECT_EQ(rs.FieldValue("name"), Variant("m7"));
  }
}

// A file attached, and a temporary table of a file's table's name, change
// what a text names: a statement kept from before does not answer for the
// new one. (A file stays attached: each statement runs in a transaction,
// where SQLite refuses DETACH.)
TEST_F(StatementCacheTest, AttachedFilesAndTemporaryTablesAreReadUnderTheirNames) {
  CdbDatabase other = engine.CreateDatabase(Path("a.mdb"));
  other.Execute("CREATE TABLE X (a LONG)");
  other.Execute("INSERT INTO X (a) VALUES (1)");
  other.Execute("CREATE TABLE T (a LONG, b LONG, c LONG)");
  other.Close();
  ReadEveryWay();
  EXPECT_DAO_ERROR(err::kNoSuchTable, db.OpenRecordset("SELECT * FROM X", dbOpenSnapshot));
  db.Execute("ATTACH DATABASE ? AS aux", 0, {Variant(Path("a.mdb"))});
  for (const char* sql : {"SELECT * FROM aux.X", "SELECT * FROM X"}) {
    CdbRecordset rs = db.OpenRecordset(sql, dbOpenSnapshot);
    EXPECT_EQ(Names(rs), (std::vector<std::string>{"a"})) << sql;
    EXPECT_EQ(rs.GetField(0), Variant(std::int32_t{1})) << sql;
  }
  // The file's own table keeps its name.
  CdbRecordset table = db.OpenRecordset("T", dbOpenTable);
  EXPECT_EQ(Names(table), (std::vector<std::string>{"k", "name"}));
  table.Close();
  EXPECT_DAO_ERROR(err::kReserved, db.Execute("DETACH DATABASE aux"));

  const std::string all = "SELECT * FROM T";
  db.OpenRecordset(all, dbOpenSnapshot).Close();
  db.Execute("CREATE TEMP TABLE T (only LONG)");
  {
    CdbRecordset temp = db.OpenRecordset(all, dbOpenSnapshot);
    EXPECT_EQ(Names(temp), (std::vector<std::string>{"only"}));
  }
  db.Execute("DROP TABLE temp.T");
  CdbRecordset file = db.OpenRecordset(all, dbOpenSnapshot);
  EXPECT_EQ(Names(file), (std::vector<std::string>{"k", "name"}));
}

// A statement that failed, or was left in the middle of its rows, comes back
// whole: from its first row, with none of the values bound before.
TEST_F(StatementCacheTest, AStatementThatFailedOrStoppedServesTheNextUseWhole) {
  const std::string insert = "INSERT INTO T (k, name) VALUES (?, ?)";
  EXPECT_DAO_ERROR(err::kDuplicateKey,
                   db.Execute(insert, 0, {Variant(std::int32_t{5}), Variant("dup")}));
  db.Execute(insert, 0, {Variant(std::int32_t{41}), Variant("new")});
  EXPECT_EQ(db.GetRecordsAffected(), 1);

  const std::string select = "SELECT k FROM T WHERE k > ? ORDER BY k";
  {
    CdbRecordset rs = db.OpenRecordset(select, dbOpenForwardOnly, 0, {Variant(std::int32_t{10})});
    rs.MoveNext();
    EXPECT_EQ(rs.GetField(0), Variant(std::int32_t{12}));
  }
  // Left after two rows; the next use starts anew with its own value.
  CdbRecordset rs = db.OpenRecordset(select, dbOpenForwardOnly, 0, {Variant(std::int32_t{38})});
  EXPECT_EQ(Walk(rs, "k"), (std::vector<std::string>{"39", "40", "41"}));
  // Too few values is refused, not run with the last ones bound.
  EXPECT_DAO_ERROR(err::kTooFewParameters, db.OpenRecordset(select, dbOpenForwardOnly));
  EXPECT_DAO_ERROR(err::kTooFewParameters, db.Execute("DELETE FROM T WHERE k = ?"));
  EXPECT_EQ(db.OpenRecordset("SELECT count(*) FROM T", dbOpenSnapshot).GetField(0),
            Variant(std::int32_t{41}));
}

// One text run again and again (a row added for each person), between runs of
// another text: every run writes its own values, into the table as it is now
// (dropped and made anew by another connection with its columns in another
// order), and on the file opened again after it was closed.
TEST_F(StatementCacheTest, AStatementRunAgainAndAgainWritesEachRunsValuesWhereTheyBelong) {
  const std::string insert = "INSERT INTO T (k, name) VALUES (?, ?)";
  const std::string rename = "UPDATE T SET name = ? WHERE k = ?";
  const auto run = [&](std::int32_t from) {
    for (std::int32_t k = from; k < from + 3; ++k) {
      db.Execute(insert, 0, {Variant(k), Variant("n" + std::to_string(k))});
      db.Execute(rename, 0, {Variant("r" + std::to_string(k)), Variant(k - 1)});
    }
  };
  const auto names = [&] {
    CdbRecordset rs =
        db.OpenRecordset("SELECT name FROM T WHERE k >= 40 ORDER BY k", dbOpenSnapshot);
    return Walk(rs, "name");
  };
  run(41);
  EXPECT_EQ(names(), (std::vector<std::string>{"r41", "r42", "r43", "n43"}));

  CdbDBEngine other;
  CdbDatabase second = other.OpenDatabase(Path("test.mdb"));
  second.Execute("DROP TABLE T");
  second.Execute("CREATE TABLE T (name TEXT(20), extra LONG, k LONG PRIMARY KEY)");
  second.Execute("INSERT INTO T (name, k) VALUES ('m40', 40)");
  second.Close();
  run(41);
  EXPECT_EQ(names(), (std::vector<std::string>{"r41", "r42", "r43", "n43"}));
  EXPECT_TRUE(db.OpenRecordset("SELECT k FROM T WHERE extra IS NOT NULL", dbOpenSnapshot).GetEOF());

  db.Close();
  db = engine.OpenDatabase(Path("test.mdb"));
  run(44);
  EXPECT_EQ(names(), (std::vector<std::string>{"r41", "r42", "r43", "r44", "r45", "r46", "n46"}));
}

// A run of a repeated text keeps its values bound for the next run, which
// binds them all anew; a run that leaves a parameter unbound (a query's
// values set by name and by place) binds null there, not the last run's value.
TEST_F(StatementCacheTest, AParameterLeftUnboundIsNullNotTheLastRunsValue) {
  const std::string rename = "UPDATE T SET name = :name WHERE k = :k";
  db.Execute(rename, 0, {Variant("a4"), Variant(std::int32_t{4})});
  db.Execute(rename, 0, {Variant("a5"), Variant(std::int32_t{5})});
  CdbQueryDef q = db.CreateQueryDef("", rename);
  q.SetParamValue("name", Variant("b"));
  q.SetParamValue(0, Variant("b"));
  q.Execute();
  EXPECT_EQ(q.GetRecordsAffected(), 0);
  db.Execute(rename, 0, {Variant("a6"), Variant(std::int32_t{6})});
  CdbRecordset rs = db.OpenRecordset("SELECT name FROM T WHERE k BETWEEN 3 AND 7 ORDER BY k", dbOpenSnapshot);
  EXPECT_EQ(Walk(rs, "name"), (std::vector<std::string>{"n3", "a4", "a5", "a6", "n7"}));
}

// A statement prepared ahead serves its text's next run, which writes by
// the table as it is then: another connection's new shape of the table
// between the two (the columns in another order) takes each value where its
// name says. A text that cannot be prepared keeps nothing, and its run
// reports why as it did.
TEST_F(StatementCacheTest, AStatementPreparedAheadWritesByTheTableAsItIsWhenItRuns) {
  const std::string insert = "INSERT INTO T (k, name) VALUES (?, ?)";
  ASSERT_TRUE(db.PrepareAhead(insert));
  CdbDBEngine other;
  CdbDatabase second = other.OpenDatabase(Path("test.mdb"));
  second.Execute("DROP TABLE T");
  second.Execute("CREATE TABLE T (name TEXT(20), extra LONG, k LONG PRIMARY KEY)");
  second.Close();
  db.Execute(insert, 0, {Variant(std::int32_t{41}), Variant("n41")});
  CdbRecordset rs = db.OpenRecordset("SELECT k, name, extra FROM T", dbOpenSnapshot);
  ASSERT_FALSE(rs.GetEOF());
  EXPECT_EQ(rs.FieldValue("k"), Variant(std::int32_t{41}));
  EXPECT_EQ(rs.FieldValue("name"), Variant("n41"));
  EXPECT_TRUE(rs.FieldValue("extra").IsNull());
  rs.Close();

  const std::string wrong = "INSERT INTO Nowhere (k) VALUES (?)";
  EXPECT_FALSE(db.PrepareAhead(wrong));
  try {
    db.Execute(wrong, 0, {Variant(std::int32_t{1})});
    ADD_FAILURE() << "the run of a text that cannot be prepared went through";
  } catch (const CdbException& e) {
    EXPECT_NE(std::string(e.what()).find("Nowhere"), std::string::npos) << e.what();
  }
}

// Fields asked about while another process holds the file, so that the
// catalog cannot be read, are described whole at the next ask: the columns
// read stay as they were meanwhile.
TEST_F(StatementCacheTest, FieldsAskedWhileTheCatalogCannotBeReadAreDescribedAtTheNextAsk) {
  CdbDBEngine fresh;
  fresh.SetBusyTimeout(20);
  CdbDatabase second = fresh.OpenDatabase(Path("test.mdb"));
  CdbRecordset rs = second.OpenRecordset("SELECT k, name FROM T WHERE k < 3", dbOpenSnapshot);
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(Path("test.mdb").c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_THROW(rs.Fields[1].GetAttributes(), CdbException);
  EXPECT_EQ(rs.FieldValue("name"), Variant("n1"));
  sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  EXPECT_EQ(Names(rs), (std::vector<std::string>{"k", "name"}));
  EXPECT_EQ(rs.Fields[1].GetType(), dbText);
  EXPECT_EQ(rs.Fields[1].GetSize(), 20);
  EXPECT_EQ(rs.FieldValue("name"), Variant("n1"));
}

// A forward-only walk whose next row fails to be made is at its end with no
// current row: no value of the row before, nor a fresh start at the next
// move.
TEST_F(StatementCacheTest, AWalkWhoseStepFailsHasNoRowLeft) {
  // abs() of the least integer fails as the third row is made.
  CdbRecordset rs = db.OpenRecordset(
      "SELECT k, abs(CASE WHEN k = 3 THEN -9223372036854775807 - 1 ELSE k END) AS a FROM T "
      "WHERE k <= 5 ORDER BY k",
      dbOpenForwardOnly);
  EXPECT_EQ(rs.GetField(0), Variant(std::int32_t{1}));
  rs.MoveNext();
  EXPECT_EQ(rs.GetField(0), Variant(std::int32_t{2}));
  EXPECT_THROW(rs.MoveNext(), CdbException);
  EXPECT_TRUE(rs.GetEOF());
  EXPECT_DAO_ERROR(err::kNoCurrentRecord, rs.GetField(0));
  EXPECT_DAO_ERROR(err::kNoCurrentRecord, rs.GetField(1));
  EXPECT_DAO_ERROR(err::kNoCurrentRecord, rs.MoveNext());
}

// Recordsets of one text each hold a statement of their own: they walk
// apart, and one closed (its statement reset for the next holder) leaves the
// other where it was.
TEST_F(StatementCacheTest, RecordsetsOfOneTextWalkApartAndOutliveEachOther) {
  const std::string sql = "SELECT k FROM T WHERE k > ? ORDER BY k";
  for (const int type : {dbOpenForwardOnly, dbOpenSnapshot}) {
    SCOPED_TRACE(type);
    CdbRecordset a = db.OpenRecordset(sql, type, 0, {Variant(std::int32_t{0})});
    CdbRecordset b = db.OpenRecordset(sql, type, 0, {Variant(std::int32_t{20})});
    std::vector<std::int32_t> seen;
    for (int i = 0; i < 3; ++i) {
      seen.push_back(a.FieldValue(0).lVal());
      seen.push_back(b.FieldValue(0).lVal());
      a.MoveNext();
      b.MoveNext();
    }
    EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 21, 2, 22, 3, 23}));
    b.Close();
    // A third of the same text takes the statement b gave back.
    CdbRecordset c = db.OpenRecordset(sql, type, 0, {Variant(std::int32_t{38})});
    EXPECT_EQ(Walk(c, "k"), (std::vector<std::string>{"39", "40"}));
    c.Close();
    EXPECT_EQ(a.FieldValue(0), Variant(std::int32_t{4}));
    EXPECT_EQ(Walk(a, "k").size(), 37u);
  }
  // Table-type recordsets of one table and index share their statements' texts.
  CdbRecordset a = db.OpenRecordset("T");
  CdbRecordset b = db.OpenRecordset("T");
  a.SetIndex("PrimaryKey");
  b.SetIndex("PrimaryKey");
  b.Seek(">=", {Variant(std::int32_t{30})});
  for (int i = 0; i < 20; ++i) a.MoveNext();
  EXPECT_EQ(a.FieldValue("k"), Variant(std::int32_t{21}));
  EXPECT_EQ(b.FieldValue("k"), Variant(std::int32_t{30}));
  b.Close();
  a.MoveNext();
  EXPECT_EQ(a.FieldValue("k"), Variant(std::int32_t{22}));
}

// Values are read from the row only when asked for and the room of a column's
// value is reused from row to row: a null after a value reads as null with
// nothing of the value before, in every kind of recordset.
TEST_F(StatementCacheTest, ANullAfterAValueHoldsNothingOfIt) {
  AddTable(db, "N", {{"k", dbLong}, {"t", dbText, 20}, {"b", dbBinary, 8}, {"n", dbLong}},
           {{"PrimaryKey", {"k"}, true}});
  CdbRecordset rows = db.OpenRecordset("N");
  const std::uint8_t bytes[] = {1, 2, 3};
  AddRow(rows, {{"k", std::int32_t{1}},
                {"t", "tekst"},
                {"b", Variant::Binary(bytes, sizeof bytes)},
                {"n", std::int32_t{9}}});
  AddRow(rows, {{"k", std::int32_t{2}}});
  rows.Close();
  for (const int type : {dbOpenTable, dbOpenDynaset, dbOpenSnapshot, dbOpenForwardOnly}) {
    SCOPED_TRACE(type);
    CdbRecordset rs = type == dbOpenTable ? db.OpenRecordset("N", type)
                                          : db.OpenRecordset("SELECT * FROM N ORDER BY k", type);
    if (type == dbOpenTable) rs.SetIndex("PrimaryKey");
    EXPECT_EQ(rs.FieldValue("t").bstrVal(), "tekst");
    EXPECT_EQ(rs.FieldValue("b").bytes().size(), 3u);
    EXPECT_EQ(rs.FieldValue("n").lVal(), 9);
    rs.MoveNext();
    for (const char* f : {"t", "b", "n"}) {
      const Variant& v = rs.FieldValue(f);
      EXPECT_TRUE(v.IsNull()) << f;
      EXPECT_TRUE(v.bstrVal().empty() && v.bytes().empty() && v.intVal() == 0) << f;
    }
  }
}

}  // namespace
}  // namespace platform::dao::testing
