#include <gtest/gtest.h>

#include <functional>

#include "platform/dao/tests/daotest.h"

namespace platform::dao::testing {
namespace {

class TableRecordsetTest : public DaoTest {
 protected:
  // Documents keyed by (paid, name, no): a Yes/No first field, Polish text, a number.
  void MakeDocs() {
    AddTable(db, "Docs",
             {{"paid", dbBoolean}, {"name", dbText, 20}, {"no", dbLong}, {"amount", dbCurrency}},
             {{"key", {"paid", "name", "no"}, true}});
    CdbRecordset rs = db.OpenRecordset("Docs");
    const struct {
      bool paid;
      const char* name;
      int no;
    } rows[] = {{false, "Łukasz", 1}, {true, "ala", 2},    {false, "Adam", 3}, {true, "Żaneta", 4},
                {false, "łódź", 5},   {true, "Ćma", 6},    {false, "Adam", 7}, {true, "ala", 8},
                {false, "Zenon", 9},  {true, "Bartek", 10}};
    for (const auto& r : rows)
      AddRow(rs, {{"paid", r.paid},
                  {"name", r.name},
                  {"no", std::int32_t{r.no}},
                  {"amount", Variant::Currency(r.no * 10000)}});
  }

  std::vector<std::string> Numbers(CdbRecordset& rs) { return Walk(rs, "no"); }
};

TEST_F(TableRecordsetTest, IndexOrderPutsTrueFirstThenPolishTextWithoutRegardToCase) {
  MakeDocs();
  CdbRecordset rs = db.OpenRecordset("Docs");
  rs.SetIndex("key");
  // true first; then ala < Bartek < Ćma < Żaneta; Adam < łódź < Łukasz < Zenon.
  EXPECT_EQ(Numbers(rs),
            (std::vector<std::string>{"2", "8", "10", "6", "4", "3", "7", "5", "1", "9"}));
  rs.MoveLast();
  EXPECT_EQ(rs.GetField("no"), Variant(std::int32_t{9}));
  std::vector<std::string> back;
  while (!rs.GetBOF()) {
    back.push_back(std::to_string(rs.GetField("no").lVal()));
    rs.MovePrevious();
  }
  EXPECT_EQ(back, (std::vector<std::string>{"9", "1", "5", "7", "3", "4", "6", "10", "8", "2"}));
}

// A seek at or beyond a key meets the rows equal to it, then those beyond it,
// then the nulls where they lie ahead (before every value ascending, after
// every value descending), within the rest of the key as sought.
TEST_F(TableRecordsetTest, SeeksAtOrBeyondAKeyMeetTheNullsWhereTheyLieAhead) {
  AddTable(db, "T", {{"g", dbLong}, {"k", dbLong}, {"id", dbLong}},
           {{"asc", {"g", "k", "id"}}, {"desc", {"g", "-k", "id"}}});
  CdbRecordset rs = db.OpenRecordset("T");
  // Group 1: k 1, 3, null, 5 (rows 1 to 4); group 2: k 2 (row 5).
  const std::int32_t rows[][2] = {{1, 1}, {1, 3}, {1, -1}, {1, 5}, {2, 2}};
  std::int32_t id = 0;
  for (const auto& [g, k] : rows)
    AddRow(rs, {{"g", g}, {"k", k < 0 ? Variant::Null() : Variant(k)}, {"id", ++id}});
  const struct {
    const char* index;
    const char* cmp;
    std::int32_t k;
    std::int32_t found;  // the row, 0 for none
  } cases[] = {
      {"asc", ">=", 3, 2},  {"asc", ">=", 4, 4},  {"asc", ">=", 6, 5},  // on into group 2
      {"asc", "<=", 3, 2},  {"asc", "<=", 2, 1},  {"asc", "<=", 0, 3},  // the null row
      {"desc", ">=", 3, 2}, {"desc", ">=", 2, 1}, {"desc", ">=", 0, 3},  // the null row
      {"desc", "<=", 3, 2}, {"desc", "<=", 4, 4}, {"desc", "<=", 6, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.index) + " " + c.cmp + " " + std::to_string(c.k));
    rs.SetIndex(c.index);
    rs.Seek(c.cmp, {Variant(std::int32_t{1}), Variant(c.k)});
    EXPECT_EQ(rs.GetNoMatch(), c.found == 0);
    if (c.found) {
      EXPECT_EQ(rs.GetField("id").lVal(), c.found);
    }
  }
}

TEST_F(TableRecordsetTest, SeekOnThreeFieldKeyWithBooleanFirstField) {
  MakeDocs();
  CdbRecordset rs = db.OpenRecordset("Docs");
  rs.SetIndex("key");
  struct Case {
    const char* cmp;
    std::vector<Variant> keys;
    int found;  // the row's number, 0 for no match
  };
  const Case cases[] = {
      {"=", {true, "ALA", std::int32_t{8}}, 8},  // text without regard to case
      {"=", {true, "ala"}, 2},                   // partial key: the first equal row
      {"=", {false}, 3},
      {"=", {true, "Ala", std::int32_t{3}}, 0},
      {">=", {true, "ala", std::int32_t{3}}, 8},
      {">=", {true, "b"}, 10},
      {">", {true, "ala"}, 10},                     // past every "ala"
      {">", {true, "Żaneta", std::int32_t{4}}, 3},  // into the false rows
      {">", {false, "Zenon", std::int32_t{9}}, 0},
      {"<=", {true, "ala", std::int32_t{5}}, 2},
      {"<=", {false, "Adam"}, 7},  // the last row of the partial key
      {"<", {false, "Adam"}, 4},   // the last true row
      {"<", {true, "ala"}, 0},
      {"<", {false, "Łukasz", std::int32_t{1}}, 5},
      {">=", {false, "Ł"}, 5},  // ł before ó: łódź before Łukasz
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cmp) + " " + c.keys.front().Describe() + " keys " +
                 std::to_string(c.keys.size()));
    rs.Seek(c.cmp, c.keys);
    EXPECT_EQ(rs.GetNoMatch(), c.found == 0);
    if (c.found)
      EXPECT_EQ(rs.GetField("no").lVal(), c.found);
    else
      EXPECT_DAO_ERROR(err::kNoCurrentRecord, rs.GetField("no"));
  }
  // A walk goes on in index order from the row found, both ways.
  rs.Seek(">=", {false, "adam"});
  EXPECT_EQ(Numbers(rs), (std::vector<std::string>{"3", "7", "5", "1", "9"}));
  rs.Seek("<=", {true, "Ćma", std::int32_t{6}});
  rs.MovePrevious();
  EXPECT_EQ(rs.GetField("no").lVal(), 10);
}

