#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <tuple>

#include <sqlite3.h>

#include "platform/dao/tests/daotest.h"
#include "platform/dao/tests/lockfault.h"
#include "platform/testing/childprocess.h"
#include "platform/win/collate.h"
#include "platform/win/staging.h"

namespace platform::dao::testing {
namespace {

long CountRows(CdbDatabase& d, const std::string& table) {
  CdbRecordset rs = d.OpenRecordset("SELECT count(*) FROM " + table, dbOpenSnapshot);
  return rs.GetField(0).lVal();
}

// Runs body in a child process; a database error ends it with 100 + the
// error number modulo 100.
kalder::testing::ChildProcess StartChild(const std::function<int(int toParent)>& body) {
  return kalder::testing::ChildProcess::Start([body](int toParent) {
    try {
      return body(toParent);
    } catch (const CdbException& e) {
      return 100 + e.Number() % 100;
    }
  });
}

using kalder::testing::SignalParent;

class TransactionTest : public DaoTest {
 protected:
  void SetUp() override {
    AddTable(db, "T", {{"id", dbLong}, {"text", dbText, 100}}, {{"PrimaryKey", {"id"}, true}});
    second = engine.CreateDatabase(Path("second.mdb"));
    AddTable(second, "U", {{"id", dbLong}});
  }

