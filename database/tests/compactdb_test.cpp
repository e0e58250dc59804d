#include <gtest/gtest.h>
#include <sys/stat.h>

#include "base/msgbox/msgbox_answers.h"
#include "database/pool/compactdb.h"
#include "database/pool/copydbfolder.h"
#include "database/pool/legacyeeparms.h"
#include "database/tests/dbtest.h"
#include "platform/testing/foreignwrite.h"

namespace dao = platform::dao;

namespace {

const char* const kCompacted = "Baza danych została zdefragmentowana.";
const char* const kInUse =
    "Operacja nie może być wykonana, ponieważ baza danych jest aktualnie w użyciu.";

bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

class CompactDbTest : public DatabaseFolderTest {
 protected:
  void SetUp() override {
    MakeFile(GetFirmDatabasePath(7), 100 + kFirmDbVersion);
    DbRef ref;
    OpenFirmDatabase(ref, 7);
    dao::CdbDatabase& db = *ref.GetDatabase();
    db.Execute("INSERT INTO T(id) VALUES(1)");
    db.Execute("INSERT INTO T(id) SELECT id + 1 FROM T");
    ref.Release();
    CloseDatabasePool();
  }

  long Rows() {
    DbRef ref;
    OpenFirmDatabase(ref, 7);
    dao::CdbRecordset rs =
        ref.GetDatabase()->OpenRecordset("SELECT count(*) FROM T", dao::dbOpenSnapshot);
    return rs.GetField(0).lVal();
  }
};

TEST_F(CompactDbTest, AFileHeldByAWindowIsRefusedAndCompactedOnceReleased) {
  const std::string path = GetFirmDatabasePath(7);
  DbRef window;
  OpenFirmDatabase(window, 7);
  ScopedMsgBoxAnswers answers;
  CompactDb(path);
  EXPECT_EQ(answers.lastText(), kInUse);
  EXPECT_EQ(answers.asked().back().helpId, 65203);
  window.Release();  // the pool keeps the file open lazily; compacting closes it
  CompactDb(path);
  EXPECT_EQ(answers.lastText(), "Baza danych została zdefragmentowana.");
  EXPECT_EQ(answers.asked().back().type & MB_ICONMASK, MB_ICONINFORMATION);
  EXPECT_FALSE(Exists(dir.file("FRM0007.TMP")));
  EXPECT_EQ(Rows(), 2);
}

TEST_F(CompactDbTest, AFileOpenElsewhereIsInUseAndOtherFailuresShowTheirError) {
  const std::string path = GetFirmDatabasePath(7);
  ScopedMsgBoxAnswers answers;
  {
    dao::CdbDBEngine elsewhere;
    dao::CdbDatabase db = elsewhere.OpenDatabase(path);
    CompactDb(path);
    EXPECT_EQ(answers.lastText(), kInUse);
  }
  // The copy of a compaction killed midway is no obstacle to the next one.
  ASSERT_TRUE(kalder::testing::WriteFile(dir.file("FRM0007.TMP"), "left"));
  CompactDb(path);
  EXPECT_EQ(answers.lastText(), kCompacted);
  EXPECT_FALSE(Exists(dir.file("FRM0007.TMP")));
  CompactDb(GetFirmDatabasePath(55));
  EXPECT_EQ(answers.lastText().rfind("Błąd 3024 ", 0), 0u) << answers.lastText();
  EXPECT_EQ(Rows(), 2);
}

TEST_F(CompactDbTest, RepairAsksFirstAndRefusesAFileInUse) {
  const std::string path = GetFirmDatabasePath(7);
  {
    ScopedMsgBoxAnswers answers({IDNO});
    RepairDb(path);
    ASSERT_EQ(answers.asked().size(), 1u);  // nothing more after No
    EXPECT_EQ(answers.asked()[0].type,
              static_cast<unsigned>(MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON2));
  }
  {
    ScopedMsgBoxAnswers answers;  // the default button is No
    RepairDb(path);
    EXPECT_EQ(answers.asked().size(), 1u);
  }
  DbRef window;
  OpenFirmDatabase(window, 7);
  {
    ScopedMsgBoxAnswers answers({IDYES});
    RepairDb(path);
    EXPECT_EQ(answers.lastText(), kInUse);
  }
  window.Release();
  {
    ScopedMsgBoxAnswers answers({IDYES});
    RepairDb(path);
    EXPECT_EQ(answers.lastText(), "Baza danych została naprawiona.");
  }
  EXPECT_EQ(Rows(), 2);
}

// Values another program wrote that their fields cannot hold are no damage
// of the file's pages: the repair leaves them, and tells which they are.
TEST_F(CompactDbTest, RepairTellsTheDamagedValuesItCannotRestore) {
  const std::string path = GetFirmDatabasePath(7);
  struct Case {
    const char* damage;  // SQL run on the file by another program
    const char* message;
  } cases[] = {
      {"", "Baza danych została naprawiona."},
      {"UPDATE T SET id = '9abc' WHERE id = 2",
       "Baza danych została naprawiona, ale zawiera uszkodzone wartości (1), których naprawa nie "
       "odtworzy. Polecenia, które je odczytują, zatrzymają się z błędem, dopóki nie zostaną "
       "poprawione:\nUszkodzona wartość w tabeli T pole id rekord nr 2: \u201E9abc\u201D\n"
       "Popraw je albo odtwórz bazę danych z archiwum."},
      {"UPDATE T SET id = rowid + 4294967296",
       "Baza danych została naprawiona, ale zawiera uszkodzone wartości (2), których naprawa nie "
       "odtworzy. Polecenia, które je odczytują, zatrzymają się z błędem, dopóki nie zostaną "
       "poprawione:\nUszkodzona wartość w tabeli T pole id rekord nr 1: \u201E4294967297\u201D\n"
       "Uszkodzona wartość w tabeli T pole id rekord nr 2: \u201E4294967298\u201D\n"
       "Popraw je albo odtwórz bazę danych z archiwum."},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(kalder::testing::WriteAsAnotherProgram(path, c.damage), "");
    ScopedMsgBoxAnswers answers({IDYES});
    RepairDb(path);
    EXPECT_EQ(answers.lastText(), c.message) << c.damage;
    EXPECT_EQ(Rows(), 2);
  }
}

TEST_F(CompactDbTest, CopyFolderChecks) {
  ::mkdir(dir.file("empty").c_str(), 0700);
  ::mkdir(dir.file("one").c_str(), 0700);
  ASSERT_TRUE(kalder::testing::WriteFile(dir.file("one/file"), "x"));
  struct Case {
    std::string folder;
    const char* message;
  };
  const Case cases[] = {
      {"", "Trzeba wybrać folder"},
      {"c:\\", "Baza może znajdować się w podkatalogu, ale nie w korzeniu dysku C:"},
      {"C:\\", "Baza może znajdować się w podkatalogu, ale nie w korzeniu dysku C:"},
      {"/", "Baza może znajdować się w podkatalogu, ale nie w korzeniu dysku C:"},
      {dir.file("missing"), "Wybrany folder nie istnieje"},
      {dir.file("one"), "Wybrany folder jest niepusty.\nProszę wybrać inny - pusty."},
      {dir.file("empty"), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckCopyDbFolder(c.folder), c.message) << c.folder;
}

TEST(LegacyEeParmsTest, SettersOfTheFlagWord) {
  LegacyEeParmsRec rec;
  rec.data[10] = 0xAA;
  rec.data[15] = 0xBB;
  rec.SetDefaults();
  EXPECT_EQ(rec.FlagWord(), 0x7F02);
  EXPECT_EQ(rec.data[13], 1);
  EXPECT_EQ(rec.data[14], 1);
  EXPECT_EQ(rec.data[10], 0xAA);
  EXPECT_EQ(rec.data[15], 0xBB);
  for (const int at : {136, 178, 220, 262})
    EXPECT_STREQ(reinterpret_cast<const char*>(rec.data + at), "21");
  rec.data[11] = 0x31;
  rec.data[12] = 0x80;
  rec.SetProg(2);
  EXPECT_EQ(rec.FlagWord(), 0x8021);
  EXPECT_EQ(rec.SetFlag(0x8000, false), 0x0021);
  EXPECT_EQ(rec.SetFlag(0x0300, true), 0x0321);
}

}  // namespace