// A key finds what the field would hold of it: given in the field's own kind
// or in another (a number for a text, a text for a number, a Long for an
// Integer), and a text longer than the field finds nothing.
TEST_F(TableRecordsetTest, SeekKeysOfAnotherKindFindWhatTheFieldWouldHold) {
  AddTable(db, "K",
           {{"id", dbLong},
            {"code", dbText, 5},
            {"n", dbLong},
            {"s", dbInteger},
            {"amt", dbCurrency},
            {"d", dbDate},
            {"ok", dbBoolean}},
           {{"code", {"code"}}, {"n", {"n"}}, {"s", {"s"}}, {"amt", {"amt"}}, {"d", {"d"}},
            {"ok", {"ok"}}});
  CdbRecordset rs = db.OpenRecordset("K");
  AddRow(rs, {{"id", std::int32_t{1}}, {"code", "ab"}, {"n", std::int32_t{7}},
              {"s", std::int16_t{7}}, {"amt", Variant::Currency(15000)},
              {"d", Variant::Date(OleDateFromParts(2024, 3, 1))}, {"ok", true}});
  AddRow(rs, {{"id", std::int32_t{2}}, {"code", "żółta"}, {"n", std::int32_t{300}},
              {"s", std::int16_t{300}}, {"amt", Variant::Currency(20000)},
              {"d", Variant::Date(OleDateFromParts(2024, 3, 2))}, {"ok", false}});
  AddRow(rs, {{"id", std::int32_t{3}}, {"code", "300"}, {"n", std::int32_t{12}},
              {"s", std::int16_t{12}}, {"amt", Variant::Currency(2500)},
              {"d", Variant::Date(OleDateFromParts(2024, 3, 3))}, {"ok", false}});
  const struct {
    const char* index;
    Variant key;
    int found;  // the row's id, 0 for no match
  } cases[] = {
      {"code", Variant("ab"), 1},
      {"code", Variant("AB"), 1},
      {"code", Variant("żółta"), 2},  // five letters in more bytes than five
      {"code", Variant("żółtaa"), 0},
      {"code", Variant("abcdefgh"), 0},
      {"code", Variant(std::int32_t{300}), 3},
      {"n", Variant(std::int32_t{300}), 2},
      {"n", Variant(std::int16_t{300}), 2},
      {"n", Variant("300"), 2},
      {"n", Variant(12.0), 3},
      {"n", Variant::Currency(70000), 1},
      {"s", Variant(std::int16_t{300}), 2},
      {"s", Variant(std::int32_t{12}), 3},
      {"s", Variant("7"), 1},
      {"amt", Variant::Currency(15000), 1},
      {"amt", Variant(2.0), 2},
      {"amt", Variant(std::int32_t{2}), 2},
      {"amt", Variant(0.25), 3},
      {"d", Variant::Date(OleDateFromParts(2024, 3, 2)), 2},
      {"d", Variant("2024-03-03"), 3},
      {"d", Variant(OleDateFromParts(2024, 3, 1)), 1},
      {"ok", Variant(true), 1},
      {"ok", Variant(false), 2},
      {"ok", Variant(std::int32_t{-1}), 1},
      {"ok", Variant(std::int32_t{5}), 1},
      {"ok", Variant(std::int32_t{0}), 2},
      {"ok", Variant("Tak"), 1},
      {"ok", Variant("Nie"), 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.index) + " " + c.key.Describe());
    rs.SetIndex(c.index);
    rs.Seek("=", {c.key});
    EXPECT_EQ(rs.GetNoMatch(), c.found == 0);
    if (c.found) {
      EXPECT_EQ(rs.GetField("id").lVal(), c.found);
    }
  }
  rs.SetIndex("n");
  EXPECT_DAO_ERROR(err::kNumericOverflow, rs.Seek("=", {Variant(3e9)}));
  rs.SetIndex("s");
  EXPECT_DAO_ERROR(err::kNumericOverflow, rs.Seek("=", {Variant(std::int32_t{40000})}));
}

