#include "platform/dao/detail/state.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstring>

#include "platform/dao/daoconst.h"
#include "platform/dao/database.h"
#include "platform/dao/detail/sqlfunctions.h"
#include "platform/dao/detail/sqlite.h"
#include "platform/dao/exception.h"
#include "platform/win/folders.h"
#include "platform/win/staging.h"

namespace platform::dao::detail {
namespace {

// Identifies the layer's files (PRAGMA application_id).
constexpr int kApplicationId = 0x4B414C44;
constexpr int kMaxTransactionLevel = 5;
// Reads go through memory-mapped I/O: walking a table in index order is
// dominated by page reads, which the mapping serves without copying them
// into the page cache. The largest mapping the library allows; a file is
// mapped only as far as it reaches.
constexpr const char* kMemoryMap = "PRAGMA mmap_size=2147418112";
// The page cache keeps the pages being written and those the mapping does
// not serve (16 MiB).
constexpr const char* kPageCache = "PRAGMA cache_size=-16384";
// Long walks read without the mapping: pages are copied from the system's
// cache into a page cache of 4 MiB, so the process's memory stays flat.
constexpr const char* kCopiedReads = "PRAGMA mmap_size=0; PRAGMA cache_size=-4096";

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A path the account may not reach: the deepest folder above it that it
// can see, which refuses it the way in. Empty when nothing refuses.
std::string RefusingFolder(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 || (errno != EACCES && errno != EPERM)) return {};
  std::string folder = path;
  while (true) {
    const auto slash = folder.rfind('/');
    if (slash == std::string::npos) return ".";
    folder = slash == 0 ? "/" : folder.substr(0, slash);
    if (::stat(folder.c_str(), &st) == 0) return folder;
    if (folder == "/") return {};
  }
}

bool ParentExists(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos || slash == 0) return true;
  struct stat st {};
  return ::stat(path.substr(0, slash).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void ExecQuiet(sqlite3* db, const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// The error's own description of the file, then why.
[[noreturn]] void ThrowFileError(int number, const std::string& path, const std::string& reason) {
  throw CdbException(DaoErrorCode(number), DaoErrorDescription(number, path) + " " + reason);
}

// A file that is not there, or that the account may not reach: then the
// layer's "not a valid path" says so, naming the folder that refuses it.
[[noreturn]] void ThrowMissingFile(int number, const std::string& path) {
  const std::string refusing = RefusingFolder(path);
  if (refusing.empty()) ThrowDaoError(number, path);
  ThrowFileError(
      err::kInvalidPath, path,
      "Konto, na którym działa program, nie ma prawa odczytu katalogu " + refusing + ".");
}

std::string FolderOfFile(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

// A file that cannot be written, or whose folder cannot take the journal of
// a write, is opened read-only: its writes then fail as read-only (3027).
bool CanWriteFile(const std::string& path) {
  return ::access(path.c_str(), W_OK) == 0 && ::access(FolderOfFile(path).c_str(), W_OK) == 0;
}

std::uint32_t BigEndian(const unsigned char* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
  return v;
}

// A file cut short (a copy or transfer that stopped) is refused when opened
// rather than read as far as it goes: its header names more pages than the
// file holds. While a journal is there the header may be one a crashed write
// left, which the open rolls back; the check then follows the open.
void CheckNotTruncated(const std::string& path) {
  struct stat journal {};
  if (::stat((path + "-journal").c_str(), &journal) == 0 && journal.st_size > 0) return;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  unsigned char header[100];
  struct stat st {};
  const bool read = ::pread(fd, header, sizeof header, 0) == sizeof header && ::fstat(fd, &st) == 0;
  ::close(fd);
  if (!read || std::memcmp(header, "SQLite format 3", 16) != 0) return;
  std::int64_t pageSize = BigEndian(header + 16, 2);
  if (pageSize == 1) pageSize = 65536;
  // The page count in the header holds while the change counter matches.
  if (BigEndian(header + 24, 4) != BigEndian(header + 92, 4)) return;
  const std::int64_t expected = pageSize * BigEndian(header + 28, 4);
  if (st.st_size < expected)
    ThrowFileError(err::kCannotOpen, path,
                   "Plik jest krótszy, niż podaje jego nagłówek (" + std::to_string(st.st_size) +
                       " zamiast " + std::to_string(expected) + " bajtów) - został obcięty.");
}

}  // namespace

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Names are mostly asked for as they are spelt.
  if (std::memcmp(a.data(), b.data(), a.size()) == 0) return true;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x += 32;
    if (y >= 'A' && y <= 'Z') y += 32;
    if (x != y) return false;
  }
  return true;
}

bool IsCatalogTable(std::string_view name) {
  for (const char* t :
       {kColumnsTable, kIndexesTable, kRelationsTable, kPropertiesTable, kQueriesTable})
    if (EqualsNoCase(name, t)) return true;
  return false;
}

sqlite3* OpenConnection(const std::string& path, bool readOnly, bool exclusive, bool create,
                        int busyTimeoutMs) {
  // Nothing reads SQLite's memory statistics; kept, they cost a global lock
  // around every allocation. Only possible before SQLite starts.
  static const int configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  (void)configured;
  sqlite3* db = nullptr;
  const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) |
                    (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
  int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_close_v2(db);
    ThrowSqliteMessage(rc, sqlite3_errstr(rc), path);
  }
  sqlite3_extended_result_codes(db, 1);
  RegisterSqlFunctions(db);
  sqlite3_busy_timeout(db, busyTimeoutMs);
  try {
    ExecSql(db, exclusive ? "PRAGMA locking_mode=EXCLUSIVE" : "PRAGMA locking_mode=NORMAL");
    // A file in a folder built aside is synced whole before it goes live.
    ExecSql(db, win::IsUnsyncedPath(path) ? "PRAGMA synchronous=OFF" : "PRAGMA synchronous=FULL");
    ExecSql(db, "PRAGMA recursive_triggers=ON; PRAGMA foreign_keys=OFF; PRAGMA temp_store=MEMORY");
    ExecSql(db, kPageCache);
    ExecSql(db, kMemoryMap);
    // Reading the schema proves the file is a database; a file left in WAL
    // mode by some other tool goes back to a rollback journal.
    Stmt mode(db, "PRAGMA journal_mode");
    if (mode.Step() && !readOnly && EqualsNoCase(mode.ColumnText(0), "wal")) {
      mode.Reset();
      ExecSql(db, "PRAGMA journal_mode=DELETE");
    }
    mode.Reset();
    if (create) ExecSql(db, "PRAGMA application_id=" + std::to_string(kApplicationId));
  } catch (const CdbException& e) {
    sqlite3_close_v2(db);
    if (e.Number() == err::kReserved || e.Number() == err::kCannotOpen ||
        e.Number() == err::kUnrecognizedFormat)
      ThrowDaoError(err::kUnrecognizedFormat, path);
    throw;
  }
  return db;
}