  CdbDatabase second;
};

TEST_F(TransactionTest, RollbackUndoesEveryFileWrittenInTheTransaction) {
  CdbRecordset rs = db.OpenRecordset("T");
  engine.BeginTrans();
  AddRow(rs, {{"id", std::int32_t{1}}});
  second.Execute("INSERT INTO U(id) VALUES(1)");
  second.TableDefs["U"].Fields.Append(second.TableDefs["U"].CreateField("added", dbLong));
  EXPECT_EQ(CountRows(db, "T"), 1);  // a transaction sees its own writes
  engine.Rollback();
  EXPECT_EQ(CountRows(db, "T"), 0);
  EXPECT_EQ(CountRows(second, "U"), 0);
  second.TableDefs.Refresh();
  EXPECT_EQ(second.TableDefs["U"].Fields.GetCount(), 1);
  rs.MoveFirst();
  EXPECT_TRUE(rs.GetEOF());

  engine.BeginTrans();
  AddRow(rs, {{"id", std::int32_t{2}}});
  second.Execute("INSERT INTO U(id) VALUES(2)");
  engine.CommitTrans();
  EXPECT_EQ(CountRows(db, "T"), 1);
  EXPECT_EQ(CountRows(second, "U"), 1);
}

// Without a refresh: every kind of schema change and the version property come
// back as they were, at the outermost level and at a nested one.
TEST_F(TransactionTest, CatalogFollowsARolledBackSchemaChange) {
  AddTable(second, "P", {{"ID", dbLong}, {"old", dbText, 10}}, {{"PrimaryKey", {"ID"}, true}});
  second.Properties.Append(second.CreateProperty("TAG", dbInteger, Variant(std::int16_t{151})));
  CdbWorkspace ws = engine.DefaultWorkspace();
  for (int level : {1, 2}) {
    SCOPED_TRACE(level);
    for (int l = 0; l < level; ++l) ws.BeginTrans();
    CdbTableDef u = second.TableDefs["U"];
    u.Fields.Append(u.CreateField("added", dbLong));
    second.TableDefs["P"].Fields["old"].SetName("renamed");
    second.TableDefs["P"].Fields.Delete("renamed");
    AddTable(second, "New", {{"id", dbLong}});
    CdbRelation rel = second.CreateRelation("PU", "P", "U", dbRelationUpdateCascade);
    CdbField rf = rel.CreateField("ID");
    rf.SetForeignName("id");
    rel.Fields.Append(rf);
    second.Relations.Append(rel);
    second.Properties["TAG"].SetValue(Variant(std::int16_t{158}));
    second.TableDefs.Delete("New");
    AddTable(second, "New2", {{"id", dbLong}});
    ws.Rollback();
    EXPECT_EQ(ws.GetTransactionLevel(), level - 1);

    EXPECT_EQ(second.TableDefs["U"].Fields.GetCount(), 1);
    EXPECT_EQ(second.TableDefs["P"].Fields["old"].GetSize(), 10);
    EXPECT_DAO_ERROR(3265, second.TableDefs["New2"]);
    EXPECT_EQ(second.Relations.GetCount(), 0);
    EXPECT_EQ(second.Properties["TAG"].GetValue().iVal(), 151);
    // The catalog read again is the one further changes build on.
    second.TableDefs["P"].Fields.Append(second.TableDefs["P"].CreateField("later", dbLong));
    second.TableDefs["P"].Fields.Delete("later");
    if (level == 2) ws.Rollback();
  }
}

TEST_F(TransactionTest, NestedTransactionsRollBackOnlyTheirOwnPart) {
  CdbWorkspace ws = engine.DefaultWorkspace();
  ws.BeginTrans();
  db.Execute("INSERT INTO T(id) VALUES(1)");
  ws.BeginTrans();
  EXPECT_EQ(ws.GetTransactionLevel(), 2);
  db.Execute("INSERT INTO T(id) VALUES(2)");
  second.Execute("INSERT INTO U(id) VALUES(2)");  // joins at the inner level
  ws.Rollback();
  ws.BeginTrans();
  second.Execute("INSERT INTO U(id) VALUES(3)");
  ws.CommitTrans();
  ws.CommitTrans();
  EXPECT_EQ(ws.GetTransactionLevel(), 0);
  EXPECT_EQ(CountRows(db, "T"), 1);
  EXPECT_EQ(CountRows(second, "U"), 1);
  EXPECT_DAO_ERROR(err::kNoTransaction, ws.CommitTrans());
  EXPECT_DAO_ERROR(err::kNoTransaction, ws.Rollback());
  for (int i = 0; i < 5; ++i) ws.BeginTrans();
  EXPECT_DAO_ERROR(err::kTooManyTransactions, ws.BeginTrans());
  for (int i = 0; i < 5; ++i) ws.Rollback();
}

TEST_F(TransactionTest, AFileClosedInsideATransactionKeepsItsPartUntilTheEnd) {
  for (const bool commit : {false, true}) {
    engine.BeginTrans();
    second.Execute("INSERT INTO U(id) VALUES(7)");
    second.Close();
    EXPECT_DAO_ERROR(err::kObjectInvalid, second.Execute("INSERT INTO U(id) VALUES(8)"));
    if (commit)
      engine.CommitTrans();
    else
      engine.Rollback();
    second = engine.OpenDatabase(Path("second.mdb"));
    EXPECT_EQ(CountRows(second, "U"), commit ? 1 : 0);
  }
}

// A lock file that cannot be used (a folder or a link put in its place while
// the file was open) cannot tell whether the database is in use: every
// open, exclusive or not, and a compaction are refused naming it, never run
// unlocked beside the writer that still holds the lock it replaced.
TEST_F(TransactionTest, AnOpenWhoseLockFileCannotBeUsedIsRefusedNamingIt) {
  const std::string lock = dir.file(".test.mdb.ldb");
  const std::string outside = dir.file("other.txt");
  ASSERT_TRUE(kalder::testing::WriteFile(outside, "x"));
  for (const bool folder : {true, false}) {
    SCOPED_TRACE(folder ? "a folder" : "a link");
    ASSERT_EQ(::rename(lock.c_str(), dir.file(".held-by-the-writer").c_str()), 0);
    ASSERT_EQ(folder ? ::mkdir(lock.c_str(), 0700) : ::symlink(outside.c_str(), lock.c_str()), 0);
    CdbDBEngine other;
    for (const bool exclusive : {false, true}) {
      try {
        other.OpenDatabase(Path("test.mdb"), exclusive);
        ADD_FAILURE() << "opened beside the writer";
      } catch (const CdbException& e) {
        EXPECT_EQ(e.Number(), err::kCannotLock);
        EXPECT_NE(e.Description().find("Plik " + lock +
                                       (folder ? " jest katalogiem" : " jest dowiązaniem")),
                  std::string::npos)
            << e.Description();
        EXPECT_NE(e.Description().find("Nie można więc sprawdzić, czy baza danych jest używana"),
                  std::string::npos)
            << e.Description();
      }
    }
    EXPECT_DAO_ERROR(err::kCannotLock,
                     other.CompactDatabase(Path("test.mdb"), Path("compact.mdb")));
    EXPECT_EQ(kalder::testing::ReadFile(outside), "x");
    std::filesystem::remove(lock);
    ASSERT_EQ(::rename(dir.file(".held-by-the-writer").c_str(), lock.c_str()), 0);
  }
}

TEST_F(TransactionTest, ExclusiveOpenIsRefusedWhileAnotherOpenExists) {
  CdbDBEngine other;
  EXPECT_DAO_ERROR(err::kFileInUse, other.OpenDatabase(Path("test.mdb"), true));
  db.Close();
  CdbDatabase exclusive = other.OpenDatabase(Path("test.mdb"), true);
  EXPECT_DAO_ERROR(err::kFileInUse, engine.OpenDatabase(Path("test.mdb")));
  // Another process meets the same refusal.
  kalder::testing::ChildProcess child = StartChild([&](int) {
    CdbDBEngine e;
    e.OpenDatabase(Path("test.mdb"));
    return 0;
  });
  EXPECT_EQ(child.Wait(), 100 + err::kFileInUse % 100);
  exclusive.Close();
  db = engine.OpenDatabase(Path("test.mdb"));
  EXPECT_DAO_ERROR(err::kFileNotFound, engine.OpenDatabase(Path("missing.mdb")));
  EXPECT_DAO_ERROR(err::kInvalidPath, engine.OpenDatabase(Path("nofolder/x.mdb")));
  ASSERT_TRUE(kalder::testing::WriteFile(Path("text.mdb"), std::string(4096, 'x')));
  EXPECT_DAO_ERROR(err::kUnrecognizedFormat, engine.OpenDatabase(Path("text.mdb")));
}

// A database in a folder of another account (another group's shared
// folder): the path is refused as the designed 3044, saying that this
// account may not read the folder and naming it.
TEST_F(TransactionTest, AFolderTheAccountMayNotEnterIsNamed) {
  if (::geteuid() != 0) GTEST_SKIP() << "another account needs root";
  ASSERT_EQ(::mkdir(Path("biuro").c_str(), 0700), 0);
  ASSERT_EQ(::mkdir(Path("biuro/Dane").c_str(), 0700), 0);
  ASSERT_TRUE(kalder::testing::WriteFile(Path("biuro/Dane/MAIN.MDB"), "books"));
  ASSERT_EQ(::chmod(Path("").c_str(), 0755), 0);
  kalder::testing::ChildProcess outsider = StartChild([&](int toParent) {
    if (!kalder::testing::DropRootPrivileges()) return 2;
    CdbDBEngine e;
    try {
      e.OpenDatabase(Path("biuro/Dane/MAIN.MDB"));
    } catch (const CdbException& error) {
      const std::string text = error.what();
      if (::write(toParent, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return 3;
      return 0;
    }
    return 1;
  });
  const std::string told = outsider.ReadAll();
  EXPECT_EQ(outsider.Wait(), 0);
  EXPECT_EQ(told, "Błąd 3044: '" + Path("biuro/Dane/MAIN.MDB") +
                      "' nie jest prawidłową ścieżką. Konto, na którym działa program, nie ma prawa odczytu "
                      "katalogu " + Path("biuro") + ".");
}

TEST_F(TransactionTest, AnotherProcessGets3186WhileAWriteTransactionHoldsTheFile) {
  engine.BeginTrans();
  db.Execute("INSERT INTO T(id, text) VALUES(1, 'held')");
  kalder::testing::ChildProcess child = StartChild([&](int toParent) {
    CdbDBEngine e;
    e.SetBusyTimeout(300);
    CdbDatabase d = e.OpenDatabase(Path("test.mdb"));
    if (CountRows(d, "T") != 0) return 2;  // reading goes on; the write is not visible
    const auto start = std::chrono::steady_clock::now();
    int failures = 0;
    try {
      d.Execute("INSERT INTO T(id) VALUES(2)");
    } catch (const CdbException& ex) {
      failures += ex.Number() == err::kLockedOnSave;
    }
    CdbRecordset rs = d.OpenRecordset("T");
    rs.AddNew();
    rs.SetField("id", std::int32_t{3});
    try {
      rs.Update();
    } catch (const CdbException& ex) {
      failures += ex.Number() == err::kLockedOnSave;
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    SignalParent(toParent);
    if (failures != 2) return 3;
    if (waited < std::chrono::milliseconds(500)) return 4;  // each write waited for the timeout
    return 0;
  });
  EXPECT_TRUE(child.AwaitSignal());
  EXPECT_EQ(child.Wait(), 0);
  engine.CommitTrans();
  // Once the lock is gone the other process writes.
  kalder::testing::ChildProcess after = StartChild([&](int) {
    CdbDBEngine e;
    CdbDatabase d = e.OpenDatabase(Path("test.mdb"));
    d.Execute("INSERT INTO T(id) VALUES(2)");
    return 0;
  });
  EXPECT_EQ(after.Wait(), 0);
  EXPECT_EQ(CountRows(db, "T"), 2);
}

// A kept read holds the file's shared lock across statements, so another
// process's commit waits for it; it is let go before any write of this
// thread (through its own connection or another: a writer of this thread
// would otherwise wait for the lock this thread holds) and by
// ReleaseReadHolds; inside a transaction it holds nothing.
TEST_F(TransactionTest, AReadHoldIsLetGoBeforeAnyWriteOfThisThreadAndOnRelease) {
  db.Execute("INSERT INTO T(id) VALUES(1)");
  std::int32_t next = 10;
  // Another process's insert with no busy wait: 0 when it was stored.
  const auto otherProcessWrites = [&] {
    const std::int32_t id = next++;
    kalder::testing::ChildProcess child = StartChild([&](int) {
      CdbDBEngine e;
      e.SetBusyTimeout(0);
      CdbDatabase d = e.OpenDatabase(Path("test.mdb"));
      d.Execute("INSERT INTO T(id) VALUES(?)", 0, {Variant(id)});
      return 0;
    });
    return child.Wait();
  };
  CdbDBEngine e;
  e.SetBusyTimeout(0);
  CdbDatabase writer = e.OpenDatabase(Path("test.mdb"));
  {
    CdbReadHold hold(db);
    EXPECT_EQ(CountRows(db, "T"), 1);
    EXPECT_EQ(otherProcessWrites(), 100 + err::kLockedOnSave % 100);
    ReleaseReadHolds();
    EXPECT_EQ(otherProcessWrites(), 0);
    EXPECT_EQ(CountRows(db, "T"), 2);
  }
  const std::pair<const char*, std::function<void()>> writes[] = {
      {"through the held connection", [&] { db.Execute("INSERT INTO T(id) VALUES(2)"); }},
      {"through another connection", [&] { writer.Execute("INSERT INTO T(id) VALUES(3)"); }},
      {"by a recordset of another connection", [&] {
         CdbRecordset rs = writer.OpenRecordset("T");
         AddRow(rs, {{"id", std::int32_t{4}}});
       }},
  };
  for (const auto& [name, write] : writes) {
    SCOPED_TRACE(name);
    CdbReadHold hold(db);
    EXPECT_GE(CountRows(db, "T"), 2);
    EXPECT_NO_THROW(write());
    // Let go for good: the hold does not come back by itself.
    EXPECT_EQ(otherProcessWrites(), 0);
  }
  EXPECT_EQ(CountRows(db, "T"), 8);
  // Inside a transaction the transaction's own lock serves.
  engine.BeginTrans();
  {
    CdbReadHold hold(db);
    db.Execute("INSERT INTO T(id) VALUES(5)");
  }
  engine.CommitTrans();
  EXPECT_EQ(otherProcessWrites(), 0);
  EXPECT_EQ(CountRows(db, "T"), 10);
}

// Inside a transaction a write that fails leaves nothing of itself, its
// triggers' work and the rows it reached included, and the transaction goes on.
TEST_F(TransactionTest, AFailedWriteInsideATransactionUndoesItselfWhole) {
  AddTable(db, "P", {{"id", dbLong, 0, dbAutoIncrField}, {"ok", dbBoolean}},
           {{"PrimaryKey", {"id"}, true}});
  AddTable(db, "C", {{"id", dbLong}, {"pid", dbLong}}, {{"PrimaryKey", {"id"}, true}});
  AddTable(db, "G", {{"cid", dbLong}});
  auto relate = [&](const char* name, const char* table, const char* foreign, const char* key,
                    const char* foreignKey, long attributes) {
    CdbRelation rel = db.CreateRelation(name, table, foreign, attributes);
    CdbField f = rel.CreateField(key);
    f.SetForeignName(foreignKey);
    rel.Fields.Append(f);
    db.Relations.Append(rel);
  };
  relate("pc", "P", "C", "id", "pid", dbRelationDeleteCascade);
  relate("cg", "C", "G", "id", "cid", 0);
  auto rows = [&](const char* sql) {
    std::string out;
    CdbRecordset rs = db.OpenRecordset(sql, dbOpenSnapshot);
    for (; !rs.GetEOF(); rs.MoveNext()) {
      for (int i = 0; i < rs.Fields.GetCount(); ++i) {
        std::string text;
        rs.GetField(i).ToText(text);
        out += (i ? ":" : "") + text;
      }
      out += " ";
    }
    return out;
  };
  engine.BeginTrans();
  CdbRecordset p = db.OpenRecordset("P");
  AddRow(p, {{"ok", Variant(true)}});
  AddRow(p, {{"ok", Variant(false)}});
  db.Execute("INSERT INTO C(id, pid) VALUES(1, 1), (2, 1), (3, 2)");
  db.Execute("INSERT INTO G(cid) VALUES(3)");
  const std::string before = rows("SELECT id, pid FROM C ORDER BY id");
  // A statement over several rows failing at a later one.
  EXPECT_DAO_ERROR(err::kDuplicateKey, db.Execute("UPDATE C SET id = 7", dbFailOnError));
  // A cascade failing below its first step, through a recordset and through SQL.
  CdbRecordset second = db.OpenRecordset("P");
  second.MoveLast();
  EXPECT_DAO_ERROR(err::kRelatedRecords, second.Delete());
  EXPECT_DAO_ERROR(err::kRelatedRecords, db.Execute("DELETE FROM P WHERE id = 2", dbFailOnError));
  // An insert refused for want of its parent.
  CdbRecordset c = db.OpenRecordset("C");
  c.AddNew();
  c.SetField("id", Variant(std::int32_t{9}));
  c.SetField("pid", Variant(std::int32_t{5}));
  EXPECT_DAO_ERROR(err::kRelatedRecordRequired, c.Update());
  EXPECT_EQ(rows("SELECT id, pid FROM C ORDER BY id"), before);
  AddRow(p, {{"ok", Variant(true)}});
  engine.CommitTrans();
  EXPECT_EQ(rows("SELECT id, ok FROM P ORDER BY id"), "1:True 2:False 3:True ");
  EXPECT_EQ(rows("SELECT id, pid FROM C ORDER BY id"), before);
  EXPECT_EQ(rows("SELECT cid FROM G"), "3 ");
}

// A file in a folder built aside commits without syncing; the same file
// opened elsewhere, or once the folder is done, syncs every commit.
TEST_F(TransactionTest, FilesOfAnUnsyncedFolderCommitWithoutSyncing) {
  auto synchronous = [](CdbDatabase& d) {
    CdbRecordset rs = d.OpenRecordset("PRAGMA synchronous", dbOpenSnapshot);
    std::int64_t mode = -1;
    EXPECT_TRUE(rs.FieldValue(0).ToInt64(mode));
    return mode;
  };
  EXPECT_EQ(synchronous(db), 2);
  db.Close();
  {
    const win::UnsyncedFolderScope scope(dir.path());
    CdbDatabase staged = engine.OpenDatabase(Path("test.mdb"));
    EXPECT_EQ(synchronous(staged), 0);
    staged.Close();
  }
  db = engine.OpenDatabase(Path("test.mdb"));
  EXPECT_EQ(synchronous(db), 2);
}

TEST_F(TransactionTest, MappedReadsSeeWhatAnotherProcessWrote) {
  CdbRecordset mapped = db.OpenRecordset("PRAGMA mmap_size", dbOpenSnapshot);
  std::int64_t size = 0;
  ASSERT_TRUE(mapped.FieldValue(0).ToInt64(size));
  EXPECT_GT(size, 0);
  // The table grows by many pages in another process, loses them again, and
  // the file is compacted to a fraction: the reader's mapping follows it.
  db.Execute("INSERT INTO T(id, text) VALUES(1, 'first')");
  CdbRecordset rs = db.OpenRecordset("T");
  EXPECT_EQ(rs.GetField("text").bstrVal(), "first");
  for (const char* sql : {"WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE "
                          "i < 20000) INSERT INTO T(id, text) SELECT i, printf('%090d', i) FROM n",
                          "DELETE FROM T WHERE id > 1", "VACUUM"}) {
    kalder::testing::ChildProcess child = StartChild([&](int) {
      if (std::string(sql) == "VACUUM") {
        // Compacting in place, as other tools may do, truncates the file.
        sqlite3* raw = nullptr;
        if (sqlite3_open(Path("test.mdb").c_str(), &raw) != SQLITE_OK) return 5;
        sqlite3_create_collation(raw, "POLISH", SQLITE_UTF8, nullptr,
                                 [](void*, int la, const void* a, int lb, const void* b) {
                                   return platform::win::ComparePolish(
                                       std::string_view(static_cast<const char*>(a), la),
                                       std::string_view(static_cast<const char*>(b), lb));
                                 });
        const int rc = sqlite3_exec(raw, "VACUUM; UPDATE T SET text = 'changed' WHERE id = 1",
                                    nullptr, nullptr, nullptr);
        sqlite3_close(raw);
        return rc == SQLITE_OK ? 0 : 6;
      }
      CdbDBEngine e;
      CdbDatabase d = e.OpenDatabase(Path("test.mdb"));
      d.Execute(sql);
      d.Execute("UPDATE T SET text = 'changed' WHERE id = 1");
      return 0;
    });
    ASSERT_EQ(child.Wait(), 0);
    EXPECT_EQ(CountRows(db, "T"), std::string(sql).rfind("WITH", 0) == 0 ? 20000 : 1) << sql;
    rs.MoveFirst();
    EXPECT_EQ(rs.GetField("text").bstrVal(), "changed");
    db.Execute("UPDATE T SET text = 'first' WHERE id = 1");
  }
}

TEST_F(TransactionTest, AWriterInThisProcessWaitsTheBusyTimeoutToo) {
  CdbDBEngine other;
  other.SetBusyTimeout(100);
  CdbDatabase d = other.OpenDatabase(Path("test.mdb"));
  engine.BeginTrans();
  db.Execute("INSERT INTO T(id) VALUES(1)");
  EXPECT_DAO_ERROR(err::kLockedOnSave, d.Execute("INSERT INTO T(id) VALUES(2)"));
  engine.Rollback();
  d.Execute("INSERT INTO T(id) VALUES(2)");
  EXPECT_EQ(CountRows(db, "T"), 1);
}

// Two workstations each saving 1 000 single documents into one file without
// a pause, each save holding the write lock a moment (its rows, its checks):
// the one that met the other's lock a while queues for its turn, and the
// other's next save waits for it, so no save is refused while the other
// commits.
TEST_F(TransactionTest, TwoWritersSavingWithoutPauseAreEachLetIn) {
  AddTable(db, "D", {{"id", dbLong, 0, dbAutoIncrField}, {"who", dbLong}},
           {{"PrimaryKey", {"id"}, true}});
  constexpr int kSaves = 1000;
  kalder::testing::Gate go[2];
  std::vector<kalder::testing::ChildProcess> writers;
  for (int p = 0; p < 2; ++p)
    writers.push_back(StartChild([&, p](int toParent) {
      // Without the syncs of each commit, which show nothing here.
      const win::UnsyncedFolderScope unsynced(dir.path());
      CdbDBEngine e;
      e.SetBusyTimeout(1000);
      CdbDatabase d = e.OpenDatabase(Path("test.mdb"));
      if (!go[p].Wait()) return 2;
      int refused = 0;
      for (int i = 0; i < kSaves; ++i) {
        bool open = false;
        try {
          e.BeginTrans();
          open = true;
          d.Execute("INSERT INTO D(who) VALUES(?)", dbFailOnError, {Variant(std::int32_t{p})});
          ::usleep(2000);
          open = false;
          e.CommitTrans();
        } catch (const CdbException& ex) {
          if (ex.Number() != err::kLockedOnSave) throw;
          if (open) e.Rollback();
          ++refused;
        }
      }
      const std::string told = std::to_string(refused);
      return ::write(toParent, told.data(), told.size()) > 0 ? 0 : 3;
    }));
  for (const kalder::testing::Gate& gate : go) gate.Open();
  for (kalder::testing::ChildProcess& writer : writers) {
    EXPECT_EQ(writer.ReadAll(), "0") << "saves refused";
    EXPECT_EQ(writer.Wait(), 0);
  }
  EXPECT_EQ(CountRows(db, "D"), 2 * kSaves);
}

// A holder that does not let go: a writer queued for its turn is refused at
// its busy timeout, and so is one queued behind it, each within its own
// timeout, not the sum of the waits before it.
TEST_F(TransactionTest, AWriteWaitingForItsTurnIsRefusedAtTheBusyTimeout) {
  engine.BeginTrans();
  db.Execute("INSERT INTO T(id, text) VALUES(1, 'held')");
  std::vector<kalder::testing::ChildProcess> waiters;
  for (int w = 0; w < 2; ++w) {
    waiters.push_back(StartChild([&](int) {
      CdbDBEngine e;
      e.SetBusyTimeout(1000);
      CdbDatabase d = e.OpenDatabase(Path("test.mdb"));
      const auto start = std::chrono::steady_clock::now();
      try {
        d.Execute("INSERT INTO T(id) VALUES(2)");
        return 2;
      } catch (const CdbException& ex) {
        if (ex.Number() != err::kLockedOnSave) return 3;
      }
      const auto waited = std::chrono::steady_clock::now() - start;
      if (waited < std::chrono::milliseconds(900)) return 4;
      return waited < std::chrono::milliseconds(1800) ? 0 : 5;
    }));
    ::usleep(300000);
  }
  for (kalder::testing::ChildProcess& waiter : waiters) EXPECT_EQ(waiter.Wait(), 0);
  engine.Rollback();
  EXPECT_EQ(CountRows(db, "T"), 0);
}

TEST_F(TransactionTest, LockForWritingTakesTheFileBeforeAnythingIsWritten) {
  EXPECT_DAO_ERROR(err::kNoTransaction, db.LockForWriting());
  CdbDBEngine other;
  other.SetBusyTimeout(100);
  CdbDatabase d = other.OpenDatabase(Path("test.mdb"));
  engine.BeginTrans();
  db.LockForWriting();
  // Nothing written yet, and the other writer already waits and gives up.
  EXPECT_DAO_ERROR(err::kLockedOnSave, d.Execute("INSERT INTO T(id) VALUES(2)"));
  other.BeginTrans();
  EXPECT_DAO_ERROR(err::kLockedOnSave, d.LockForWriting());
  other.Rollback();
  db.Execute("INSERT INTO T(id) VALUES(1)");
  engine.CommitTrans();
  // Released with the transaction.
  other.BeginTrans();
  d.LockForWriting();
  d.Execute("INSERT INTO T(id) VALUES(2)");
  other.CommitTrans();
  EXPECT_EQ(CountRows(db, "T"), 2);
}

// What a stored figure's check rests on: any commit by another connection
// (another engine here, another process below) moves the count, reads and
// the handle's own commits do not.
TEST_F(TransactionTest, ChangeCountMovesWithEveryCommitOfAnotherConnectionOnly) {
  CdbDBEngine otherEngine;
  CdbDatabase other = otherEngine.OpenDatabase(Path("test.mdb"));
  const std::int64_t start = db.GetChangeCount();
  db.Execute("INSERT INTO T(id) VALUES(1)");
  CountRows(other, "T");
  EXPECT_EQ(db.GetChangeCount(), start);
  other.Execute("INSERT INTO T(id) VALUES(2)");
  const std::int64_t afterOther = db.GetChangeCount();
  EXPECT_NE(afterOther, start);
  // A transaction another connection rolled back changed nothing.
  otherEngine.BeginTrans();
  other.Execute("INSERT INTO T(id) VALUES(3)");
  otherEngine.Rollback();
  EXPECT_EQ(db.GetChangeCount(), afterOther);
  // Inside the handle's own transaction, under its write lock.
  engine.BeginTrans();
  db.LockForWriting();
  EXPECT_EQ(db.GetChangeCount(), afterOther);
  engine.CommitTrans();

  auto child = StartChild([&](int) {
    CdbDBEngine e;
    e.OpenDatabase(Path("test.mdb")).Execute("INSERT INTO T(id) VALUES(4)");
    return 0;
  });
  ASSERT_EQ(child.Wait(), 0);
  EXPECT_NE(db.GetChangeCount(), afterOther);
}

// The ids of T in the order they were written.
std::string IdsInOrder(CdbDatabase& d) {
  CdbRecordset rs = d.OpenRecordset("SELECT id FROM T ORDER BY rowid", dbOpenForwardOnly);
  std::string ids;
  for (; !rs.GetEOF(); rs.MoveNext()) ids += std::to_string(rs.GetField(0).lVal()) + " ";
  return ids;
}

TEST_F(TransactionTest, AChangeMarkMovesWithAnyWriteOfTheFileAndWithTheConnection) {
  CdbDBEngine otherEngine;
  CdbDatabase other = otherEngine.OpenDatabase(Path("test.mdb"));
  const ChangeMark start = db.GetChangeMark();
  CountRows(db, "T");
  EXPECT_EQ(db.GetChangeMark(), start);
  db.Execute("INSERT INTO T(id) VALUES(1)");
  const ChangeMark own = db.GetChangeMark();
  EXPECT_NE(own, start);
  other.Execute("INSERT INTO T(id) VALUES(2)");
  const ChangeMark others = db.GetChangeMark();
  EXPECT_NE(others, own);
  // A write inside a transaction not yet committed, and a rollback.
  engine.BeginTrans();
  db.Execute("INSERT INTO T(id) VALUES(3)");
  EXPECT_NE(db.GetChangeMark(), others);
  engine.Rollback();
  EXPECT_NE(db.GetChangeMark(), others);
  // The file opened again is another connection.
  const ChangeMark before = db.GetChangeMark();
  db.Close();
  db = engine.OpenDatabase(Path("test.mdb"));
  EXPECT_NE(db.GetChangeMark(), before);
}

TEST_F(TransactionTest, ADeferredStoreGoesFirstInTheNextTransactionWhileTheFileIsAsItWasRead) {
  const auto insert = [](int id) {
    return [id](CdbDatabase& d) { d.Execute("INSERT INTO T(id) VALUES(" + std::to_string(id) + ")"); };
  };
  db.DeferWrite(db.GetChangeMark(), insert(10));
  EXPECT_EQ(CountRows(db, "T"), 0);
  // A transaction of the workspace, at a nested level: the store comes
  // before its writes and stays when its inner part is rolled back.
  engine.BeginTrans();
  engine.BeginTrans();
  db.Execute("INSERT INTO T(id) VALUES(1)");
  engine.Rollback();
  db.Execute("INSERT INTO T(id) VALUES(2)");
  engine.CommitTrans();
  EXPECT_EQ(IdsInOrder(db), "10 2 ");
  // A write of its own outside a transaction.
  db.DeferWrite(db.GetChangeMark(), insert(11));
  db.Execute("INSERT INTO T(id) VALUES(3)");
  EXPECT_EQ(IdsInOrder(db), "10 2 11 3 ");

  // Read before this connection's write, or before another's commit: dropped.
  ChangeMark mark = db.GetChangeMark();
  db.Execute("INSERT INTO T(id) VALUES(4)");
  db.DeferWrite(mark, insert(12));
  db.Execute("INSERT INTO T(id) VALUES(5)");
  CdbDBEngine otherEngine;
  CdbDatabase other = otherEngine.OpenDatabase(Path("test.mdb"));
  mark = db.GetChangeMark();
  other.Execute("INSERT INTO T(id) VALUES(6)");
  db.DeferWrite(mark, insert(13));
  db.Execute("INSERT INTO T(id) VALUES(7)");
  EXPECT_EQ(IdsInOrder(db), "10 2 11 3 4 5 6 7 ");

  // A store that fails is undone whole and the transaction goes on.
  db.DeferWrite(db.GetChangeMark(), [](CdbDatabase& d) {
    d.Execute("INSERT INTO T(id) VALUES(14)");
    d.Execute("INSERT INTO T(id) VALUES(2)");  // the key is taken
  });
  engine.BeginTrans();
  db.Execute("INSERT INTO T(id) VALUES(8)");
  engine.CommitTrans();
  EXPECT_EQ(IdsInOrder(db), "10 2 11 3 4 5 6 7 8 ");
  other.Close();

  // None came: the store goes in its own transaction when the file closes.
  db.DeferWrite(db.GetChangeMark(), insert(15));
  db.Close();
  db = engine.OpenDatabase(Path("test.mdb"));
  EXPECT_EQ(IdsInOrder(db), "10 2 11 3 4 5 6 7 8 15 ");
  // A mark of another connection is no mark of this one.
  const ChangeMark old = mark;
  db.DeferWrite(old, insert(16));
  db.Execute("INSERT INTO T(id) VALUES(9)");
  EXPECT_EQ(IdsInOrder(db), "10 2 11 3 4 5 6 7 8 15 9 ");
}

TEST_F(TransactionTest, UpdateAndDeleteRefuseARowAnotherWriterChangedSinceItWasRead) {
  db.Execute("INSERT INTO T(id, text) VALUES(1, 'first'), (2, 'second')");
  CdbDBEngine otherEngine;
  CdbDatabase other = otherEngine.OpenDatabase(Path("test.mdb"));
  struct Case {
    const char* what;
    std::function<CdbRecordset()> open;
  };
  const Case cases[] = {
      {"table",
       [&] {
         CdbRecordset rs = db.OpenRecordset("T");
         rs.SetIndex("PrimaryKey");
         rs.Seek("=", {std::int32_t{1}});
         return rs;
       }},
      {"dynaset", [&] { return db.OpenRecordset("SELECT * FROM T WHERE id = 1", dbOpenDynaset); }},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string theirs = "theirs " + std::to_string(++round);
    // Edit reads the row; another writer changes it; Update writes nothing.
    CdbRecordset rs = c.open();
    rs.Edit();
    other.Execute("UPDATE T SET text = ? WHERE id = 1", dbFailOnError, {Variant(theirs)});
    rs.SetField("text", "mine");
    EXPECT_DAO_ERROR(err::kDataChanged, rs.Update());
    EXPECT_EQ(CdbRecordset(db.OpenRecordset("SELECT text FROM T WHERE id = 1", dbOpenSnapshot))
                  .GetField(0),
              Variant(theirs));
    // Edit after the change reads it, and the update goes through.
    rs = c.open();
    rs.Edit();
    EXPECT_EQ(rs.GetField("text"), Variant(theirs));
    rs.SetField("text", "mine");
    rs.Update();
    // A row changed after it was shown is not deleted either.
    rs = c.open();
    other.Execute("UPDATE T SET text = 'again' WHERE id = 1");
    EXPECT_DAO_ERROR(err::kDataChanged, rs.Delete());
    EXPECT_EQ(CountRows(db, "T"), 2);
    other.Execute("UPDATE T SET text = 'first' WHERE id = 1");
  }
  // A row deleted meanwhile stays the deleted-record error.
  CdbRecordset rs = db.OpenRecordset("SELECT * FROM T WHERE id = 2", dbOpenDynaset);
  rs.Edit();
  other.Execute("DELETE FROM T WHERE id = 2");
  rs.SetField("text", "mine");
  EXPECT_DAO_ERROR(err::kRecordDeleted, rs.Update());
}

// Processes incrementing one counter through Edit and Update, each retrying
// on the errors of a lock or a conflicting change, never lose an increment.
TEST_F(TransactionTest, ConcurrentIncrementsThroughEditAndUpdateAreAllCounted) {
  AddTable(db, "C", {{"id", dbLong}, {"n", dbLong}}, {{"PrimaryKey", {"id"}, true}});
  db.Execute("INSERT INTO C(id, n) VALUES(1, 0)");
  enum class Way { kTable, kDynaset, kTransaction };
  constexpr int kProcesses = 4;
  constexpr int kIncrements = 60;
  std::int32_t expected = 0;
  for (const Way way : {Way::kTable, Way::kDynaset, Way::kTransaction}) {
    SCOPED_TRACE(way == Way::kTable ? "table" : way == Way::kDynaset ? "dynaset" : "transaction");
    std::vector<kalder::testing::ChildProcess> children;
    for (int p = 0; p < kProcesses; ++p) {
      children.push_back(StartChild([&](int toParent) {
        // A child ending early tells the parent at which step and why.
        const char* step = "open";
        auto tell = [&](const std::string& why) {
          const std::string text = std::string(step) + ": " + why;
          if (::write(toParent, text.data(), text.size()) < 0) return;
        };
        CdbDBEngine e;
        e.SetBusyTimeout(1000);
        std::optional<CdbDatabase> d;
        std::optional<CdbRecordset> table;
        for (int done = 0, attempts = 0; done < kIncrements; ++attempts) {
          if (attempts > 100000) {
            tell("no increment after 100000 attempts");
            return 2;
          }
          const bool inTransaction = way == Way::kTransaction;
          try {
            // Even reading waits for a writer's commit, and may time out too.
            step = "open";
            if (!d) d = e.OpenDatabase(Path("test.mdb"));
            if (!table) {
              table = d->OpenRecordset("C");
              table->SetIndex("PrimaryKey");
            }
            if (inTransaction) e.BeginTrans();
            CdbRecordset dynaset;
            CdbRecordset* rs = &*table;
            if (way == Way::kDynaset) {
              step = "open dynaset";
              dynaset = d->OpenRecordset("SELECT id, n FROM C WHERE id = 1", dbOpenDynaset);
              rs = &dynaset;
            } else {
              step = "seek";
              table->Seek("=", {std::int32_t{1}});
            }
            step = "edit";
            rs->Edit();
            rs->SetField("n", static_cast<std::int32_t>(rs->GetField("n").lVal() + 1));
            step = "update";
            rs->Update();
            step = "commit";
            if (inTransaction) e.CommitTrans();
            ++done;
          } catch (const CdbException& ex) {
            // A commit that failed has already rolled back.
            if (e.DefaultWorkspace().GetTransactionLevel() > 0) e.Rollback();
            const int n = ex.Number();
            if (n != err::kLockedOnSave && n != err::kLockedOnUpdate && n != err::kDataChanged) {
              tell(std::to_string(n) + " " + ex.Description());
              throw;
            }
          }
        }
        return 0;
      }));
    }
    for (kalder::testing::ChildProcess& c : children) {
      const std::string told = c.ReadAll();
      EXPECT_EQ(c.Wait(), 0) << told;
    }
    expected += kProcesses * kIncrements;
    CdbRecordset check = db.OpenRecordset("SELECT n FROM C WHERE id = 1", dbOpenSnapshot);
    EXPECT_EQ(check.GetField(0), Variant(expected));
  }
}

// Workstations adding rows to one table at once, through recordsets (which
// number the counter themselves) and through SQL (numbered by the table's
// trigger): every row gets a number of its own.
TEST_F(TransactionTest, ConcurrentInsertsNumberEveryRowOnce) {
  AddTable(db, "N", {{"id", dbLong, 0, dbAutoIncrField}, {"who", dbLong}},
           {{"PrimaryKey", {"id"}, true}});
  constexpr int kProcesses = 4;
  constexpr int kRows = 50;
  std::vector<kalder::testing::ChildProcess> children;
  for (int p = 0; p < kProcesses; ++p) {
    children.push_back(StartChild([&, p](int toParent) {
      CdbDBEngine e;
      e.SetBusyTimeout(1000);
      std::optional<CdbDatabase> d;
      std::optional<CdbRecordset> rs;
      for (int done = 0, attempts = 0; done < kRows; ++attempts) {
        if (attempts > 100000) return 2;
        try {
          // Opening reads the file, so it too can meet another's write lock.
          if (!d) d = e.OpenDatabase(Path("test.mdb"));
          if (!rs) rs = d->OpenRecordset("N");
          if (p % 2 == 0) {
            rs->AddNew();
            rs->SetField("who", std::int32_t{p});
            rs->Update();
          } else {
            d->Execute("INSERT INTO N(who) VALUES(?)", dbFailOnError, {Variant(std::int32_t{p})});
          }
          ++done;
        } catch (const CdbException& ex) {
          if (ex.Number() != err::kLockedOnSave && ex.Number() != err::kLockedOnUpdate) {
            const std::string text = std::to_string(ex.Number()) + " " + ex.Description();
            if (::write(toParent, text.data(), text.size()) < 0) return 3;
            throw;
          }
        }
      }
      return 0;
    }));
  }
  for (kalder::testing::ChildProcess& c : children) {
    const std::string told = c.ReadAll();
    EXPECT_EQ(c.Wait(), 0) << told;
  }
  CdbRecordset check =
      db.OpenRecordset("SELECT count(*), count(DISTINCT id), min(id), max(id) FROM N", dbOpenSnapshot);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(check.GetField(i).lVal(), kProcesses * kRows) << i;
  EXPECT_EQ(check.GetField(2).lVal(), 1);
  EXPECT_EQ(check.GetField(3).lVal(), kProcesses * kRows);
}

// Each lock a write takes, its reads included, is refused in turn, as when
// another workstation holds the file at that moment. The write then fails with
// 3186 having changed nothing, or succeeds whole; one that committed is never
// reported as failed, since the caller would repeat it.
TEST_F(TransactionTest, AWriteMeetingALockAtAnyPointFailsWholeOrSucceeds) {
  AddTable(db, "C", {{"id", dbLong}, {"n", dbLong}}, {{"PrimaryKey", {"id"}, true}});
  auto stored = [&] {
    std::string out;
    CdbRecordset rs = db.OpenRecordset("SELECT id, n FROM C ORDER BY id", dbOpenSnapshot);
    for (; !rs.GetEOF(); rs.MoveNext())
      out += std::to_string(rs.GetField(0).lVal()) + ":" + std::to_string(rs.GetField(1).lVal()) +
             " ";
    return out;
  };
  LockFaults faults;
  CdbDBEngine e;
  e.SetBusyTimeout(0);
  CdbDatabase d = e.OpenDatabase(Path("test.mdb"));
  auto row = [&](std::int32_t id) {
    CdbRecordset rs = d.OpenRecordset("C");
    rs.SetIndex("PrimaryKey");
    rs.Seek("=", {id});
    return rs;
  };
  auto set = [](CdbRecordset& rs, const char* field, std::int32_t value) {
    rs.Edit();
    rs.SetField(field, value);
    rs.Update();
  };
  auto add = [](CdbRecordset& rs) {
    rs.AddNew();
    rs.SetField("id", std::int32_t{4});
    rs.SetField("n", std::int32_t{4});
    rs.Update();
  };
  auto lastModifiedId = [](CdbRecordset& rs) {
    rs.SetBookmark(rs.GetLastModified());
    return rs.GetField("id");
  };
  struct Case {
    const char* what;
    std::function<CdbRecordset()> open;
    std::function<void(CdbRecordset&)> write;
    const char* after;
    // The recordset after the write succeeded, and after it failed.
    std::function<void(CdbRecordset&)> succeeded;
    std::function<void(CdbRecordset&)> failed;
  };
  const Case cases[] = {
      {"table edit", [&] { return row(1); }, [&](CdbRecordset& rs) { set(rs, "n", 1); },
       "1:1 2:0 3:0 ", [](CdbRecordset& rs) { EXPECT_EQ(rs.GetField("n"), Variant(1)); }, nullptr},
      // The row stays current in its new place; after a failure, in its old one.
      {"table key change", [&] { return row(2); }, [&](CdbRecordset& rs) { set(rs, "id", 10); },
       "1:0 3:0 10:0 ",
       [](CdbRecordset& rs) {
         rs.MoveNext();
         EXPECT_TRUE(rs.GetEOF());
       },
       [](CdbRecordset& rs) {
         rs.CancelUpdate();
         rs.MoveNext();
         EXPECT_EQ(rs.GetField("id"), Variant(3));
       }},
      {"dynaset edit",
       [&] { return d.OpenRecordset("SELECT * FROM C WHERE id = 1", dbOpenDynaset); },
       [&](CdbRecordset& rs) { set(rs, "n", 1); }, "1:1 2:0 3:0 ",
       [](CdbRecordset& rs) { EXPECT_EQ(rs.GetField("n"), Variant(1)); }, nullptr},
      {"dynaset add", [&] { return d.OpenRecordset("SELECT * FROM C", dbOpenDynaset); }, add,
       "1:0 2:0 3:0 4:4 ",
       [&](CdbRecordset& rs) {
         EXPECT_EQ(rs.GetRecordCount(), 4);
         EXPECT_EQ(lastModifiedId(rs), Variant(4));
       },
       [](CdbRecordset& rs) { EXPECT_EQ(rs.GetRecordCount(), 3); }},
      {"table add", [&] { return row(1); }, add, "1:0 2:0 3:0 4:4 ",
       [&](CdbRecordset& rs) { EXPECT_EQ(lastModifiedId(rs), Variant(4)); }, nullptr},
      {"delete", [&] { return row(2); }, [](CdbRecordset& rs) { rs.Delete(); }, "1:0 3:0 ",
       nullptr, nullptr},
      {"transaction", [&] { return row(1); },
       [&](CdbRecordset& rs) {
         e.BeginTrans();
         set(rs, "n", 1);
         e.CommitTrans();
       },
       "1:1 2:0 3:0 ", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    int failures = 0;
    for (int take = 1;; ++take) {
      SCOPED_TRACE(std::string(c.what) + ", lock " + std::to_string(take) + " refused");
      db.Execute("DELETE FROM C");
      db.Execute("INSERT INTO C(id, n) VALUES(1, 0), (2, 0), (3, 0)");
      const std::string before = stored();
      CdbRecordset rs = c.open();
      faults.RefuseTake(take);
      bool failed = false;
      try {
        c.write(rs);
      } catch (const CdbException& ex) {
        EXPECT_EQ(ex.Number(), err::kLockedOnSave) << ex.Description();
        failed = true;
      }
      const bool refused = faults.Refused();
      faults.RefuseTake(0);
      if (e.DefaultWorkspace().GetTransactionLevel() > 0) e.Rollback();
      EXPECT_EQ(stored(), failed ? before : std::string(c.after));
      if (const auto& check = failed ? c.failed : c.succeeded) check(rs);
      failures += failed;
      if (!refused) break;
    }
    EXPECT_GT(failures, 0) << c.what;
  }
}

// A move or seek whose reading meets a lock fails and leaves the recordset
// where it stood, so repeating a move goes on from there: every row is met
// once, in order.
TEST_F(TransactionTest, AMoveOrSeekMeetingALockLeavesThePositionAsItWas) {
  // Two fields, so a move past a batch reads several ranges of the index.
  AddTable(db, "K", {{"a", dbLong}, {"b", dbLong}}, {{"key", {"a", "b"}, true}});
  db.Execute(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60) "
      "INSERT INTO K(a, b) SELECT CASE WHEN i <= 40 THEN 1 ELSE 2 END, i FROM n");
  LockFaults faults;
  CdbDBEngine e;
  e.SetBusyTimeout(0);
  CdbDatabase d = e.OpenDatabase(Path("test.mdb"));
  CdbRecordset rs = d.OpenRecordset("K");
  rs.SetIndex("key");
  for (const int dir : {+1, -1}) {
    SCOPED_TRACE(dir);
    std::vector<std::int32_t> seen;
    int failures = 0;
    dir > 0 ? rs.MoveFirst() : rs.MoveLast();
    while (!(dir > 0 ? rs.GetEOF() : rs.GetBOF())) {
      const std::int32_t b = rs.GetField("b").lVal();
      seen.push_back(b);
      for (int take = 1;; ++take) {
        faults.RefuseTake(take);
        try {
          dir > 0 ? rs.MoveNext() : rs.MovePrevious();
          faults.RefuseTake(0);
          break;
        } catch (const CdbException& ex) {
          faults.RefuseTake(0);
          ASSERT_EQ(ex.Number(), err::kLockedOnSave);
          ++failures;
          ASSERT_EQ(rs.GetField("b").lVal(), b) << "after lock " << take;
        }
      }
    }
    std::vector<std::int32_t> expected;
    for (int i = 1; i <= 60; ++i) expected.push_back(dir > 0 ? i : 61 - i);
    EXPECT_EQ(seen, expected);
    EXPECT_GT(failures, 0);
  }
  // A seek reading past a range fails too, never finding nothing.
  rs.MoveFirst();
  for (const auto& [comparison, a, b, found] :
       {std::tuple{">", 1, 40, 41}, std::tuple{"<", 2, 41, 40}, std::tuple{"=", 2, 50, 50}}) {
    for (int take = 1;; ++take) {
      SCOPED_TRACE(std::string(comparison) + ", lock " + std::to_string(take) + " refused");
      const std::int32_t before = rs.GetField("b").lVal();
      faults.RefuseTake(take);
      try {
        rs.Seek(comparison, {std::int32_t{a}, std::int32_t{b}});
      } catch (const CdbException& ex) {
        faults.RefuseTake(0);
        ASSERT_EQ(ex.Number(), err::kLockedOnSave);
        EXPECT_EQ(rs.GetField("b").lVal(), before);
        continue;
      }
      const bool refused = faults.Refused();
      faults.RefuseTake(0);
      ASSERT_FALSE(refused);
      EXPECT_FALSE(rs.GetNoMatch());
      EXPECT_EQ(rs.GetField("b").lVal(), found);
      break;
    }
  }
}

// A table-type recordset's batch reads several ranges of the index; the read
// lock they share is given back with the call: another connection that
// does not wait writes at once after every kind of move and seek.
TEST_F(TransactionTest, NoReadLockOutlastsAMoveOrSeek) {
  AddTable(db, "K", {{"a", dbLong}, {"b", dbLong}}, {{"key", {"a", "b"}, true}});
  db.Execute(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60) "
      "INSERT INTO K(a, b) SELECT CASE WHEN i <= 40 THEN 1 ELSE 2 END, i FROM n");
  CdbDBEngine e;
  e.SetBusyTimeout(0);
  CdbDatabase writer = e.OpenDatabase(Path("test.mdb"));
  CdbRecordset rs = db.OpenRecordset("K");
  rs.SetIndex("key");
  const std::pair<const char*, std::function<void()>> moves[] = {
      {"MoveFirst", [&] { rs.MoveFirst(); }},
      {"MoveNext past the first batch", [&] { for (int i = 0; i < 20; ++i) rs.MoveNext(); }},
      {"Seek >=", [&] { rs.Seek(">=", {std::int32_t{1}, std::int32_t{30}}); }},
      {"MoveNext across the first field", [&] { for (int i = 0; i < 15; ++i) rs.MoveNext(); }},
      {"MoveLast", [&] { rs.MoveLast(); }},
      {"MovePrevious past a batch", [&] { for (int i = 0; i < 30; ++i) rs.MovePrevious(); }},
      {"Seek <", [&] { rs.Seek("<", {std::int32_t{2}, std::int32_t{45}}); }},
  };
  std::int32_t next = 100;
  for (const auto& [name, move] : moves) {
    SCOPED_TRACE(name);
    move();
    EXPECT_NO_THROW(writer.Execute("INSERT INTO K(a, b) VALUES(3, ?)", 0, {Variant(next++)}));
  }
  EXPECT_EQ(rs.GetField("b").lVal(), 44);
}

TEST_F(TransactionTest, AWriterKilledInsideALargeTransactionLeavesNoneOfItsWrites) {
  CdbRecordset rs = db.OpenRecordset("T");
  for (int i = 1; i <= 10; ++i) AddRow(rs, {{"id", std::int32_t{i}}, {"text", "committed"}});
  rs.Close();
  db.Close();
  struct stat before {};
  ::stat(Path("test.mdb").c_str(), &before);
  kalder::testing::ChildProcess child = StartChild([&](int toParent) {
    CdbDBEngine e;
    CdbDatabase d = e.OpenDatabase(Path("test.mdb"));
    CdbRecordset w = d.OpenRecordset("T");
    const std::string text(90, 'z');
    e.BeginTrans();
    for (int i = 11; i < 5000000; ++i) {
      w.AddNew();
      w.SetField("id", std::int32_t{i});
      w.SetField("text", text);
      w.Update();
      if (i == 300000) SignalParent(toParent);  // by now the cache has spilled into the file
    }
    return 1;
  });
  ASSERT_TRUE(child.AwaitSignal());
  struct stat during {};
  ::stat(Path("test.mdb").c_str(), &during);
  EXPECT_GT(during.st_size, before.st_size);  // the file itself already holds uncommitted pages
  child.Kill();
  EXPECT_EQ(child.Wait(), -SIGKILL);

  db = engine.OpenDatabase(Path("test.mdb"));
  EXPECT_EQ(CountRows(db, "T"), 10);
  CdbRecordset check = db.OpenRecordset("PRAGMA integrity_check", dbOpenSnapshot);
  EXPECT_EQ(check.GetField(0), Variant("ok"));
  db.Execute("INSERT INTO T(id) VALUES(11)");
}

}  // namespace
}  // namespace platform::dao::testing