TEST_F(TableRecordsetTest, SeekNeedsAnIndexAndKnownIndexNames) {
  MakeDocs();
  CdbRecordset rs = db.OpenRecordset("Docs");
  EXPECT_DAO_ERROR(err::kNoCurrentIndex, rs.Seek("=", {true}));
  EXPECT_DAO_ERROR(err::kNotAnIndex, rs.SetIndex("nope"));
  rs.SetIndex("KEY");
  EXPECT_DAO_ERROR(err::kInvalidArgument,
                   rs.Seek("=", {true, "a", std::int32_t{1}, std::int32_t{2}}));
  EXPECT_DAO_ERROR(err::kInvalidArgument, rs.Seek("<>", {true}));
}

TEST_F(TableRecordsetTest, NullsComeFirstAscendingAndLastDescending) {
  AddTable(db, "T", {{"k", dbLong}, {"d", dbDate}, {"id", dbLong}},
           {{"asc", {"k", "id"}}, {"desc", {"-k", "id"}}, {"bydate", {"d", "id"}}});
  CdbRecordset rs = db.OpenRecordset("T");
  AddRow(rs, {{"k", std::int32_t{5}},
              {"id", std::int32_t{1}},
              {"d", Variant::Date(OleDateFromParts(2024, 3, 7, 12, 0, 0))}});
  AddRow(rs, {{"id", std::int32_t{2}}, {"d", Variant::Date(OleDateFromParts(2024, 3, 7))}});
  AddRow(rs, {{"k", std::int32_t{-3}}, {"id", std::int32_t{3}}});
  AddRow(rs, {{"id", std::int32_t{4}},
              {"d", Variant::Date(OleDateFromParts(2023, 12, 31, 23, 59, 59))}});
  rs.SetIndex("asc");
  EXPECT_EQ(Walk(rs, "id"), (std::vector<std::string>{"2", "4", "3", "1"}));
  rs.SetIndex("desc");
  EXPECT_EQ(Walk(rs, "id"), (std::vector<std::string>{"1", "3", "2", "4"}));
  rs.SetIndex("bydate");  // a date with a time after the bare date
  EXPECT_EQ(Walk(rs, "id"), (std::vector<std::string>{"3", "4", "2", "1"}));
  // Walking back over nulls and seeking a null key.
  rs.SetIndex("asc");
  rs.MoveLast();
  std::vector<std::string> back;
  while (!rs.GetBOF()) {
    back.push_back(std::to_string(rs.GetField("id").lVal()));
    rs.MovePrevious();
  }
  EXPECT_EQ(back, (std::vector<std::string>{"1", "3", "4", "2"}));
  rs.Seek("=", {Variant::Null()});
  EXPECT_EQ(rs.GetField("id").lVal(), 2);
  rs.Seek(">", {Variant::Null()});
  EXPECT_EQ(rs.GetField("id").lVal(), 3);
  rs.SetIndex("desc");
  rs.Seek("<", {Variant::Null()});
  EXPECT_EQ(rs.GetField("id").lVal(), 3);
}

