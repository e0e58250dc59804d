#include <gtest/gtest.h>

#include "base/msgbox/msgbox.h"
#include "database/tests/dbtest.h"
#include "platform/testing/childprocess.h"

namespace dao = platform::dao;

namespace {

class DbPoolTest : public DatabaseFolderTest {
 protected:
  void SetUp() override {
    MakeFile(GetFirmDatabasePath(7), 100 + kFirmDbVersion);
    MakeFile(GetFirmDatabasePath(8), 100 + kFirmDbVersion);
    MakeFile(GetOwnerDatabasePath(3), 100 + kOwnerDbVersion);
  }
};

TEST_F(DbPoolTest, HandlesOfOneFirmShareOneOpenDatabase) {
  const std::string path = GetFirmDatabasePath(7);
  DbRef a, b;
  OpenFirmDatabase(a, 7);
  OpenFirmDatabase(b, 7);
  EXPECT_EQ(a.GetDatabase()->State(), b.GetDatabase()->State());
  EXPECT_EQ(PooledUseCount(path), 2);
  a.Release();
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_EQ(a.GetDatabase(), nullptr);
  a.Release();  // an empty handle changes nothing
  EXPECT_EQ(PooledUseCount(path), 1);
  b.GetDatabase()->Execute("INSERT INTO T(id) VALUES(1)");
  {
    DbRef scoped;
    OpenFirmDatabase(scoped, 7);
    EXPECT_EQ(PooledUseCount(path), 2);
  }
  EXPECT_EQ(PooledUseCount(path), 1);
  DbRef moved(std::move(b));
  EXPECT_TRUE(b.IsEmpty());
  EXPECT_EQ(PooledUseCount(path), 1);
}

// A read a command keeps is let go before a message box waits for the user:
// another workstation's write then goes through while the box is shown.
TEST_F(DbPoolTest, AMessageBoxLetsGoOfTheReadsThisThreadKeeps) {
  const std::string path = GetFirmDatabasePath(7);
  int id = 0;
  const auto otherProcessWrites = [&] {
    ++id;
    return kalder::testing::ChildProcess::Start([&](int) {
             try {
               dao::CdbDBEngine e;
               e.SetBusyTimeout(0);
               dao::CdbDatabase d = e.OpenDatabase(path);
               d.Execute("INSERT INTO T(id) VALUES(?)", 0, {dao::Variant(id)});
               return 0;
             } catch (const dao::CdbException& e) {
               return e.Number() == dao::err::kLockedOnSave ? 1 : 2;
             }
           })
        .Wait();
  };
  DbRef ref;
  OpenFirmDatabase(ref, 7);
  dao::CdbReadHold hold(*ref.GetDatabase());
  EXPECT_EQ(otherProcessWrites(), 1);
  int whileShown = -1;
  const MsgBoxHandler previous = SetMsgBoxHandler([&](const MsgBoxRequest&) {
    whileShown = otherProcessWrites();
    return IDOK;
  });
  MsgBox("Komunikat");
  SetMsgBoxHandler(previous);
  EXPECT_EQ(whileShown, 0);
}

TEST_F(DbPoolTest, AnUnusedFileStaysOpenUntilAnotherFileIsOpened) {
  const std::string firm7 = GetFirmDatabasePath(7);
  DbRef held;
  OpenOwnerDatabase(held, 3);
  {
    DbRef ref;
    OpenFirmDatabase(ref, 7);
    // Changing the mark now shows that reusing the open file checks nothing.
    SetDbTag(*ref.GetDatabase(), true, 56);
  }
  EXPECT_EQ(PooledUseCount(firm7), 0);
  DbRef again;
  OpenFirmDatabase(again, 7);
  EXPECT_EQ(PooledUseCount(firm7), 1);
  again.Release();
  DbRef other;
  OpenFirmDatabase(other, 8);  // closes firm 7's unused file, keeps the owner's
  EXPECT_EQ(PooledUseCount(firm7), -1);
  EXPECT_EQ(PooledUseCount(GetOwnerDatabasePath(3)), 1);
  // Now opened anew, firm 7's mark (56) is refused.
  DbRef refused;
  try {
    OpenFirmDatabase(refused, 7);
    ADD_FAILURE() << "opened";
  } catch (const dao::CdbException& e) {
    EXPECT_EQ(e.Code(), kWrongFirmDbVersion);
  }
  EXPECT_TRUE(refused.IsEmpty());
  EXPECT_EQ(PooledUseCount(firm7), -1);
}

TEST_F(DbPoolTest, WrongVersionsAndMissingFilesAreRefused) {
  MakeFile(GetFirmDatabasePath(9), 0);     // no mark
  MakeFile(GetOwnerDatabasePath(4), 100 + kFirmDbVersion);  // a firm's mark in an owner file
  MakeFile(GetFirmDatabasePath(10), 100 + kOwnerDbVersion);  // an owner's mark in a firm file
  struct Case {
    const char* what;
    bool firm;
    int id;
    dao::HRESULT code;
    // The error's own text, as every message that gives it shows it.
    const char* text;
  };
  const Case cases[] = {
      {"firm without a mark", true, 9, kWrongFirmDbVersion,
       "Błąd 3700: Wersja bazy danych firmy jest niezgodna z wersją całej bazy."},
      {"owner with a firm's mark", false, 4, kWrongOwnerDbVersion,
       "Błąd 3701: Wersja bazy danych właściciela jest niezgodna z wersją całej bazy."},
      {"firm with an owner's mark", true, 10, kWrongFirmDbVersion,
       "Błąd 3700: Wersja bazy danych firmy jest niezgodna z wersją całej bazy."},
      {"missing file", true, 99, dao::DaoErrorCode(dao::err::kFileNotFound), "Błąd 3024: Nie można odnaleźć pliku"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DbRef ref;
    try {
      if (c.firm)
        OpenFirmDatabase(ref, c.id);
      else
        OpenOwnerDatabase(ref, c.id);
      ADD_FAILURE() << "opened";
    } catch (const dao::CdbException& e) {
      EXPECT_EQ(e.Code(), c.code);
      EXPECT_EQ(std::string(e.what()).rfind(c.text, 0), 0u) << e.what();
    }
    EXPECT_TRUE(ref.IsEmpty());
    EXPECT_EQ(PooledUseCount(c.firm ? GetFirmDatabasePath(c.id) : GetOwnerDatabasePath(c.id)), -1);
  }
}

TEST_F(DbPoolTest, InUseTestClosesAnUnusedCopyAndClosingThePoolClosesAll) {
  const std::string firm7 = GetFirmDatabasePath(7);
  DbRef ref;
  OpenFirmDatabase(ref, 7);
  EXPECT_TRUE(IsPooledDatabaseInUse(firm7));
  ref.Release();
  EXPECT_FALSE(IsPooledDatabaseInUse(firm7));
  EXPECT_EQ(PooledUseCount(firm7), -1);
  EXPECT_FALSE(IsPooledDatabaseInUse(GetFirmDatabasePath(8)));
  // The file is free: an exclusive open elsewhere succeeds.
  dao::CdbDBEngine other;
  other.OpenDatabase(firm7, true).Close();

  DbRef kept;
  OpenFirmDatabase(kept, 8);
  dao::CdbDatabase* db = kept.GetDatabase();
  CloseDatabasePool();
  EXPECT_FALSE(db->IsOpen());
  EXPECT_EQ(PooledUseCount(GetFirmDatabasePath(8)), -1);
  kept.Release();  // a handle let go after the pool closed is harmless
}

TEST_F(DbPoolTest, TheMainDatabaseLivesOutsideThePool) {
  EXPECT_EQ(GetMainDatabase(), nullptr);
  MakeFile(dir.file("MAIN.MDB"), 0);
  SetMainDatabase(GetDbEngine().OpenDatabase(dir.file("MAIN.MDB")));
  ASSERT_NE(GetMainDatabase(), nullptr);
  CloseDatabasePool();
  EXPECT_TRUE(GetMainDatabase()->IsOpen());
  CloseMainDatabase();
  EXPECT_EQ(GetMainDatabase(), nullptr);
}

}  // namespace
