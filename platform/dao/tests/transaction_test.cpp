#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>

#include "platform/dao/tests/daotest.h"

namespace platform::dao::testing {
namespace {

long CountRows(CdbDatabase& d, const std::string& table) {
  CdbRecordset rs = d.OpenRecordset("SELECT count(*) FROM " + table, dbOpenSnapshot);
  return rs.GetField(0).lVal();
}

// Runs body in a child process; its result is the exit status. The child
// signals the parent through the pipe (one byte) when it wants to.
struct Child {
  pid_t pid = -1;
  int fromChild = -1;

  static Child Start(const std::function<int(int toParent)>& body) {
    int fds[2];
    if (::pipe(fds) != 0) ADD_FAILURE() << "pipe";
    Child c;
    c.pid = ::fork();
    if (c.pid == 0) {
      ::close(fds[0]);
      int code = 99;
      try {
        code = body(fds[1]);
      } catch (const CdbException& e) {
        code = 100 + e.Number() % 100;
      } catch (...) {
        code = 98;
      }
      ::_exit(code);
    }
    ::close(fds[1]);
    c.fromChild = fds[0];
    return c;
  }

  // Waits for the child's signal byte; false when it ended first.
  bool AwaitSignal() const {
    char b;
    return ::read(fromChild, &b, 1) == 1;
  }

  int Wait() {
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(fromChild);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  }
};

void Signal(int fd) {
  const char b = 1;
  if (::write(fd, &b, 1) != 1) ::_exit(97);
}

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

TEST_F(TransactionTest, ExclusiveOpenIsRefusedWhileAnotherOpenExists) {
  CdbDBEngine other;
  EXPECT_DAO_ERROR(err::kFileInUse, other.OpenDatabase(Path("test.mdb"), true));
  db.Close();
  CdbDatabase exclusive = other.OpenDatabase(Path("test.mdb"), true);
  EXPECT_DAO_ERROR(err::kFileInUse, engine.OpenDatabase(Path("test.mdb")));
  // Another process meets the same refusal.
  Child child = Child::Start([&](int) {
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

TEST_F(TransactionTest, AnotherProcessGets3186WhileAWriteTransactionHoldsTheFile) {
  engine.BeginTrans();
  db.Execute("INSERT INTO T(id, text) VALUES(1, 'held')");
  Child child = Child::Start([&](int toParent) {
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
    Signal(toParent);
    if (failures != 2) return 3;
    if (waited < std::chrono::milliseconds(500)) return 4;  // each write waited for the timeout
    return 0;
  });
  EXPECT_TRUE(child.AwaitSignal());
  EXPECT_EQ(child.Wait(), 0);
  engine.CommitTrans();
  // Once the lock is gone the other process writes.
  Child after = Child::Start([&](int) {
    CdbDBEngine e;
    CdbDatabase d = e.OpenDatabase(Path("test.mdb"));
    d.Execute("INSERT INTO T(id) VALUES(2)");
    return 0;
  });
  EXPECT_EQ(after.Wait(), 0);
  EXPECT_EQ(CountRows(db, "T"), 2);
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

TEST_F(TransactionTest, AWriterKilledInsideALargeTransactionLeavesNoneOfItsWrites) {
  CdbRecordset rs = db.OpenRecordset("T");
  for (int i = 1; i <= 10; ++i) AddRow(rs, {{"id", std::int32_t{i}}, {"text", "committed"}});
  rs.Close();
  db.Close();
  struct stat before {};
  ::stat(Path("test.mdb").c_str(), &before);
  Child child = Child::Start([&](int toParent) {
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
      if (i == 300000) Signal(toParent);  // by now the cache has spilled into the file
    }
    return 1;
  });
  ASSERT_TRUE(child.AwaitSignal());
  struct stat during {};
  ::stat(Path("test.mdb").c_str(), &during);
  EXPECT_GT(during.st_size, before.st_size);  // the file itself already holds uncommitted pages
  ::kill(child.pid, SIGKILL);
  EXPECT_EQ(child.Wait(), -SIGKILL);

  db = engine.OpenDatabase(Path("test.mdb"));
  EXPECT_EQ(CountRows(db, "T"), 10);
  CdbRecordset check = db.OpenRecordset("PRAGMA integrity_check", dbOpenSnapshot);
  EXPECT_EQ(check.GetField(0), Variant("ok"));
  db.Execute("INSERT INTO T(id) VALUES(11)");
}

}  // namespace
}  // namespace platform::dao::testing