TEST_F(TableRecordsetTest, EditsDuringAnIndexWalkAreSeenInTheirPlace) {
  AddTable(db, "T", {{"k", dbLong}, {"note", dbText, 10}}, {{"k", {"k"}, false, true}});
  CdbRecordset rs = db.OpenRecordset("T");
  for (int k = 10; k <= 100; k += 10) AddRow(rs, {{"k", std::int32_t{k}}});
  rs.SetIndex("k");
  std::vector<int> seen;
  while (!rs.GetEOF()) {
    const int k = rs.GetField("k").lVal();
    seen.push_back(k);
    if (k == 20) {
      rs.Edit();  // a field outside the key
      rs.SetField("note", "x");
      rs.Update();
    } else if (k == 30) {
      rs.Edit();  // the key moves back: the row stays current in its new place
      rs.SetField("k", std::int32_t{5});
      rs.Update();
      EXPECT_EQ(rs.GetField("k").lVal(), 5);
      rs.MoveNext();  // continues after 5, so 10 and 20 come again
      seen.push_back(-1);
      continue;
    } else if (k == 60) {
      rs.Delete();
      EXPECT_DAO_ERROR(err::kRecordDeleted, rs.GetField("k"));
    } else if (k == 70) {
      AddRow(rs, {{"k", std::int32_t{75}}});   // ahead: met later
      AddRow(rs, {{"k", std::int32_t{65}}});   // behind: not met
      EXPECT_EQ(rs.GetField("k").lVal(), 70);  // the current row stays
    } else if (k == 90) {
      rs.Edit();  // the key moves past the last row: the walk ends there
      rs.SetField("k", std::int32_t{110});
      rs.Update();
    }
    rs.MoveNext();
  }
  EXPECT_EQ(seen, (std::vector<int>{10, 20, 30, -1, 10, 20, 40, 50, 60, 70, 75, 80, 90}));
  rs.MovePrevious();
  EXPECT_EQ(rs.GetField("k").lVal(), 110);
  rs.MovePrevious();
  EXPECT_EQ(rs.GetField("k").lVal(), 100);
  rs.Seek("=", {std::int32_t{20}});
  EXPECT_EQ(rs.GetField("note").bstrVal(), "x");
  EXPECT_EQ(rs.GetRecordCount(), 11);
}