Stmt StmtCache::Take(sqlite3* db, const std::string& sql) {
  const auto it = idle_.find(sql);
  if (it == idle_.end()) return Stmt(db, sql);
  Stmt s = std::move(it->second.stmt);
  idle_.erase(it);
  return s;
}

void StmtCache::Give(std::string sql, Stmt stmt) {
  if (!stmt.Valid()) return;
  stmt.Reset();
  stmt.ClearBindings();
  idle_.emplace(std::move(sql), Idle{std::move(stmt), ++clock_});
  if (idle_.size() <= kMaxIdle) return;
  auto oldest = idle_.begin();
  for (auto it = idle_.begin(); it != idle_.end(); ++it)
    if (it->second.used < oldest->second.used) oldest = it;
  idle_.erase(oldest);
}

Stmt StmtCache::TakeRepeated(sqlite3* db, const std::string& sql) {
  if (repeated_.Valid() && repeated_.db() == db && repeatedSql_ == sql) return std::move(repeated_);
  return Take(db, sql);
}

void StmtCache::GiveRepeated(const std::string& sql, Stmt stmt, bool keepBindings) {
  if (!stmt.Valid()) return;
  if (repeated_.Valid()) {
    // Another holder of the text gave its statement back first (or the slot
    // keeps another text): the idle ones take the older.
    if (repeatedSql_ == sql) return Give(sql, std::move(stmt));
    Give(repeatedSql_, std::move(repeated_));
  }
  stmt.Reset();
  if (!keepBindings) stmt.ClearBindings();
  repeated_ = std::move(stmt);
  if (repeatedSql_ != sql) repeatedSql_ = sql;
}

