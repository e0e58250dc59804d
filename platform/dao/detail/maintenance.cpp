#include "platform/dao/detail/maintenance.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/dao/daoconst.h"
#include "platform/dao/dbcopy.h"
#include "platform/dao/detail/filelock.h"
#include "platform/dao/detail/sqlite.h"
#include "platform/dao/detail/state.h"
#include "platform/dao/exception.h"
#include "platform/win/folders.h"

namespace platform::dao::detail {
namespace {

bool PathExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

void SyncPath(const std::string& path, bool directory) {
  const int fd = ::open(path.c_str(), (directory ? O_RDONLY | O_DIRECTORY : O_RDWR) | O_CLOEXEC);
  if (fd < 0) {
    if (!directory) ThrowDaoError(err::kDiskError);
    return;
  }
  const int rc = ::fsync(fd);
  ::close(fd);
  if (rc != 0 && !directory) ThrowDaoError(err::kDiskError);
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

// A connection that closes with the scope.
struct Connection {
  sqlite3* db = nullptr;
  ~Connection() { sqlite3_close_v2(db); }
};

bool QuickCheckOk(sqlite3* db, const char* pragma) {
  Stmt s(db, pragma);
  const bool ok = s.Step() && s.ColumnText(0) == "ok" && !s.Step();
  s.Reset();
  return ok;
}

void LockExclusive(FileLock& lock, const std::string& path) {
  if (!PathExists(path)) ThrowDaoError(err::kFileNotFound, path);
  CheckLock(lock, lock.Acquire(path, true), err::kDatabaseInUse, path);
}

// Writes the compacted copy; the caller holds the source's lock.
void VacuumInto(const std::string& source, const std::string& destination, int busyTimeoutMs) {
  if (PathExists(destination)) ThrowDaoError(err::kDatabaseExists, destination);
  {
    Connection in;
    // Read-write, so that a journal left by a crash is rolled back first.
    in.db = OpenConnection(source, false, true, false, busyTimeoutMs);
    Stmt s(in.db, "VACUUM INTO ?");
    s.BindText(1, destination);
    try {
      s.Run();
    } catch (...) {
      ::unlink(destination.c_str());
      throw;
    }
  }
  // A new file is its folder's, not the creation mask's.
  win::SetNewFileMode(destination);
  try {
    SyncPath(destination, false);
    Connection out;
    out.db = OpenConnection(destination, true, true, false, busyTimeoutMs);
    if (!QuickCheckOk(out.db, "PRAGMA quick_check")) ThrowDaoError(err::kCannotOpen, source);
  } catch (...) {
    ::unlink(destination.c_str());
    throw;
  }
}

void ReplaceFile(const std::string& fresh, const std::string& path) {
  // The new file keeps the original's mode (a shared folder's group).
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) ::chmod(fresh.c_str(), st.st_mode & 07777);
  if (::rename(fresh.c_str(), path.c_str()) != 0) ThrowDaoError(err::kDiskError);
  SyncPath(FolderOf(path), true);
}

std::vector<std::string> Columns(sqlite3* db, const std::string& table) {
  std::vector<std::string> cols;
  Stmt s(db, "SELECT name FROM pragma_table_info(?)");
  s.BindText(1, table);
  while (s.Step()) cols.emplace_back(s.ColumnText(0));
  return cols;
}

// Copies the rows of one table that can be read, passing over damaged pages.
void CopyReadableRows(sqlite3* in, sqlite3* out, const std::string& table) {
  const std::vector<std::string> cols = Columns(out, table);
  std::string list, marks;
  for (const auto& c : cols) {
    list += ", " + Quote(c);
    marks += ", ?";
  }
  Stmt insert(out, "INSERT INTO " + Quote(table) + "(rowid" + list + ") VALUES(?" + marks + ")");
  sqlite3_int64 last = INT64_MIN;
  bool started = false;
  int failures = 0;
  sqlite3_int64 jump = 1;
  while (failures < 64) {
    sqlite3_stmt* read = nullptr;
    const std::string sql = "SELECT rowid" + list + " FROM " + Quote(table) +
                            (started ? " WHERE rowid > ?" : "") + " ORDER BY rowid";
    if (sqlite3_prepare_v2(in, sql.c_str(), -1, &read, nullptr) != SQLITE_OK) {
      sqlite3_finalize(read);
      return;
    }
    if (started) sqlite3_bind_int64(read, 1, last);
    int rc;
    bool progressed = false;
    while ((rc = sqlite3_step(read)) == SQLITE_ROW) {
      last = sqlite3_column_int64(read, 0);
      started = true;
      progressed = true;
      for (int c = 0; c <= static_cast<int>(cols.size()); ++c) {
        sqlite3_value* v = sqlite3_column_value(read, c);
        sqlite3_bind_value(insert.get(), c + 1, v);
      }
      insert.Run();
    }
    sqlite3_finalize(read);
    if (rc == SQLITE_DONE) return;
    // A damaged page: go on after the last row read, further each time it fails again.
    ++failures;
    if (progressed) jump = 1;
    if (!started) {
      started = true;
      last = 0;
    } else if (!progressed) {
      if (last > INT64_MAX - jump) return;
      last += jump;
      jump *= 2;
    }
  }
}

void CreateIndexDeduplicated(sqlite3* out, const std::string& name, const std::string& table,
                             const std::string& sql) {
  try {
    ExecSql(out, sql);
    return;
  } catch (const CdbException& e) {
    if (e.Number() != err::kDuplicateKey) return;  // an index that cannot be made is left out
  }
  // Rows that broke a unique index keep the first of their key.
  const auto unique = sql.find("UNIQUE");
  if (unique == std::string::npos) return;
  std::string plain = sql;
  plain.erase(unique, 6);
  ExecSql(out, plain);
  std::string key;
  {
    Stmt s(out, "SELECT name FROM pragma_index_info(?)");
    s.BindText(1, name);
    while (s.Step()) key += (key.empty() ? "" : ", ") + Quote(s.ColumnText(0));
  }
  ExecSql(out, "DROP INDEX " + Quote(name));
  if (key.empty()) return;
  ExecSql(out, "DELETE FROM " + Quote(table) + " WHERE rowid NOT IN (SELECT min(rowid) FROM " +
                   Quote(table) + " GROUP BY " + key + ")");
  ExecSql(out, sql);
}

// Builds target from what can be read of in; errors name the damaged file.
void Rebuild(sqlite3* in, const std::string& source, const std::string& target, int busyTimeoutMs) {
  struct Object {
    std::string type, name, table, sql;
  };
  std::vector<Object> objects;
  try {
    Stmt s(
        in,
        "SELECT type, name, tbl_name, sql FROM sqlite_schema WHERE sql IS NOT NULL ORDER BY rowid");
    while (s.Step())
      objects.push_back({std::string(s.ColumnText(0)), std::string(s.ColumnText(1)),
                         std::string(s.ColumnText(2)), std::string(s.ColumnText(3))});
  } catch (const CdbException&) {
    ThrowDaoError(err::kCannotOpen, source);
  }
  Connection out;
  out.db = OpenConnection(target, false, true, true, busyTimeoutMs);
  ExecSql(out.db, "PRAGMA journal_mode=DELETE");
  for (const char* meta : {"application_id", "user_version"}) {
    Stmt m(in, std::string("PRAGMA ") + meta);
    if (m.Step())
      ExecSql(out.db, std::string("PRAGMA ") + meta + "=" + std::to_string(m.ColumnInt(0)));
    m.Reset();
  }
  // Rows are kept as they can be read, as the layer's triggers (made after
  // them) never judged them either: so neither do its CHECK rules, through
  // the final check too.
  ExecSql(out.db, "PRAGMA ignore_check_constraints=ON");
  ExecSql(out.db, "BEGIN");
  for (const auto& o : objects)
    if (o.type == "table" && o.name.compare(0, 7, "sqlite_") != 0) ExecSql(out.db, o.sql);
  for (const auto& o : objects)
    if (o.type == "table" && o.name.compare(0, 7, "sqlite_") != 0)
      CopyReadableRows(in, out.db, o.name);
  for (const auto& o : objects)
    if (o.type == "index") CreateIndexDeduplicated(out.db, o.name, o.table, o.sql);
  for (const auto& o : objects) {
    if (o.type != "trigger" && o.type != "view") continue;
    try {
      ExecSql(out.db, o.sql);
    } catch (const CdbException&) {
      // An object whose text no longer fits the rebuilt tables is left out.
    }
  }
  ExecSql(out.db, "COMMIT");
  if (!QuickCheckOk(out.db, "PRAGMA integrity_check")) ThrowDaoError(err::kCannotOpen, source);
}

}  // namespace

void CompactFile(const std::string& source, const std::string& destination, int busyTimeoutMs) {
  FileLock lock;
  LockExclusive(lock, source);
  VacuumInto(source, destination, busyTimeoutMs);
}

void CompactFileInPlace(const std::string& path, const std::string& tempPath, int busyTimeoutMs) {
  FileLock lock;
  LockExclusive(lock, path);
  // A copy left by a compaction that was cut off is of no use; under the
  // file's exclusive lock no other compaction of it can be writing it.
  ::unlink(tempPath.c_str());
  VacuumInto(path, tempPath, busyTimeoutMs);
  ReplaceFile(tempPath, path);
}

void RepairFile(const std::string& path, int busyTimeoutMs) {
  FileLock lock;
  LockExclusive(lock, path);
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && st.st_size == 0)
    throw CdbException(DaoErrorCode(err::kUnrecognizedFormat),
                       DaoErrorDescription(err::kUnrecognizedFormat, path) +
                           " Plik jest pusty (0 bajtów) - nie ma w nim czego naprawić.");
  const std::string temp = path + ".repair";
  {
    Connection in;
    in.db = OpenConnection(path, false, true, false, busyTimeoutMs);
    bool intact = false;
    try {
      intact = QuickCheckOk(in.db, "PRAGMA integrity_check");
    } catch (const CdbException&) {
      intact = false;
    }
    if (intact) return;
    ::unlink(temp.c_str());
    try {
      Rebuild(in.db, path, temp, busyTimeoutMs);
    } catch (...) {
      ::unlink(temp.c_str());
      throw;
    }
  }
  try {
    SyncPath(temp, false);
  } catch (...) {
    ::unlink(temp.c_str());
    throw;
  }
  ReplaceFile(temp, path);
}

}  // namespace platform::dao::detail

