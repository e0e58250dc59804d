#include <gtest/gtest.h>

#include <cstring>

#include "base/msgbox/msgbox_answers.h"
#include "database/tests/dbtest.h"

namespace dao = platform::dao;

namespace {

TEST(DbHelpersTest, ErrorTexts) {
  struct Case {
    dao::HRESULT code;
    std::string description;
    std::string text;
  };
  const std::string wrong =
      "Wersja bazy danych %s jest niezgodna z wersją całej bazy. Do czasu usunięcia tej "
      "rozbieżności operacja "
      "nie może być wykonana. Odtwórz właściwą wersję bazy danych %s lub skontaktuj się z "
      "hotline'm.";
  auto fill = [&](const std::string& whose) {
    std::string t = wrong;
    for (auto at = t.find("%s"); at != std::string::npos; at = t.find("%s"))
      t.replace(at, 2, whose);
    return t;
  };
  const Case cases[] = {
      {static_cast<dao::HRESULT>(0x800A0C72u), "x",
       "Nie można zapisać danych, gdyż są używane na innym stanowisku.\nMożesz poczekać aż zostaną "
       "zwolnione i "
       "spróbować ponownie."},
      {kWrongFirmDbVersion, "", fill("firmy")},
      {kWrongOwnerDbVersion, "", fill("właściciela")},
      {dao::DaoErrorCode(3024), "Nie można odnaleźć pliku 'a'.",
       "Błąd 3024 związany z bazą danych:\nNie można odnaleźć pliku 'a'."},
      {dao::DaoErrorCode(3022), "dup", "Błąd 3022 związany z bazą danych:\ndup"},
      {dao::DaoErrorCode(3197), "x",
       "Nie zapisano zmian, bo w międzyczasie te same dane zmieniono na innym stanowisku.\n"
       "Możesz zapisać je ponownie."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatDbErrorText(dao::CdbException(c.code, c.description)), c.text);

  ScopedMsgBoxAnswers answers;
  ShowDaoError(dao::CdbException(dao::DaoErrorCode(3024), "brak"));
  ASSERT_EQ(answers.asked().size(), 1u);
  EXPECT_EQ(answers.lastText(), "Błąd 3024 związany z bazą danych:\nbrak");
  EXPECT_EQ(answers.asked()[0].type & MB_TYPEMASK, MB_OK);
  EXPECT_EQ(answers.asked()[0].helpId, 0);
}

class SchemaHelpersTest : public DatabaseFolderTest {};

TEST_F(SchemaHelpersTest, NamesAreComparedExactly) {
  MakeFile(dir.file("a.mdb"), 0);
  dao::CdbDBEngine engine;
  dao::CdbDatabase db = engine.OpenDatabase(dir.file("a.mdb"));
  EXPECT_FALSE(RelationExists(db, "doc_pay"));  // no relations at all
  dao::CdbTableDef firma = db.CreateTableDef("Firma");
  firma.Fields.Append(firma.CreateField("ID", dao::dbLong));
  dao::CdbIndex ix = firma.CreateIndex("PrimaryKey");
  ix.SetPrimary(true);
  ix.Fields.Append(ix.CreateField("ID"));
  firma.Indexes.Append(ix);
  db.TableDefs.Append(firma);
  dao::CdbTableDef t = db.TableDefs["T"];
  dao::CdbRelation rel = db.CreateRelation("doc_pay", "Firma", "T", dao::dbRelationDeleteCascade);
  dao::CdbField f = rel.CreateField("ID");
  f.SetForeignName("id");
  rel.Fields.Append(f);
  db.Relations.Append(rel);

  EXPECT_TRUE(TableExists(db, "Firma"));
  EXPECT_FALSE(TableExists(db, "FIRMA"));
  EXPECT_TRUE(TableExists(db, "MSysColumns"));  // system tables count like the others
  EXPECT_TRUE(RelationExists(db, "doc_pay"));
  EXPECT_FALSE(RelationExists(db, "DOC_PAY"));
  EXPECT_TRUE(FieldExists(firma, "ID"));
  EXPECT_FALSE(FieldExists(firma, "id"));
  EXPECT_TRUE(IndexExists(firma, "PrimaryKey"));
  EXPECT_FALSE(IndexExists(firma, "primarykey"));
  EXPECT_FALSE(IndexExists(t, "PrimaryKey"));
}

TEST_F(SchemaHelpersTest, VersionMark) {
  MakeFile(dir.file("a.mdb"), 0);
  dao::CdbDBEngine engine;
  dao::CdbDatabase db = engine.OpenDatabase(dir.file("a.mdb"));
  EXPECT_EQ(GetDbTag(db), 0);
  SetDbTag(db, false, 40);
  EXPECT_EQ(GetDbTag(db), 40);
  EXPECT_THROW(SetDbTag(db, false, 41), dao::CdbException);
  SetDbTag(db, true, 64);
  db.Close();
  db = engine.OpenDatabase(dir.file("a.mdb"));
  EXPECT_EQ(GetDbTag(db), 64);
  EXPECT_EQ(db.Properties["TAG"].GetValue(), dao::Variant(std::int16_t{164}));
  EXPECT_EQ(db.Properties["TAG"].GetType(), dao::dbInteger);
}

TEST_F(SchemaHelpersTest, PathsInTheDatabaseFolder) {
  SetDatabaseFolder("/srv/Dane");
  EXPECT_EQ(GetFirmDatabasePath(7), "/srv/Dane/FRM0007.MDB");
  EXPECT_EQ(GetFirmFolder(7), "/srv/Dane/BUSINESS/7");
  EXPECT_EQ(GetOwnerDatabasePath(12345), "/srv/Dane/WSL12345.MDB");
  EXPECT_EQ(GetOwnerFolder(12345), "/srv/Dane/PERSON/12345");
}

TEST(DbHelpersTest, BinaryValues) {
  dao::Variant v = dao::Variant(std::int32_t{5});
  EXPECT_TRUE(MakeBinaryVariant(v, nullptr, 0));
  EXPECT_TRUE(v.IsNull());
  EXPECT_TRUE(MakeBinaryVariant(v, "\x01\x02\x03", 3));
  EXPECT_EQ(v, dao::Variant::Binary("\x01\x02\x03", 3));
  EXPECT_FALSE(MakeBinaryVariant(v, "x", -1));
  EXPECT_EQ(v.bytes().size(), 3u);
  unsigned char buffer[4] = {9, 9, 9, 9};
  EXPECT_FALSE(ReadBinaryVariant(v, buffer, 4));
  EXPECT_EQ(buffer[0], 9);
  EXPECT_TRUE(ReadBinaryVariant(v, buffer, 3));
  EXPECT_EQ(std::memcmp(buffer, "\x01\x02\x03\x09", 4), 0);
  EXPECT_FALSE(ReadBinaryVariant(dao::Variant("abc"), buffer, 3));
}

}  // namespace