void StmtCache::Clear() {
  idle_.clear();
  repeated_ = Stmt();
}

CachedStmt::CachedStmt(DbState& db, std::string sql)
    : db_(&db), sql_(std::move(sql)), stmt_(db.stmtCache.Take(db.db, sql_)) {}

CachedStmt& CachedStmt::operator=(CachedStmt&& other) noexcept {
  if (this != &other) {
    Release();
    db_ = other.db_;
    sql_ = std::move(other.sql_);
    stmt_ = std::move(other.stmt_);
    other.db_ = nullptr;
  }
  return *this;
}

void CachedStmt::Release() {
  if (db_ && stmt_.Valid() && db_->db && db_->db == stmt_.db())
    db_->stmtCache.Give(std::move(sql_), std::move(stmt_));
  stmt_ = Stmt();
  db_ = nullptr;
}

DbState::~DbState() { CloseConnection(); }

namespace {

// The connections of this thread whose read a CdbReadHold keeps.
std::vector<std::weak_ptr<DbState>>& HeldReads() {
  thread_local std::vector<std::weak_ptr<DbState>> held;
  return held;
}

}  // namespace

void DbState::HoldRead() {
  ++readHolds;
  if (readHeld || closed || !db || joined || !sqlite3_get_autocommit(db)) return;
  try {
    if (!readHold.Valid()) readHold = Stmt(db, "SELECT 1 FROM sqlite_schema LIMIT 1");
    // Left on its row, the statement keeps the read (and its shared lock).
    if (sqlite3_step(readHold.get()) == SQLITE_ROW) {
      readHeld = true;
      auto& held = HeldReads();
      std::erase_if(held, [](const std::weak_ptr<DbState>& w) {
        const auto s = w.lock();
        return !s || !s->readHeld;
      });
      held.push_back(weak_from_this());
      return;
    }
  } catch (const CdbException&) {
    // Without a hold: the reads that follow meet the same failure and tell it.
  }
  if (readHold.Valid()) readHold.Reset();
}

void DbState::LetGoOfRead() {
  if (!readHeld) return;
  readHeld = false;
  readHold.Reset();
}

void DbState::EndHold() {
  if (readHolds > 0 && --readHolds == 0) LetGoOfRead();
}

void DbState::BeginWrite() {
  // A read kept while this thread writes would make a writer wait for the
  // very lock it holds.
  ReleaseReadHolds();
  EnsureOpen();
  if (readOnly) ThrowDaoError(err::kReadOnly);
  if (joined) return;
  if (auto ws = workspace.lock(); ws && ws->level > 0) ws->Join(*this);
}

namespace {

// How long a writer waits for the write lock before it queues for its turn:
// a few of SQLite's tries, so a writer that met a short transaction is not
// slowed by the queue.
constexpr int kQueueAfterMs = 100;

using Clock = std::chrono::steady_clock;

// The busy handler of a writer that holds the turn: the lock comes free when
// the transaction holding it ends (its holder's next one waits for the
// turn), so it is tried again every millisecond, not at SQLite's growing
// intervals, until the deadline.
int TryAgainSoon(void* deadline, int) {
  if (Clock::now() >= *static_cast<const Clock::time_point*>(deadline)) return 0;
  ::usleep(1000);
  return 1;
}

// BEGIN IMMEDIATE waiting at most milliseconds for another writer's lock,
// tried again soon when the writer holds the turn.
int TryBeginImmediate(sqlite3* db, int milliseconds, int busyTimeoutMs, bool turn) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  if (turn)
    sqlite3_busy_handler(db, TryAgainSoon, const_cast<Clock::time_point*>(&deadline));
  else
    sqlite3_busy_timeout(db, milliseconds);
  const int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  sqlite3_busy_timeout(db, busyTimeoutMs);
  return rc;
}

}  // namespace