// The copy of an open database (dbcopy.h): the same checks on its own connection.
namespace platform::dao {

namespace {

detail::DbState& CopyOpenState(CdbDatabase& db) {
  if (!db.State()) ThrowDaoError(err::kObjectInvalid);
  db.State()->EnsureOpen();
  return *db.State();
}

bool QuickCheckConnection(sqlite3* connection) {
  detail::Stmt s(connection, "PRAGMA quick_check");
  const bool ok = s.Step() && s.ColumnText(0) == "ok" && !s.Step();
  s.Reset();
  return ok;
}

}  // namespace

void CopyDatabaseTo(CdbDatabase& database, const std::string& destination) {
  detail::DbState& db = CopyOpenState(database);
  struct stat st {};
  if (::stat(destination.c_str(), &st) == 0) ThrowDaoError(err::kDatabaseExists, destination);
  // Reading anything first rolls back a hot journal (the connection writes).
  {
    detail::Stmt first(db.db, "SELECT count(*) FROM sqlite_schema");
    first.Step();
    first.Reset();
  }
  try {
    detail::Stmt copy(db.db, "VACUUM INTO ?");
    copy.BindText(1, destination);
    copy.Run();
    win::SetNewFileMode(destination);
    const int fd = ::open(destination.c_str(), O_RDWR | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!synced) ThrowDaoError(err::kDiskError);
    sqlite3* check = detail::OpenConnection(destination, true, true, false, 0);
    bool ok = false;
    try {
      ok = QuickCheckConnection(check);
    } catch (...) {
    }
    sqlite3_close_v2(check);
    if (!ok) ThrowDaoError(err::kCannotOpen, db.path);
  } catch (...) {
    ::unlink(destination.c_str());
    throw;
  }
}

bool QuickCheckDatabase(CdbDatabase& database) {
  try {
    return QuickCheckConnection(CopyOpenState(database).db);
  } catch (const CdbException&) {
    return false;
  }
}

}  // namespace platform::dao
