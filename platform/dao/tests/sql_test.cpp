/*
 * Runs SQL text and recordsets against one small table and checks what is stored, read back or
 * refused. The fixture fills the table before each test, and the tests then change it through SQL
 * or a recordset and read the outcome by another route, often a one-value query. Expected numbers
 * rest on the four starting rows and on the order of the steps within a test, so a changed row or
 * a moved step shifts later results. The last test builds a large table of its own to measure how
 * much mapped file memory stays resident.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/dao/tests/daotest.h"

namespace platform::dao::testing {
namespace {

// Googletest makes a new fixture object for each test, so SetUp runs again and a test may change
// or delete the rows freely.
class SqlTest : public DaoTest {
 protected:
  void SetUp() override {
    // The order of the columns matters: tests reach opis as field 2 and wartosc as field 3, and
    // expect a count of 6.
    AddTable(db, "Ulepsz",
             {{"ID", dbLong, 0, dbAutoIncrField},
              {"STID", dbLong},
              {"opis", dbText, 40},
              {"wartosc", dbCurrency},
              {"data_przyj", dbDate},
              {"ok", dbBoolean}},
             {{"PrimaryKey", {"ID"}, true}});
    CdbRecordset rs = db.OpenRecordset("Ulepsz");
    // cy counts ten-thousandths of a unit, so 150000 is 15.0000 and 5 is 0.0005. The last date
    // carries a time of day, which places it after midnight in date comparisons.
    const struct {
      int stid;
      const char* opis;
      long long cy;
      const char* date;
    } rows[] = {{1, "łódź", 150000, "2024-01-15"},
                {1, "Ala", 25000, "2024-03-01"},
                {2, "o'Brien", 10000, "2023-12-31"},
                {1, "ŁUKASZ", 5, "2024-02-29 08:00:00"}};
    // ID and ok are left out on purpose: the counter numbers the rows 1 to 4 in this order, and ok
    // reads as false in all four.
    for (const auto& r : rows)
      AddRow(rs, {{"STID", std::int32_t{r.stid}},
                  {"opis", r.opis},
                  {"wartosc", Variant::Currency(r.cy)},
                  {"data_przyj", r.date}});
  }

  // Gives the first column of the first row, with params bound to the question marks in order. The
  // query must yield a row; an aggregate such as count(*) does so even when nothing matches.
  Variant One(const std::string& sql, const std::vector<Variant>& params = {}) {
    CdbRecordset rs = db.OpenRecordset(sql, dbOpenSnapshot, 0, params);
    return rs.GetField(0);
  }
};

TEST_F(SqlTest, ExecuteBindsParametersAndCountsRows) {
  // The apostrophe needs no doubling because the value is bound, not pasted into the text. Three
  // of the four rows have STID 1, and the count below finds them in capitals since text compares
  // without regard to case.
  db.Execute("UPDATE Ulepsz SET opis = ? WHERE STID = ?", dbFailOnError,
             {Variant("Kowalski's"), Variant(std::int32_t{1})});
  EXPECT_EQ(db.GetRecordsAffected(), 3);
  EXPECT_EQ(One("SELECT count(*) FROM Ulepsz WHERE opis = ?", {Variant("KOWALSKI'S")}),
            Variant(std::int32_t{3}));
  EXPECT_DAO_ERROR(err::kSelectNotExecutable, db.Execute("SELECT * FROM Ulepsz"));
  EXPECT_DAO_ERROR(err::kSyntaxError, db.Execute("UPDATE Ulepsz SETT opis = 1"));
  EXPECT_DAO_ERROR(err::kNoSuchTable, db.Execute("DELETE FROM Nope"));
  EXPECT_DAO_ERROR(err::kTooFewParameters, db.Execute("DELETE FROM Ulepsz WHERE STID = ?"));
  // A second statement would not run: the text is refused whole.
  EXPECT_DAO_ERROR(err::kSyntaxError,
                   db.Execute("DELETE FROM Ulepsz WHERE STID = 2; DELETE FROM Ulepsz"));
  // Still four rows: neither DELETE of the refused pair ran, not even the first, which would have
  // taken the o'Brien row.
  EXPECT_EQ(One("SELECT count(*) FROM Ulepsz"), Variant(std::int32_t{4}));
  // A closing semicolon followed by a comment is still one statement, so this is accepted where
  // the pair above was not.
  db.Execute("UPDATE Ulepsz SET ok = 0; -- all rows\n");
  // A statement that fails on one row changes none, with or without dbFailOnError.
  for (const int options : {0, dbFailOnError}) {
    // The suffix has 31 characters and opis holds 40. "Kowalski's" would grow to 41 and fails,
    // while "o'Brien" would reach 38 and fit. No stored text is longer than 10, so finding none
    // over 12 proves that the fitting row was left unchanged too.
    EXPECT_DAO_ERROR(
        err::kFieldTooSmall,
        db.Execute("UPDATE Ulepsz SET opis = opis || '0123456789012345678901234567890'", options));
    EXPECT_EQ(One("SELECT count(*) FROM Ulepsz WHERE length(opis) > 12"), Variant(std::int32_t{0}));
  }
}

// Numbering and Yes/No hold for plain SQL writes (the rules are the file's own,
// so another workstation's SQL meets them too) as for the recordsets', which
// number counters themselves; a number that left the table (deleted or
// changed) is not given again; compaction and repair carry the seed along.
// Each step writes a row with its own STID and reads back what was stored.
TEST_F(SqlTest, CountersAndYesNoHoldForSqlWritesAcrossCompactionAndRepair) {
  struct Step {
    const char* sql;  // one statement; its new or changed row has STID = the step's number
    std::int32_t id;  // the stored counter
    std::int16_t ok;  // the stored Yes/No
  };
  // The steps form one sequence, each expected number resting on those before it. SetUp used 1 to
  // 4, so the first insert gets 5; an explicit 20 makes the next number 21, while an explicit 7
  // leaves it there. Later 30, 40 and the change to 60 raise it in the same way, and 50 does not,
  // so 62 follows 61.
  const Step steps[] = {
      {"INSERT INTO Ulepsz(STID) VALUES(?)", 5, 0},
      {"INSERT INTO Ulepsz(ID, STID, ok) VALUES(20, ?, 1)", 20, -1},
      {"INSERT INTO Ulepsz(ID, STID, ok) VALUES(7, ?, TRUE)", 7, -1},  // below the seed: kept
      {"INSERT INTO Ulepsz(STID, ok) VALUES(?, 5)", 21, -1},
      {"INSERT INTO Ulepsz(ID, STID, ok) VALUES(22, ?, NULL)", 22, 0},  // at the seed
      {"INSERT INTO Ulepsz(ID, STID, ok) VALUES(NULL, ?, -1)", 23, -1},
      {"DELETE FROM Ulepsz WHERE ID = 23 AND STID <> ?", 0, 0},  // the last number is not reused
      {"INSERT INTO Ulepsz(STID, ok) VALUES(?, 0)", 24, 0},
      {"UPDATE Ulepsz SET ok = 2 WHERE STID = ?", 24, -1},
      {"UPDATE Ulepsz SET ok = NULL WHERE STID = ?", 24, 0},
      {"INSERT INTO Ulepsz(ID, STID) VALUES('30', ?)", 30, 0},  // a number given as text
      {"INSERT INTO Ulepsz(STID) VALUES(?)", 31, 0},
      {"compact", 0, 0},
      {"INSERT INTO Ulepsz(STID) VALUES(?)", 32, 0},
      {"INSERT INTO Ulepsz(ID, STID) VALUES(40, ?)", 40, 0},
      {"repair", 0, 0},
      {"INSERT INTO Ulepsz(STID) VALUES(?)", 41, 0},
      // Through a recordset ("add", or "add <ID>" with the number given).
      {"add", 42, 0},
      {"UPDATE Ulepsz SET ID = 60 WHERE STID = ?", 60, 0},  // 42 moved past the numbering
      {"add", 61, 0},
      {"DELETE FROM Ulepsz WHERE ID = 61 AND STID <> ?", 0, 0},
      {"add 50", 50, 0},
      {"add", 62, 0},
      {"INSERT INTO Ulepsz(STID) VALUES(?)", 63, 0},
  };
  // Starting at 100 keeps the STIDs of the steps clear of the fixture's 1 and 2, so each read back
  // finds just the row its step wrote.
  std::int32_t n = 100;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.sql);
    const std::string sql = step.sql;
    if (sql == "compact" || sql == "repair") {
      // The file is closed before it is rewritten and opened again after, so the next number can
      // come only from what the file itself carries.
      db.Close();
      if (sql == "compact")
        engine.CompactDatabaseInPlace(Path("test.mdb"), Path("test.TMP"));
      else
        engine.RepairDatabase(Path("test.mdb"));
      db = engine.OpenDatabase(Path("test.mdb"));
      continue;
    }
    // An UPDATE goes to the row written last and so keeps n; other statements take a new STID. For
    // a DELETE that new value matches no row, which makes its "STID <> ?" true and merely gives
    // the bound parameter a place.
    const std::int32_t stid = sql.rfind("UPDATE", 0) == 0 ? n : ++n;
    if (sql.rfind("add", 0) == 0) {
      CdbRecordset add = db.OpenRecordset("Ulepsz");
      add.AddNew();
      add.SetField("STID", Variant(stid));
      // Anything longer than "add" has a number after the blank, at offset 4: "add 50" gives ID
      // 50. Without it the recordset numbers the row itself.
      if (sql.size() > 3) add.SetField("ID", Variant(std::int32_t{std::atoi(sql.c_str() + 4)}));
      add.Update();
    } else {
      db.Execute(sql, dbFailOnError, {Variant(stid)});
    }
    // An id of 0 marks a deletion, which leaves no row to read back; its effect shows in the
    // number the next insert gets.
    if (step.id == 0) continue;
    CdbRecordset rs = db.OpenRecordset("SELECT ID, ok FROM Ulepsz WHERE STID = ?", dbOpenSnapshot,
                                       0, {Variant(stid)});
    ASSERT_FALSE(rs.GetEOF());
    EXPECT_EQ(rs.GetField("ID"), Variant(step.id));
    EXPECT_EQ(rs.GetField("ok"), Variant::Bool(step.ok != 0));
  }
}

TEST_F(SqlTest, TextComparesWithoutRegardToCaseInPolishOrder) {
  CdbRecordset rs = db.OpenRecordset("SELECT opis FROM Ulepsz ORDER BY opis", dbOpenSnapshot);
  // The letter ł sorts after l and before m, so both words stand ahead of "o'Brien". Plain UTF-8
  // byte order would put "łódź" last.
  EXPECT_EQ(Walk(rs, "opis"), (std::vector<std::string>{"Ala", "łódź", "ŁUKASZ", "o'Brien"}));
  EXPECT_EQ(One("SELECT count(*) FROM Ulepsz WHERE opis = 'łukasz'"), Variant(std::int32_t{1}));
  // Only "o'Brien" lies past 'Łz': "łódź" and "ŁUKASZ" share its first letter but have ó and u
  // before z.
  EXPECT_EQ(One("SELECT count(*) FROM Ulepsz WHERE opis > 'Łz'"), Variant(std::int32_t{1}));
}

TEST_F(SqlTest, ExpressionColumnsTakeTheTypeOfWhatTheyRead) {
  struct Case {
    const char* sql;
    Variant expected;
  };
  // The sums are in ten-thousandths: 150000 + 25000 + 5 = 175005 for STID 1, and 10000 more over
  // the whole table. No row has STID 9, so MIN gives null and Nz supplies the zero, which is still
  // expected as currency.
  const Case cases[] = {
      {"SELECT SUM(wartosc) AS val FROM Ulepsz WHERE STID = 1", Variant::Currency(175005)},
      {"SELECT sum(u.wartosc) FROM Ulepsz u", Variant::Currency(185005)},
      {"SELECT MAX(data_przyj) AS m FROM Ulepsz", Variant::Date(OleDateFromParts(2024, 3, 1))},
      {"SELECT Nz(MIN(wartosc), 0) FROM Ulepsz WHERE STID = 9", Variant::Currency(0)},
      {"SELECT count(*) FROM Ulepsz", Variant(std::int32_t{4})},
      {"SELECT MAX(STID) m FROM Ulepsz", Variant(std::int32_t{2})},
      {"SELECT CCur(12.5)", Variant::Currency(125000)},
      {"SELECT Year(data_przyj) FROM Ulepsz WHERE opis = 'Ala'", Variant(std::int16_t{2024})},
      {"SELECT IIf(ok, 'tak', 'nie') FROM Ulepsz WHERE opis = 'Ala'", Variant("nie")},
      {"SELECT ok FROM Ulepsz WHERE opis = 'Ala'", Variant(false)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    // The query runs a second time only when the comparison fails, to describe the value in the
    // message.
    EXPECT_EQ(One(c.sql), c.expected) << One(c.sql).Describe();
  }
}

TEST_F(SqlTest, FunctionsOfTheDesignedEngine) {
  struct Case {
    const char* expr;
    Variant expected;
  };
  // Month 13 rolls into January of the next year and day 0 is the last day of the month before.
  // Text is counted in characters, not bytes: 'łódź' is 4 long though it takes 7 bytes in UTF-8.
  // InStr with a start still counts from the beginning of the text, and halves round to the even
  // neighbour, 2.5 to 2 and 3.5 to 4.
  const Case cases[] = {
      {"Year('2024-03-07')", Variant(std::int16_t{2024})},
      {"Month('2024-03-07 10:00:00')", Variant(std::int16_t{3})},
      {"Day('2024-03-07')", Variant(std::int16_t{7})},
      {"DateSerial(2024, 13, 1)", Variant::Date(OleDateFromParts(2025, 1, 1))},
      {"DateSerial(2024, 3, 0)", Variant::Date(OleDateFromParts(2024, 2, 29))},
      {"[Left]('Łódź', 2)", Variant("Łó")},
      {"[Right]('Łódź', 2)", Variant("dź")},
      {"Mid('Żółtko', 2, 3)", Variant("ółt")},
      {"Len('łódź')", Variant(std::int32_t{4})},
      {"UCase('żółw')", Variant("ŻÓŁW")},
      {"LCase('ĄĘ')", Variant("ąę")},
      {"InStr('Kraków', 'KÓW')", Variant(std::int32_t{4})},
      {"InStr(5, 'abcabc', 'b')", Variant(std::int32_t{5})},
      {"Nz(NULL, 5)", Variant(std::int32_t{5})},
      {"CLng(2.5)", Variant(std::int32_t{2})},
      {"CInt(3.5)", Variant(std::int16_t{4})},
      {"CDbl('1,25')", Variant(1.25)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expr);
    EXPECT_EQ(One(std::string("SELECT ") + c.expr), c.expected)
        << One(std::string("SELECT ") + c.expr).Describe();
  }
  // The current time has no fixed expected value, so only its type is checked.
  const Variant now = One("SELECT Now()");
  EXPECT_EQ(now.vt(), VT_DATE);
  EXPECT_EQ(SqlDateLiteral(2024, 3, 7), "'2024-03-07'");
  // The two rows from January 2024 and December 2023 count. The one dated 2024-02-29 08:00 does
  // not, being later than that day's midnight.
  EXPECT_EQ(One("SELECT count(*) FROM Ulepsz WHERE data_przyj < " + SqlDateLiteral(2024, 2, 29)),
            Variant(std::int32_t{2}));
  EXPECT_EQ(One("SELECT count(*) FROM Ulepsz WHERE ok = " + std::string(SqlBool(false))),
            Variant(std::int32_t{4}));
}

TEST_F(SqlTest, DynasetWritesItsTableAndSeesLaterChanges) {
  // Rows come as "ŁUKASZ" (5), "Ala" (25000) and "łódź" (150000); the moves below rely on this
  // order.
  CdbRecordset rs =
      db.OpenRecordset("SELECT * FROM Ulepsz WHERE STID = 1 ORDER BY wartosc", dbOpenDynaset);
  ASSERT_TRUE(rs.GetUpdatable());
  EXPECT_EQ(rs.GetRecordCount(), 3);
  EXPECT_EQ(rs.GetField("opis").bstrVal(), "ŁUKASZ");
  rs.Edit();
  rs.SetField("opis", "Łukasz");
  rs.Update();
  // SQL literals meet the stored ten-thousandths directly: 5 here matches Currency(5), and the SET
  // to 1 below reads back as Currency(1).
  EXPECT_EQ(One("SELECT opis FROM Ulepsz WHERE wartosc = 5"), Variant("Łukasz"));
  rs.MoveNext();
  db.Execute("UPDATE Ulepsz SET wartosc = 1 WHERE opis = 'Ala'");  // seen when the row is read
  // The new value would sort "Ala" first, but the row keeps its second place: values are read
  // afresh while the order stays as opened.
  EXPECT_EQ(rs.GetField("wartosc"), Variant::Currency(1));
  rs.AddNew();
  rs.SetField("STID", std::int32_t{1});
  rs.SetField("opis", "Nowy");
  rs.Update();
  EXPECT_EQ(rs.GetField("opis").bstrVal(), "Ala");  // the current row stays
  rs.MoveLast();
  EXPECT_EQ(rs.GetField("opis").bstrVal(), "Nowy");  // new rows join the end
  EXPECT_EQ(rs.GetField("ID"), Variant(std::int32_t{5}));
  rs.MoveFirst();
  // The recordset's own Delete leaves it on the deleted row, unreadable until a move. The move
  // then lands on "Ala" at position 0, and the count falls from 4 to 3.
  rs.Delete();
  EXPECT_DAO_ERROR(err::kRecordDeleted, rs.GetField("opis"));
  rs.MoveNext();
  EXPECT_EQ(rs.GetAbsolutePosition(), 0);
  EXPECT_EQ(rs.GetRecordCount(), 3);
  // A row deleted by SQL keeps its place in the open recordset: MoveLast still lands on it and
  // only reading fails. Requery drops it, leaving "Ala" and "łódź".
  db.Execute("DELETE FROM Ulepsz WHERE opis = 'Nowy'");
  rs.MoveLast();
  EXPECT_DAO_ERROR(err::kRecordDeleted, rs.GetField("opis"));
  rs.Requery();
  EXPECT_EQ(rs.GetRecordCount(), 2);
}

TEST_F(SqlTest, SnapshotsCopyAndForwardOnlyReadsOnce) {
  CdbRecordset snap = db.OpenRecordset("SELECT opis FROM Ulepsz ORDER BY ID", dbOpenSnapshot);
  db.Execute("UPDATE Ulepsz SET opis = 'x'");
  EXPECT_EQ(snap.GetField("opis").bstrVal(), "łódź");
  EXPECT_FALSE(snap.GetUpdatable());
  EXPECT_DAO_ERROR(err::kReadOnly, snap.Edit());
  // The bookmark is taken on the first row, so setting it after MoveLast must bring "łódź" back.
  const auto mark = snap.GetBookmark();
  snap.MoveLast();
  snap.SetBookmark(mark);
  EXPECT_EQ(snap.GetField("opis").bstrVal(), "łódź");

  CdbRecordset fwd = db.OpenRecordset("SELECT ID FROM Ulepsz ORDER BY ID", dbOpenForwardOnly);
  EXPECT_EQ(Walk(fwd, "ID"), (std::vector<std::string>{"1", "2", "3", "4"}));
  // The walk above has used up the rows: going back is refused as unsupported, and going further
  // fails for want of a current row.
  EXPECT_DAO_ERROR(err::kNotSupported, fwd.MoveFirst());
  EXPECT_DAO_ERROR(err::kNoCurrentRecord, fwd.MoveNext());

  // Asking for a dynaset does not make a query writable: a join and a grouping both open, but
  // report that they cannot be updated.
  CdbRecordset joined = db.OpenRecordset(
      "SELECT a.ID, b.ID AS other FROM Ulepsz a JOIN Ulepsz b ON a.ID = b.ID", dbOpenDynaset);
  EXPECT_FALSE(joined.GetUpdatable());
  CdbRecordset grouped = db.OpenRecordset("SELECT STID FROM Ulepsz GROUP BY STID", dbOpenDynaset);
  EXPECT_FALSE(grouped.GetUpdatable());
}

TEST_F(SqlTest, RecordsetFieldsDescribeTheColumns) {
  CdbRecordset rs = db.OpenRecordset("Ulepsz");
  ASSERT_EQ(rs.Fields.GetCount(), 6);
  EXPECT_EQ(rs.Fields[3].GetName(), "wartosc");
  EXPECT_EQ(rs.Fields["OPIS"].GetType(), dbText);
  EXPECT_EQ(rs.Fields["opis"].GetSize(), 40);
  EXPECT_EQ(rs.Fields["opis"].GetValue(), Variant("łódź"));
  // Setting a value through Fields is part of the same edit as SetField: it needs Edit before it
  // and Update after it to reach the table.
  rs.Edit();
  rs.Fields["opis"].SetValue(Variant("nowa"));
  rs.Update();
  EXPECT_EQ(rs.GetField(2), Variant("nowa"));
  EXPECT_DAO_ERROR(err::kItemNotFound, rs.Fields["nope"]);
}

}  // namespace
}  // namespace platform::dao::testing

namespace platform::dao::testing {
namespace {

// Resident memory of this process that is backed by files, in kilobytes, as Linux reports it.
// Gives -1 when the line cannot be found, and the comparison made with it below then cannot hold.
long RssFileKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  // The label is 8 characters long; atol skips the blanks after it and stops at the unit.
  while (std::getline(status, line))
    if (line.rfind("RssFile:", 0) == 0) return std::atol(line.c_str() + 8);
  return -1;
}

// Recordsets that cannot be updated read their columns' types from the
// statement; asked about their fields, they describe them as the table does.
TEST_F(SqlTest, FieldsOfEveryKindOfRecordsetDescribeTheTablesFields) {
  // The table-type recordset is the reference that each other kind is compared with, field by
  // field in the same order.
  CdbRecordset table = db.OpenRecordset("Ulepsz");
  for (const auto& [type, options] : std::vector<std::pair<int, int>>{{dbOpenDynaset, 0},
                                                                      {dbOpenDynaset, dbReadOnly},
                                                                      {dbOpenSnapshot, 0},
                                                                      {dbOpenForwardOnly, 0}}) {
    SCOPED_TRACE(type * 100 + options);
    CdbRecordset rs =
        db.OpenRecordset("SELECT * FROM Ulepsz WHERE STID = ?", type, options, {Variant(std::int32_t{1})});
    ASSERT_EQ(rs.Fields.GetCount(), table.Fields.GetCount());
    for (short i = 0; i < table.Fields.GetCount(); ++i) {
      CdbField want = table.Fields[i];
      CdbField got = rs.Fields[i];
      EXPECT_EQ(got.GetName(), want.GetName());
      EXPECT_EQ(got.GetType(), want.GetType());
      EXPECT_EQ(got.GetSize(), want.GetSize());
      EXPECT_EQ(got.GetAttributes(), want.GetAttributes()) << want.GetName();
      EXPECT_EQ(got.GetRequired(), want.GetRequired());
      EXPECT_EQ(got.GetAllowZeroLength(), want.GetAllowZeroLength());
      EXPECT_EQ(got.GetDefaultValue(), want.GetDefaultValue());
    }
    // Describing the fields must not disturb the row: even the forward-only recordset still stands
    // on its first one.
    EXPECT_EQ(rs.FieldValue("opis"), Variant("łódź"));
  }
}

// Fields found by name in a row read in any order, and the first of two
// equal names in a join, as the lookup without its hint finds them: the
// first names asked are compared, the later ones found by the index.
TEST_F(SqlTest, FieldsByNameInAnyOrderAndTheFirstOfEqualNames) {
  CdbRecordset rs = db.OpenRecordset(
      "SELECT a.STID, a.opis, b.opis, a.wartosc FROM Ulepsz a JOIN Ulepsz b ON b.ID = a.ID "
      "ORDER BY a.ID",
      dbOpenForwardOnly, dbReadOnly, {});
  CdbRecordset table = db.OpenRecordset("Ulepsz", dbOpenTable);
  // The row never changes between rounds, so the same names are asked again and again, out of
  // column order, and must give the same answers each time.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(rs.FieldValue("wartosc").cyVal(), 150000);
    EXPECT_EQ(rs.FieldValue("STID").lVal(), 1);
    EXPECT_EQ(rs.FieldValue("opis").bstrVal(), "łódź");
    EXPECT_EQ(rs.FieldValue("OPIS").bstrVal(), "łódź");
    // The join pairs each row with itself, so both opis columns hold the same text and only the
    // index tells them apart: 1 is a.opis, 2 would be b.opis.
    EXPECT_EQ(rs.FieldIndex("opis"), 1);
    for (const char* name : {"wartosc", "STID", "opis", "data_przyj", "ID", "opis"})
      EXPECT_EQ(table.Fields[table.FieldIndex(name)].GetName(), std::string(name)) << name;
  }
}

// A reader that cannot take a value whole reports it from a forward-only
// walk named by the table and field its column reads, not by the column's
// name in the query, before and after the walk's fields were asked about.
TEST_F(SqlTest, AWalksValueAReaderCannotTakeIsNamedByItsTableAndField) {
  for (const bool asked : {false, true}) {
    SCOPED_TRACE(asked);
    CdbRecordset rs =
        db.OpenRecordset("SELECT ID, opis AS nazwa FROM Ulepsz ORDER BY ID", dbOpenForwardOnly);
    if (asked) {
      EXPECT_EQ(rs.Fields["nazwa"].GetType(), dbText);
    }
    // On to the second row, whose ID 2 and text "Ala" must appear in the message, along with opis
    // in place of the alias nazwa.
    rs.MoveNext();
    EXPECT_EQ(
        DamageOf([&] { rs.ThrowDamaged("nazwa"); }),
        "Uszkodzona warto\u015B\u0107 w tabeli Ulepsz pole opis rekord ID=2: \u201EAla\u201D");
  }
}

// A long walk's mapped pages are given back; the rows read the same after.
TEST_F(SqlTest, MappedPagesOfALongWalkAreGivenBack) {
  AddTable(db, "Big", {{"ID", dbLong}, {"data", dbText, 255}}, {{"PrimaryKey", {"ID"}, true}});
  {
    CdbWorkspace ws = engine.DefaultWorkspace();
    // One transaction around all 40000 inserts saves a commit for each row. At 250 characters a
    // row the data comes to about 10 MB, well above the drop the test asks for.
    ws.BeginTrans();
    for (int i = 0; i < 40000; ++i)
      db.Execute("INSERT INTO Big (ID, data) VALUES (?, ?)", dbFailOnError,
                 {Variant(std::int32_t{i}), Variant(std::string(250, static_cast<char>('a' + i % 26)))});
    ws.CommitTrans();
  }
  // Adds up each ID and the first letter of its text, so both columns of all rows are read and two
  // walks can be compared by one number. The recordset ends with the call, before any pages are
  // given back.
  auto walk = [&] {
    long long sum = 0;
    CdbRecordset rs = db.OpenRecordset("SELECT ID, data FROM Big ORDER BY ID", dbOpenForwardOnly,
                                       dbReadOnly, {});
    for (; !rs.GetEOF(); rs.MoveNext()) sum += rs.FieldValue(0).lVal() + rs.FieldValue(1).bstrVal()[0];
    return sum;
  };
  const long long first = walk();
  // Measured right after the walk, while the pages it touched are still resident; the release must
  // then lower the figure by more than 4096 kB.
  const long mapped = RssFileKb();
  db.ReleaseMappedPages();
  EXPECT_LT(RssFileKb(), mapped - 4096);
  EXPECT_EQ(walk(), first);
}

}  // namespace
}  // namespace platform::dao::testing
