#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dao/property.h"
#include "platform/dao/querydef.h"
#include "platform/dao/recordset.h"
#include "platform/dao/relation.h"
#include "platform/dao/tabledef.h"
#include "platform/dao/variant.h"

namespace platform::dao {

namespace detail {
struct DbState;
}

// What one connection has seen of its file: two marks equal, nothing was
// written to the file between them, through this connection (a write,
// committed or not, or a rollback) or by another (a commit). Marks of two
// connections never equal, so a file closed and opened again compares
// unequal to what was read before.
struct ChangeMark {
  std::uint64_t connection = 0;  // the connection's number in the process
  std::uint64_t own = 0;         // its writes and rollbacks
  std::int64_t others = 0;       // the other connections' commits
  bool operator==(const ChangeMark&) const = default;
};

// One open database file. Handles share the open file; Close closes it for
// every handle (a file holding part of a workspace transaction closes when
// the transaction ends).
class CdbDatabase {
 public:
  CdbDatabase();
  explicit CdbDatabase(std::shared_ptr<detail::DbState> state);

  bool IsOpen() const;
  void Close();

  // The full path of the file.
  std::string GetName() const;
  std::string GetConnect() const { return {}; }
  bool GetUpdatable() const;
  bool GetTransactions() const { return true; }
  std::string GetVersion() const { return "4.0"; }
  long GetRecordsAffected() const;

  // Inside a transaction of the database's workspace: the file joins the
  // transaction now and takes its write lock at once, before anything is
  // read, waiting up to the busy timeout while another writer holds it (then
  // error 3186). What is read afterwards stays as read until the transaction
  // ends, so a check and the write that depends on it cannot be split by
  // another workstation's write. Without a transaction: error 3034.
  void LockForWriting();

  // A count that changes whenever another connection (another workstation,
  // process or engine) commits a change to the file; this handle's own
  // commits leave it. Read twice with the same result, nothing another
  // wrote came between: a figure computed from reads after the first may be
  // stored as current when the second is taken under LockForWriting.
  std::int64_t GetChangeCount() const;
  // The connection's mark of the file now (see ChangeMark).
  ChangeMark GetChangeMark() const;

  // The store of figures derived from the file as it was at mark, which a
  // lost store only makes computed again, made durable by the file's next
  // commit on this connection instead of a commit of its own: write runs
  // first in the next transaction that writes to the file (before anything
  // else it writes, under its write lock), or in a transaction of its own
  // when the connection closes first; only if the file is still as at mark
  // (else it is dropped: the figures may miss what changed). It runs in a
  // savepoint of its own: a failure undoes it alone and is not passed on.
  // Writes wait in the order given; on a read-only file none is kept.
  void DeferWrite(const ChangeMark& mark, std::function<void(CdbDatabase&)> write);
  // Prepares the statement now and keeps it for the connection's next
  // statement or recordset of the same text, so that a write deferred to a
  // later transaction does not parse it under that transaction's write
  // lock. False (nothing kept) when it cannot be prepared: the statement's
  // own run then reports why.
  bool PrepareAhead(const std::string& sql);

  // Gives back the pages of the file's memory mapping that reads made
  // resident (they are read again from the system's cache when needed), so
  // that a long walk of a large file does not keep the whole file in the
  // process's memory.
  void ReleaseMappedPages();
  // Off: reads copy pages from the system's cache into a small page cache
  // instead of the memory mapping, so a long walk of a large file neither
  // keeps the file in the process's memory nor faults its pages in again
  // after ReleaseMappedPages. On: as opened. Takes effect between reads.
  void SetMappedReads(bool mapped);

  // Runs one SQL statement that changes data. Parameters ("?", ":name")
  // take the values in order. A statement that fails changes nothing, with
  // or without dbFailOnError.
  void Execute(const std::string& sql, int options = 0);
  void Execute(const std::string& sql, int options, const std::vector<Variant>& params);

  // source: a table name (table-type by default) or an SQL query or stored
  // query (dynaset by default).
  CdbRecordset OpenRecordset(const std::string& source, int type = -1, int options = 0,
                             int lockEdits = -1);
  CdbRecordset OpenRecordset(const std::string& sql, int type, int options,
                             const std::vector<Variant>& params);

  CdbTableDef CreateTableDef(const std::string& name = {}, long attributes = 0,
                             const std::string& source = {}, const std::string& connect = {});
  CdbRelation CreateRelation(const std::string& name = {}, const std::string& table = {},
                             const std::string& foreignTable = {}, long attributes = 0);
  CdbProperty CreateProperty(const std::string& name = {}, short type = 0,
                             const Variant& value = {}, bool ddl = false);
  // A named query is kept in the database at once; an unnamed one is temporary.
  CdbQueryDef CreateQueryDef(const std::string& name = {}, const std::string& sql = {});
  CdbQueryDef OpenQueryDef(const std::string& name);

  CdbTableDefs TableDefs;
  CdbRelations Relations;
  CdbProperties Properties;
  CdbQueryDefs QueryDefs;

  const std::shared_ptr<detail::DbState>& State() const { return state_; }

 private:
  detail::DbState& S() const;
  std::shared_ptr<detail::DbState> state_;
};

// One read of the file kept open across the statements that follow, so
// that they take and leave the file's shared lock once instead of one time
// each, and see one state of the file. Only a help: nothing is held inside a
// transaction, and what would hold the lock while it waits is let go first:
// any write of this thread (through any connection: another workstation's
// commit waits for the lock, and a write of this one would too), and
// ReleaseReadHolds, which the program calls before a message box waits for
// the user. The statements after a release read as without a hold. While
// held, other workstations' commits to the file wait (within their busy
// timeout): a hold spans one command's reading, never a dialog.
class CdbReadHold {
 public:
  explicit CdbReadHold(CdbDatabase& db);
  ~CdbReadHold();
  CdbReadHold(const CdbReadHold&) = delete;
  CdbReadHold& operator=(const CdbReadHold&) = delete;

 private:
  std::weak_ptr<detail::DbState> state_;
};

// Lets go of every read this thread holds (CdbReadHold).
void ReleaseReadHolds();

}  // namespace platform::dao