void DbState::BeginWriteTransaction() {
  // An exclusive open has no other writer to let in.
  if (exclusive || !lock.Held()) {
    ExecSql(db, "BEGIN IMMEDIATE");
    return;
  }
  const Clock::time_point start = Clock::now();
  const auto left = [&] {
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    return std::max<int>(0, busyTimeoutMs - static_cast<int>(spent.count()));
  };
  int rc = SQLITE_BUSY;
  bool tried = false;
  // Someone queues for the turn: this writer's transaction waits for it.
  if (!lock.TurnTakenByOther()) {
    rc = TryBeginImmediate(db, std::min(kQueueAfterMs, busyTimeoutMs), busyTimeoutMs, false);
    if ((rc & 0xFF) != SQLITE_BUSY) {
      if (rc != SQLITE_OK) ThrowSqlite(db, rc);
      return;
    }
    tried = true;
  }
  // The turn once the writers queued before are in; then the lock once the
  // transaction that holds it ends (the holder's next one waits for the turn).
  // A holder that does not let go still ends the wait at the busy timeout.
  const bool turn = left() > 0 && lock.TakeTurn(left());
  if (turn || left() > 0 || !tried) rc = TryBeginImmediate(db, left(), busyTimeoutMs, turn);
  if (turn) lock.EndTurn();
  if (rc != SQLITE_OK) ThrowSqlite(db, rc);
}

void DbState::SetMappedReads(bool mapped) {
  EnsureOpen();
  LetGoOfRead();
  if (mapped) {
    ExecSql(db, kPageCache);
    ExecSql(db, kMemoryMap);
  } else {
    ExecSql(db, kCopiedReads);
  }
}

void DbState::Close() {
  if (closed) return;
  FlushDeferredWrites();
  closed = true;
  Touch();  // no row read before is served after (RecordsetCore::Value)
  if (!joined) CloseConnection();
  // A file holding a part of a workspace transaction stays open until the
  // transaction ends, so closing it never drops or half-commits that part.
}

std::uint64_t DbState::NewSerial() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

std::int64_t DbState::OthersCommits() {
  Stmt& s = CatalogStmt("PRAGMA data_version");
  const std::int64_t count = s.Step() ? sqlite3_column_int64(s.get(), 0) : 0;
  s.Reset();
  return count;
}

void DbState::RunDeferredWrites() {
  if (deferred.empty()) return;
  std::vector<DeferredWrite> writes;
  writes.swap(deferred);
  const std::int64_t others = OthersCommits();
  std::erase_if(writes, [&](const DeferredWrite& w) { return w.stamp != stamp || w.others != others; });
  if (writes.empty()) return;
  CdbDatabase handle(shared_from_this());
  try {
    CatalogStmt("SAVEPOINT d").Run();
    for (DeferredWrite& w : writes) w.write(handle);
    CatalogStmt("RELEASE d").Run();
  } catch (...) {
    // A store that fails is only not made: the transaction goes on without it.
    if (!sqlite3_get_autocommit(db)) ExecQuiet(db, "ROLLBACK TO d; RELEASE d");
    ForgetCatalog();
    Touch();
    if (sqlite3_get_autocommit(db)) BeginWriteTransaction();
  }
}

void DbState::FlushDeferredWrites() {
  if (deferred.empty() || !db || closed || joined || !sqlite3_get_autocommit(db)) return;
  // The stores no later transaction took, in one of their own.
  ReleaseReadHolds();
  try {
    BeginWriteTransaction();
    RunDeferredWrites();
    ExecSql(db, "COMMIT");
  } catch (...) {
    // Figures not stored are computed again.
    if (!sqlite3_get_autocommit(db)) ExecQuiet(db, "ROLLBACK");
  }
  deferred.clear();
  Touch();
}

void DbState::CloseConnection() {
  if (!db) return;
  deferred.clear();
  LetGoOfRead();
  readHold = Stmt();
  if (!sqlite3_get_autocommit(db)) ExecQuiet(db, "ROLLBACK");
  catalogStmts.clear();
  stmtCache.Clear();
  sqlite3_close_v2(db);
  db = nullptr;
  lock.Release();
  tables.clear();
  relations.clear();
  properties.clear();
  queries.clear();
}