TEST_F(TableRecordsetTest, AnotherRecordsetsWritesAreSeenAtTheNextMove) {
  AddTable(db, "T", {{"k", dbLong}, {"v", dbLong}}, {{"k", {"k"}, true}});
  CdbRecordset a = db.OpenRecordset("T");
  for (int k = 1; k <= 5; ++k) AddRow(a, {{"k", std::int32_t{k}}, {"v", std::int32_t{0}}});
  a.SetIndex("k");
  CdbRecordset b = db.OpenRecordset("T");
  b.SetIndex("k");
  EXPECT_EQ(a.GetField("k").lVal(), 1);
  b.Seek("=", {std::int32_t{2}});
  b.Edit();
  b.SetField("v", std::int32_t{22});
  b.Update();
  db.Execute("DELETE FROM T WHERE k = 3");
  a.MoveNext();
  EXPECT_EQ(a.GetField("v").lVal(), 22);
  a.MoveNext();
  EXPECT_EQ(a.GetField("k").lVal(), 4);
}

TEST_F(TableRecordsetTest, MovesBofEofAndBookmarks) {
  AddTable(db, "T", {{"k", dbLong}}, {{"k", {"k"}, true}});
  CdbRecordset rs = db.OpenRecordset("T");
  EXPECT_TRUE(rs.GetBOF());
  EXPECT_TRUE(rs.GetEOF());
  EXPECT_DAO_ERROR(err::kNoCurrentRecord, rs.MoveNext());
  EXPECT_DAO_ERROR(err::kNoCurrentRecord, rs.Edit());
  for (int k = 1; k <= 3; ++k) AddRow(rs, {{"k", std::int32_t{k}}});
  rs.SetIndex("k");
  EXPECT_FALSE(rs.GetBOF());
  rs.MovePrevious();
  EXPECT_TRUE(rs.GetBOF());
  EXPECT_FALSE(rs.GetEOF());
  rs.MoveNext();
  EXPECT_EQ(rs.GetField("k").lVal(), 1);
  rs.Move(2);
  const auto mark = rs.GetBookmark();
  rs.MoveNext();
  EXPECT_TRUE(rs.GetEOF());
  EXPECT_DAO_ERROR(err::kNoCurrentRecord, rs.MoveNext());
  rs.MovePrevious();
  EXPECT_EQ(rs.GetField("k").lVal(), 3);
  rs.MoveFirst();
  rs.SetBookmark(mark);
  EXPECT_EQ(rs.GetField("k").lVal(), 3);
  rs.Delete();
  EXPECT_DAO_ERROR(err::kRecordDeleted, rs.SetBookmark(mark));
  EXPECT_DAO_ERROR(err::kBadBookmark, rs.SetBookmark({1, 2}));
}

TEST_F(TableRecordsetTest, AddNewKeepsTheCurrentRowAndLastModifiedNamesTheNewOne) {
  AddTable(db, "T", {{"id", dbLong, 0, dbAutoIncrField}, {"name", dbText, 10}},
           {{"id", {"id"}, true}});
  CdbRecordset rs = db.OpenRecordset("T");
  AddRow(rs, {{"name", "a"}});
  rs.SetIndex("id");
  EXPECT_EQ(rs.GetField("name").bstrVal(), "a");
  rs.AddNew();
  EXPECT_EQ(rs.GetEditMode(), dbEditAdd);
  rs.SetField("name", "b");
  rs.Update();
  EXPECT_EQ(rs.GetEditMode(), dbEditNone);
  EXPECT_EQ(rs.GetField("name").bstrVal(), "a");
  rs.SetBookmark(rs.GetLastModified());
  EXPECT_EQ(rs.GetField("name").bstrVal(), "b");
  EXPECT_EQ(rs.GetField("id").lVal(), 2);
  // Explicit numbers are kept and the numbering goes on after the highest.
  AddRow(rs, {{"id", std::int32_t{10}}, {"name", "c"}});
  AddRow(rs, {{"name", "d"}});
  rs.SetBookmark(rs.GetLastModified());
  EXPECT_EQ(rs.GetField("id").lVal(), 11);
  // A deleted last row does not give its number again.
  rs.Delete();
  AddRow(rs, {{"name", "e"}});
  rs.SetBookmark(rs.GetLastModified());
  EXPECT_EQ(rs.GetField("id").lVal(), 12);
  // CancelUpdate drops the new row.
  rs.AddNew();
  rs.SetField("name", "x");
  rs.CancelUpdate();
  EXPECT_EQ(rs.GetRecordCount(), 4);
  EXPECT_DAO_ERROR(err::kUpdateWithoutEdit, rs.Update());
  EXPECT_DAO_ERROR(err::kUpdateWithoutEdit, rs.SetField("name", "y"));
}