// Inside a transaction every write runs in a savepoint of one name, so a
// failing write undoes only itself. Scopes nest strictly, and RELEASE and
// ROLLBACK TO take the innermost savepoint of the name: one name serves
// every level, and its statements are prepared once per connection (a bulk
// import writes hundreds of thousands of rows, each parsing them anew).
WriteScope::WriteScope(DbState& db, Kind kind) : db_(db) {
  db_.BeginWrite();
  if (!sqlite3_get_autocommit(db_.db)) {
    if (kind == kOneStatement) {
      inTransaction_ = true;
      return;
    }
    db_.CatalogStmt("SAVEPOINT w").Run();
    inSavepoint_ = true;
  } else {
    db_.BeginWriteTransaction();
    db_.RunDeferredWrites();
  }
}

WriteScope::~WriteScope() {
  if (done_ || !db_.db) return;
  if (inTransaction_) {
    // The failed statement undid itself; the transaction stays the caller's.
  } else if (inSavepoint_) {
    ExecQuiet(db_.db, "ROLLBACK TO w; RELEASE w");
  } else if (!sqlite3_get_autocommit(db_.db)) {
    ExecQuiet(db_.db, "ROLLBACK");
  }
  db_.Touch();
}

void WriteScope::Commit() {
  if (inTransaction_) {
  } else if (inSavepoint_) {
    db_.CatalogStmt("RELEASE w").Run();
  } else {
    const int rc = sqlite3_exec(db_.db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      const std::string msg = sqlite3_errmsg(db_.db);
      ExecQuiet(db_.db, "ROLLBACK");
      done_ = true;
      db_.Touch();
      ThrowSqliteMessage(rc, msg);
    }
  }
  done_ = true;
  db_.Touch();
}

int WorkspaceState::BusyTimeout() const {
  auto e = engine.lock();
  return e ? e->busyTimeoutMs : 5000;
}

std::shared_ptr<DbState> WorkspaceState::Open(const std::string& path, bool exclusive,
                                              bool readOnly) {
  if (path.empty()) ThrowDaoError(err::kInvalidPath, path);
  if (!FileExists(path))
    ThrowMissingFile(ParentExists(path) ? err::kFileNotFound : err::kInvalidPath, path);
  // An empty file is no database: opening it would make it a new, empty one.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && st.st_size == 0)
    ThrowFileError(err::kUnrecognizedFormat, path, "Plik jest pusty (0 bajtów).");
  CheckNotTruncated(path);
  if (!readOnly && !CanWriteFile(path)) readOnly = true;
  auto state = std::make_shared<DbState>();
  CheckLock(state->lock, state->lock.Acquire(path, exclusive), err::kFileInUse, path);
  state->busyTimeoutMs = BusyTimeout();
  state->db = OpenConnection(path, readOnly, exclusive, false, state->busyTimeoutMs);
  CheckNotTruncated(path);
  state->path = path;
  state->exclusive = exclusive;
  state->readOnly = readOnly;
  state->workspace = weak_from_this();
  std::erase_if(databases, [](const std::weak_ptr<DbState>& w) { return w.expired(); });
  databases.push_back(state);
  return state;
}

std::shared_ptr<DbState> WorkspaceState::Create(const std::string& path) {
  if (path.empty() || !ParentExists(path)) ThrowDaoError(err::kInvalidPath, path);
  if (FileExists(path)) ThrowDaoError(err::kDatabaseExists, path);
  auto state = std::make_shared<DbState>();
  CheckLock(state->lock, state->lock.Acquire(path, false), err::kFileInUse, path);
  state->busyTimeoutMs = BusyTimeout();
  state->db = OpenConnection(path, false, false, true, state->busyTimeoutMs);
  // The folder's mode, not the creation mask's (the engine's journals follow
  // the file's).
  win::SetNewFileMode(path);
  state->path = path;
  state->workspace = weak_from_this();
  try {
    ExecSql(state->db, "PRAGMA journal_mode=DELETE");
    state->EnsureCatalogTables();
  } catch (...) {
    state->CloseConnection();
    ::unlink(path.c_str());
    throw;
  }
  databases.push_back(state);
  return state;
}

void WorkspaceState::Join(DbState& db) {
  db.BeginWriteTransaction();
  // The waiting stores go first, at the outermost level: their writes join
  // the file's part as it stands (their own writes find it joined).
  db.joined = true;
  try {
    db.RunDeferredWrites();
    for (int l = 2; l <= level; ++l) ExecSql(db.db, "SAVEPOINT t" + std::to_string(l));
  } catch (...) {
    db.joined = false;
    ExecQuiet(db.db, "ROLLBACK");
    throw;
  }
  joined.push_back(db.shared_from_this());
}

void WorkspaceState::BeginTrans() {
  if (level >= kMaxTransactionLevel) ThrowDaoError(err::kTooManyTransactions);
  ++level;
  if (level == 1) return;
  for (const auto& db : joined) ExecSql(db->db, "SAVEPOINT t" + std::to_string(level));
}

void WorkspaceState::CommitTrans() {
  if (level == 0) ThrowDaoError(err::kNoTransaction);
  if (level > 1) {
    for (const auto& db : joined) ExecSql(db->db, "RELEASE t" + std::to_string(level));
    --level;
    return;
  }
  // Files commit in the order they joined. A file that cannot commit (a
  // reader elsewhere outlasting the busy timeout) rolls back with every file
  // after it; the error then tells the caller.
  level = 0;
  std::vector<std::shared_ptr<DbState>> files;
  files.swap(joined);
  int failedRc = SQLITE_OK;
  std::string failedMsg;
  for (const auto& db : files) {
    db->joined = false;
    if (failedRc == SQLITE_OK) {
      const int rc = sqlite3_exec(db->db, "COMMIT", nullptr, nullptr, nullptr);
      if (rc != SQLITE_OK) {
        failedRc = rc;
        failedMsg = sqlite3_errmsg(db->db);
      }
    }
    if (failedRc != SQLITE_OK && !sqlite3_get_autocommit(db->db)) {
      ExecQuiet(db->db, "ROLLBACK");
      db->ForgetCatalog();
    }
    db->Touch();
    if (db->closed) db->CloseConnection();
  }
  if (failedRc != SQLITE_OK) ThrowSqliteMessage(failedRc, failedMsg);
}

void WorkspaceState::Rollback() {
  if (level == 0) ThrowDaoError(err::kNoTransaction);
  if (level > 1) {
    const std::string sp = "t" + std::to_string(level);
    for (const auto& db : joined) {
      ExecSql(db->db, "ROLLBACK TO " + sp + "; RELEASE " + sp);
      db->ForgetCatalog();
      db->Touch();
    }
    --level;
    return;
  }
  level = 0;
  std::vector<std::shared_ptr<DbState>> files;
  files.swap(joined);
  for (const auto& db : files) {
    db->joined = false;
    if (!sqlite3_get_autocommit(db->db)) ExecQuiet(db->db, "ROLLBACK");
    db->ForgetCatalog();
    db->Touch();
    if (db->closed) db->CloseConnection();
  }
}

void WorkspaceState::Close() {
  if (level > 0) {
    level = 1;
    Rollback();
  }
  for (const auto& w : databases)
    if (auto db = w.lock()) db->Close();
  databases.clear();
}

}  // namespace platform::dao::detail

namespace platform::dao {

CdbReadHold::CdbReadHold(CdbDatabase& db) : state_(db.State()) {
  if (const auto s = state_.lock()) s->HoldRead();
}

CdbReadHold::~CdbReadHold() {
  if (const auto s = state_.lock()) s->EndHold();
}

void ReleaseReadHolds() {
  auto& held = detail::HeldReads();
  if (held.empty()) return;
  std::vector<std::weak_ptr<detail::DbState>> all;
  all.swap(held);
  for (const auto& w : all)
    if (const auto s = w.lock()) s->LetGoOfRead();
}

}  // namespace platform::dao