TEST_F(TableRecordsetTest, FieldRulesGiveTheDesignedErrorNumbers) {
  CdbTableDef td = db.CreateTableDef("T");
  CdbField id = td.CreateField("id", dbLong);
  CdbField code = td.CreateField("code", dbText, 5);  // zero length not allowed (the default)
  CdbField memo = td.CreateField("memo", dbMemo);
  memo.SetRequired(true);
  memo.SetAllowZeroLength(true);
  CdbField small = td.CreateField("small", dbByte);
  CdbField when = td.CreateField("when", dbDate);
  for (auto f : {id, code, memo, small, when}) td.Fields.Append(f);
  td.Indexes.Append(MakeIndex(td, {"PrimaryKey", {"id"}, true}));
  db.TableDefs.Append(td);
  CdbRecordset rs = db.OpenRecordset("T");
  AddRow(rs, {{"id", std::int32_t{1}}, {"memo", ""}});
  struct Case {
    const char* what;
    std::function<void()> write;
    int error;
  };
  const Case cases[] = {
      {"duplicate key",
       [&] {
         AddRow(rs, {{"id", std::int32_t{1}}, {"memo", "m"}});
       },
       err::kDuplicateKey},
      {"primary key null",
       [&] {
         AddRow(rs, {{"memo", "m"}});
       },
       err::kIndexNull},
      {"required",
       [&] {
         AddRow(rs, {{"id", std::int32_t{2}}});
       },
       err::kRequired},
      {"zero length",
       [&] {
         AddRow(rs, {{"id", std::int32_t{2}}, {"memo", "m"}, {"code", ""}});
       },
       err::kZeroLength},
      {"too long",
       [&] {
         rs.AddNew();
         rs.SetField("code", "ąęółźż");
       },
       err::kFieldTooSmall},
      {"byte overflow",
       [&] {
         rs.AddNew();
         rs.SetField("small", std::int32_t{256});
       },
       err::kNumericOverflow},
      {"not a date",
       [&] {
         rs.AddNew();
         rs.SetField("when", "wczoraj");
       },
       err::kConversion},
      {"unknown field",
       [&] {
         rs.AddNew();
         rs.SetField("nope", std::int32_t{1});
       },
       err::kItemNotFound},
      {"sql duplicate", [&] { db.Execute("INSERT INTO T(id, memo) VALUES(1, 'x')"); },
       err::kDuplicateKey},
      {"sql zero length", [&] { db.Execute("UPDATE T SET code = ''"); }, err::kZeroLength},
      {"sql required", [&] { db.Execute("UPDATE T SET memo = NULL"); }, err::kRequired},
      {"sql too long", [&] { db.Execute("UPDATE T SET code = 'abcdef'"); }, err::kFieldTooSmall},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_DAO_ERROR(c.error, c.write());
    rs.CancelUpdate();
  }
  // Five Polish letters fit five characters; nothing above was stored.
  AddRow(rs,
         {{"id", std::int32_t{2}}, {"memo", "m"}, {"code", "ąęółź"}, {"small", std::int32_t{255}}});
  EXPECT_EQ(rs.GetRecordCount(), 2);
}

TEST_F(TableRecordsetTest, DefaultValuesFillNewRows) {
  CdbTableDef td = db.CreateTableDef("T");
  struct Def {
    const char* name;
    short type;
    const char* expr;
  } defs[] = {{"country", dbText, "\"PL\""}, {"optional", dbBoolean, "\"Yes\""},
              {"off", dbBoolean, "False"},   {"n", dbInteger, "0"},
              {"amt", dbCurrency, "12.5"},   {"plain", dbText, ""}};
  for (const auto& d : defs) {
    CdbField f = td.CreateField(d.name, d.type, d.type == dbText ? 10 : -1);
    f.SetAllowZeroLength(true);
    f.SetDefaultValue(std::string(d.expr));
    td.Fields.Append(f);
  }
  db.TableDefs.Append(td);
  CdbRecordset rs = db.OpenRecordset("T");
  rs.AddNew();
  EXPECT_EQ(rs.GetField("country").bstrVal(), "PL");
  rs.Update();
  db.Execute("INSERT INTO T(plain) VALUES('sql')");  // SQL inserts get the same defaults
  for (rs.MoveFirst(); !rs.GetEOF(); rs.MoveNext()) {
    EXPECT_EQ(rs.GetField("country"), Variant("PL"));
    EXPECT_EQ(rs.GetField("optional"), Variant(true));
    EXPECT_EQ(rs.GetField("off"), Variant(false));
    EXPECT_EQ(rs.GetField("n"), Variant(std::int16_t{0}));
    EXPECT_EQ(rs.GetField("amt"), Variant::Currency(125000));
  }
  EXPECT_EQ(db.TableDefs["T"].Fields["country"].GetDefaultValue(), "\"PL\"");
  // A default changed later applies to later rows.
  db.TableDefs["T"].Fields["country"].SetDefaultValue(std::string("\"DE\""));
  db.Execute("INSERT INTO T(plain) VALUES('later')");
  rs.Close();
  rs = db.OpenRecordset("T");
  EXPECT_EQ(rs.GetRecordCount(), 3);
  rs.AddNew();
  EXPECT_EQ(rs.GetField("country").bstrVal(), "DE");
  rs.CancelUpdate();
  rs.MoveLast();
  EXPECT_EQ(rs.GetField("country").bstrVal(), "DE");
}

TEST_F(TableRecordsetTest, YesNoIsStoredAsMinusOneWhateverWritesIt) {
  AddTable(db, "T", {{"id", dbLong}, {"flag", dbBoolean}}, {{"flag", {"flag", "id"}}});
  CdbRecordset rs = db.OpenRecordset("T");
  AddRow(rs, {{"id", std::int32_t{1}}, {"flag", std::int32_t{1}}});
  db.Execute("INSERT INTO T(id, flag) VALUES(2, 1)");
  db.Execute("INSERT INTO T(id) VALUES(3)");
  db.Execute("INSERT INTO T(id, flag) VALUES(4, NULL)");
  db.Execute("UPDATE T SET flag = TRUE WHERE id = 4");
  CdbRecordset check = db.OpenRecordset("SELECT id, flag FROM T ORDER BY id", dbOpenSnapshot);
  std::vector<std::string> stored;
  CdbRecordset raw =
      db.OpenRecordset("SELECT id, flag + 0 AS n FROM T ORDER BY id", dbOpenSnapshot);
  for (; !raw.GetEOF(); raw.MoveNext()) stored.push_back(std::to_string(raw.GetField("n").lVal()));
  EXPECT_EQ(stored, (std::vector<std::string>{"-1", "-1", "0", "-1"}));
  EXPECT_EQ(check.GetField("flag").vt(), VT_BOOL);
  rs.SetIndex("flag");
  EXPECT_EQ(Walk(rs, "id"), (std::vector<std::string>{"1", "2", "4", "3"}));
}

TEST_F(TableRecordsetTest, IgnoreNullsIndexLeavesOutRowsWithANullKey) {
  AddTable(db, "T", {{"id", dbLong}, {"vatzd", dbInteger}},
           {{"vatzd", {"vatzd"}, false, false, true}});
  CdbRecordset rs = db.OpenRecordset("T");
  AddRow(rs, {{"id", std::int32_t{1}}, {"vatzd", std::int16_t{3}}});
  AddRow(rs, {{"id", std::int32_t{2}}});
  AddRow(rs, {{"id", std::int32_t{3}}, {"vatzd", std::int16_t{1}}});
  rs.SetIndex("vatzd");
  EXPECT_EQ(Walk(rs, "id"), (std::vector<std::string>{"3", "1"}));
  EXPECT_TRUE(db.TableDefs["T"].Indexes["vatzd"].GetIgnoreNulls());
}

TEST_F(TableRecordsetTest, WithoutAnIndexRowsComeInTheOrderTheyWereAdded) {
  AddTable(db, "T", {{"k", dbText, 5}});
  CdbRecordset rs = db.OpenRecordset("T");
  for (const char* k : {"c", "a", "b"}) AddRow(rs, {{"k", k}});
  rs.MoveFirst();
  EXPECT_EQ(Walk(rs, "k"), (std::vector<std::string>{"c", "a", "b"}));
  EXPECT_EQ(rs.GetIndex(), "");
}

TEST_F(TableRecordsetTest, ReadOnlyRecordsetsAndDatabasesRefuseWrites) {
  AddTable(db, "T", {{"k", dbLong}});
  CdbRecordset ro = db.OpenRecordset("T", dbOpenTable, dbReadOnly);
  EXPECT_FALSE(ro.GetUpdatable());
  EXPECT_DAO_ERROR(err::kReadOnly, ro.AddNew());
  db.Close();
  CdbDatabase rodb = engine.OpenDatabase(Path("test.mdb"), false, true);
  EXPECT_FALSE(rodb.GetUpdatable());
  CdbRecordset rs = rodb.OpenRecordset("T");
  EXPECT_DAO_ERROR(err::kReadOnly, rs.AddNew());
  EXPECT_DAO_ERROR(err::kReadOnly, rodb.Execute("DELETE FROM T"));
  rodb.Close();
  EXPECT_DAO_ERROR(err::kObjectInvalid, rs.MoveFirst());
}

// FieldValue by ordinal reads the row served without asking the recordset:
// whatever leaves that row no longer the current one's values is met.
TEST_F(TableRecordsetTest, AValueByOrdinalIsTheCurrentRowsOnly) {
  AddTable(db, "T", {{"k", dbLong}, {"v", dbLong}}, {{"k", {"k"}, true}});
  {
    CdbRecordset rs = db.OpenRecordset("T");
    for (int k = 1; k <= 3; ++k) AddRow(rs, {{"k", std::int32_t{k}}, {"v", std::int32_t{k * 10}}});
  }
  const struct {
    const char* what;
    std::function<void(CdbDatabase&, CdbRecordset&)> change;
    int error;     // 0: the value below is read
    std::int32_t v;
  } cases[] = {
      {"row edited", [](CdbDatabase&, CdbRecordset& rs) { rs.Edit(); rs.SetField("v", std::int32_t{11}); }, 0, 11},
      {"row added", [](CdbDatabase&, CdbRecordset& rs) { rs.AddNew(); rs.SetField("v", std::int32_t{99}); }, 0, 99},
      {"written by SQL", [](CdbDatabase& d, CdbRecordset&) { d.Execute("UPDATE T SET v = 12 WHERE k = 1"); }, 0, 12},
      {"written by another recordset",
       [](CdbDatabase& d, CdbRecordset&) {
         CdbRecordset other = d.OpenRecordset("T");
         other.SetIndex("k");
         other.Edit();
         other.SetField("v", std::int32_t{13});
         other.Update();
       },
       0, 13},
      {"row deleted", [](CdbDatabase& d, CdbRecordset&) { d.Execute("DELETE FROM T WHERE k = 1"); }, err::kRecordDeleted, 0},
      {"recordset closed", [](CdbDatabase&, CdbRecordset& rs) { rs.Close(); }, err::kObjectInvalid, 0},
      {"recordset moved from", [](CdbDatabase&, CdbRecordset& rs) { CdbRecordset taken = std::move(rs); }, err::kObjectInvalid, 0},
      {"database closed", [](CdbDatabase& d, CdbRecordset&) { d.Close(); }, err::kObjectInvalid, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CdbDatabase d = engine.OpenDatabase(Path("test.mdb"));
    d.Execute("DELETE FROM T WHERE k = 1");
    d.Execute("INSERT INTO T(k, v) VALUES(1, 10)");
    CdbRecordset rs = d.OpenRecordset("T");
    rs.SetIndex("k");
    const int v = rs.FieldIndex("v");
    ASSERT_EQ(rs.FieldValue(v).lVal(), 10);
    c.change(d, rs);
    if (c.error)
      EXPECT_DAO_ERROR(c.error, rs.FieldValue(v));
    else
      EXPECT_EQ(rs.FieldValue(v).lVal(), c.v);
  }
}

}  // namespace
}  // namespace platform::dao::testing
