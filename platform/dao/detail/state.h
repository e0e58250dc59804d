#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/dao/daoconst.h"
#include "platform/dao/detail/fieldvalue.h"
#include "platform/dao/detail/filelock.h"
#include "platform/dao/detail/sqlite.h"
#include "platform/dao/exception.h"
#include "platform/dao/variant.h"

struct sqlite3;

namespace platform::dao {
class CdbDatabase;
}

namespace platform::dao::detail {

struct DbState;
struct WorkspaceState;

struct EngineState {
  int busyTimeoutMs = 5000;
  std::vector<std::shared_ptr<WorkspaceState>> workspaces;
};

// A field of a table, of an index (its name and dbDescending) or of a
// relation (its name and the foreign name); appended fields of a table stay
// shared between every handle that reaches them.
struct FieldObj {
  FieldDef def;
  std::string foreignName;
  std::weak_ptr<struct TableObj> table;  // set while the field belongs to an appended table
  bool appended = false;
  bool inIndexOrRelation = false;  // index and relation fields: only name, attributes, foreign name
};

// A field of an index (its name and dbDescending) or of a relation (its name
// and foreign name).
inline std::shared_ptr<FieldObj> NewMemberField(const std::string& name, short type, long size) {
  auto f = std::make_shared<FieldObj>();
  f->def.name = name;
  f->def.type = type < 0 ? 0 : type;
  f->def.size = size < 0 ? 0 : size;
  f->inIndexOrRelation = true;
  return f;
}

struct IndexObj {
  std::string name;
  std::string sqlName;  // the SQLite index
  bool primary = false;
  bool unique = false;
  bool ignoreNulls = false;
  bool required = false;
  bool clustered = false;
  bool foreign = false;
  std::vector<std::shared_ptr<FieldObj>> fields;
  std::weak_ptr<struct TableObj> table;
  bool appended = false;
};

struct TableObj {
  std::weak_ptr<DbState> db;
  std::string name;
  long attributes = 0;
  bool appended = false;
  bool detailLoaded = false;  // fields and indexes read from the file
  std::vector<std::shared_ptr<FieldObj>> fields;
  std::vector<std::shared_ptr<IndexObj>> indexes;
};

struct RelationObj {
  std::weak_ptr<DbState> db;
  std::string name;
  std::string table;
  std::string foreignTable;
  long attributes = 0;
  std::vector<std::shared_ptr<FieldObj>>
      fields;  // def.name in the table, foreignName in the foreign table
  bool appended = false;
};

struct PropertyObj {
  std::weak_ptr<DbState> db;
  std::string name;
  short type = 0;
  Variant value;
  bool builtin = false;
  bool appended = false;
};

struct QueryObj {
  std::weak_ptr<DbState> db;
  std::string name;
  std::string sql;
  bool appended = false;
  std::vector<std::pair<std::string, Variant>> params;  // set parameter values by name or "#<n>"
};

// The prepared statements of one connection that no recordset holds now,
// by their text: opening a recordset again, or running the same statement
// again, takes one of them instead of parsing the text anew. Two holders of
// the same text hold two statements. A statement comes back reset with its
// parameters unbound; the least recently used go beyond a bound.
class StmtCache {
 public:
  // An idle statement of the text, or a new one prepared (errors thrown).
  Stmt Take(sqlite3* db, const std::string& sql);
  // Keeps the statement for its text (it is reset and unbound here); a
  // holder giving its statement back gives its copy of the text with it.
  void Give(std::string sql, Stmt stmt);
  // The same for a statement run again and again by its text (ExecuteSql: a
  // row added for each person): the last one given is kept in a slot of its
  // own, which the next take of its text finds without hashing or copying
  // the text. Given with keepBindings, the slot's statement keeps the values
  // its run bound (unbinding a long row's values costs about what binding
  // them does): its taker binds every parameter anew, or clears them first.
  Stmt TakeRepeated(sqlite3* db, const std::string& sql);
  void GiveRepeated(const std::string& sql, Stmt stmt, bool keepBindings = false);
  void Clear();

 private:
  static constexpr std::size_t kMaxIdle = 192;
  struct Idle {
    Stmt stmt;
    std::uint64_t used = 0;
  };
  std::unordered_multimap<std::string, Idle> idle_;
  std::uint64_t clock_ = 0;
  std::string repeatedSql_;
  Stmt repeated_;
};

// One open database file.
struct DbState : std::enable_shared_from_this<DbState> {
  ~DbState();

  sqlite3* db = nullptr;
  std::string path;
  bool exclusive = false;
  bool readOnly = false;
  FileLock lock;
  int busyTimeoutMs = 5000;  // the engine's when the file was opened
  std::weak_ptr<WorkspaceState> workspace;
  bool joined = false;  // holds a part of its workspace's transaction
  bool closed = false;
  std::uint64_t stamp = 1;  // changes with every write and rollback
  const std::uint64_t serial = NewSerial();  // the connection's number in the process
  long recordsAffected = 0;

  // Stores waiting for the file's next transaction (CdbDatabase::DeferWrite),
  // with the connection's stamp and others' commit count they were read at.
  struct DeferredWrite {
    std::uint64_t stamp;
    std::int64_t others;
    std::function<void(CdbDatabase&)> write;
  };
  std::vector<DeferredWrite> deferred;
  // PRAGMA data_version: the other connections' commits seen.
  std::int64_t OthersCommits();
  // Right after the file's write transaction began: the waiting stores whose
  // file is as they read it run, each failure undone alone; the transaction
  // is begun again when SQLite ended it with a failure.
  void RunDeferredWrites();
  // Before the connection closes: those still waiting, in a transaction of
  // their own.
  void FlushDeferredWrites();
  static std::uint64_t NewSerial();

  // The catalog as loaded from the file.
  bool tablesLoaded = false;
  std::vector<std::shared_ptr<TableObj>> tables;
  bool relationsLoaded = false;
  std::vector<std::shared_ptr<RelationObj>> relations;
  bool propertiesLoaded = false;
  std::vector<std::shared_ptr<PropertyObj>> properties;
  bool queriesLoaded = false;
  std::vector<std::shared_ptr<QueryObj>> queries;

  // Error 3420 (object invalid) once closed. Inline: every field read passes
  // here.
  void EnsureOpen() const {
    if (closed || !db) ThrowDaoError(err::kObjectInvalid);
  }
  // Before a write: refused on a read-only database; inside a workspace
  // transaction the file joins it (its write lock taken now).
  void BeginWrite();
  // Begins the file's write transaction (BEGIN IMMEDIATE), waiting at most
  // the busy timeout for another writer's lock (then 3186). A writer that
  // has waited a while queues for the file's write turn (FileLock), which
  // the other writers' next transactions wait for, so a writer that
  // commits without pause cannot keep it out.
  void BeginWriteTransaction();
  void Touch() { ++stamp; }
  // Reads through the memory mapping with the full page cache (as opened),
  // or copied into a small page cache (see CdbDatabase::SetMappedReads).
  void SetMappedReads(bool mapped);
  // Closes the file now, or when its workspace transaction ends.
  void Close();
  void CloseConnection();

  // Catalog (schema.cpp).
  void LoadTables();
  std::shared_ptr<TableObj> FindTable(
      std::string_view name);  // without regard to case; null when absent
  std::shared_ptr<TableObj> TableOrThrow(std::string_view name);
  void LoadTableDetail(TableObj& t);
  // A statement of the catalog reader by its text (a literal), prepared at
  // its first use and kept while the connection is open: every table of a
  // freshly opened file asks the same few questions.
  Stmt& CatalogStmt(const char* sql);
  std::deque<std::pair<const char*, Stmt>> catalogStmts;  // stay in place as it grows
  void RefreshTables();
  void EnsureCatalogTables();
  // Whether the file has the layer's column catalog (MSysColumns). Once
  // seen it stays known until the catalog is forgotten: asking SQLite walks
  // the whole schema table.
  bool HasColumnCatalog();
  bool columnCatalogSeen = false;
  // After a rollback: what the catalog held may have been undone, so every
  // part of it is read from the file again when next asked for.
  void ForgetCatalog();
  // Before the catalog is used: when the schema of the file (changed by
  // this connection, by SQL or by another connection), the temporary tables
  // or the files attached are not what the catalog and the kept statements
  // were made under, both are dropped.
  void CheckSchema();
  // What CheckSchema last saw: the file's schema cookie; the temporary
  // tables and the attached files.
  std::int64_t schemaSeen = -1;
  std::string othersSeen;
  // The schema's text of each table with its indexes' (sqlite_schema, in
  // their order), by the table's name in lower case, as the schema cookie
  // schemaTextsCookie has it: what a table's fields and indexes as SQLite
  // tells them follow from, kept once a process for every text (schema.cpp).
  // Null for a table the file has not, or when the schema changed while it
  // was read.
  const std::string* SchemaTextOf(std::string_view table, std::int64_t cookie);
  std::unordered_map<std::string, std::string> schemaTexts;
  std::int64_t schemaTextsCookie = -1;

  StmtCache stmtCache;

  // CdbReadHold: how many holds are open on the connection, and the
  // statement left on its row while the read is kept (held).
  int readHolds = 0;
  bool readHeld = false;
  Stmt readHold;
  void HoldRead();
  void LetGoOfRead();  // the read ends; the holds stay counted
  void EndHold();

  void AppendTable(const std::shared_ptr<TableObj>& t);
  void DeleteTable(std::string_view name);
  void RenameTable(TableObj& t, const std::string& newName);
  void AppendField(TableObj& t, const std::shared_ptr<FieldObj>& f);
  void DeleteField(TableObj& t, std::string_view name);
  void ChangeField(TableObj& t, FieldObj& f, const FieldDef& next);
  // The table's triggers are written anew unless the caller does so after
  // appending several (a new table's indexes).
  void AppendIndex(TableObj& t, const std::shared_ptr<IndexObj>& ix, bool writeTriggers = true);
  void DeleteIndex(TableObj& t, std::string_view name);

  void LoadRelations();
  void AppendRelation(const std::shared_ptr<RelationObj>& r);
  void DeleteRelation(std::string_view name);

  void LoadProperties();
  void AppendProperty(const std::shared_ptr<PropertyObj>& p);
  void SetProperty(PropertyObj& p, const Variant& value);
  void DeleteProperty(std::string_view name);

  void LoadQueries();
  void AppendQuery(const std::shared_ptr<QueryObj>& q);
  void SetQuerySql(QueryObj& q, const std::string& sql);
  void DeleteQuery(std::string_view name);

  // Rebuilds the layer's triggers of the tables named and of the tables
  // related to them.
  void RebuildTriggers(const std::vector<std::string>& tables);
};

// A statement of the connection's cache while it is held; given back (reset,
// unbound) when the holder lets it go. A statement whose connection was
// closed meanwhile is finalized instead.
class CachedStmt {
 public:
  CachedStmt() = default;
  CachedStmt(DbState& db, std::string sql);
  ~CachedStmt() { Release(); }
  CachedStmt(CachedStmt&& other) noexcept
      : db_(other.db_), sql_(std::move(other.sql_)), stmt_(std::move(other.stmt_)) {
    other.db_ = nullptr;
  }
  CachedStmt& operator=(CachedStmt&& other) noexcept;
  CachedStmt(const CachedStmt&) = delete;
  CachedStmt& operator=(const CachedStmt&) = delete;

  bool Valid() const { return stmt_.Valid(); }
  Stmt& operator*() { return stmt_; }
  Stmt* operator->() { return &stmt_; }
  const Stmt* operator->() const { return &stmt_; }
  sqlite3_stmt* get() const { return stmt_.get(); }
  // Back into the cache now.
  void Release();

 private:
  DbState* db_ = nullptr;
  std::string sql_;
  Stmt stmt_;
};

// A write of several statements as one unit: inside an open transaction a
// savepoint, otherwise a transaction of its own that takes the write lock at
// once (waiting up to the busy timeout). Rolled back unless committed.
//
// A write of one statement (kOneStatement) needs no savepoint inside a
// transaction: SQLite undoes a failed statement, its triggers' writes
// included, by itself. A savepoint there made every page the row touched
// be copied to the statement journal once more.
class WriteScope {
 public:
  enum Kind { kStatements, kOneStatement };
  explicit WriteScope(DbState& db, Kind kind = kStatements);
  ~WriteScope();
  WriteScope(const WriteScope&) = delete;
  WriteScope& operator=(const WriteScope&) = delete;
  void Commit();

 private:
  DbState& db_;
  bool inSavepoint_ = false;
  bool inTransaction_ = false;  // one statement inside the caller's transaction
  bool done_ = false;
};

struct WorkspaceState : std::enable_shared_from_this<WorkspaceState> {
  std::weak_ptr<EngineState> engine;
  std::string name;
  int level = 0;                                 // transaction nesting
  std::vector<std::shared_ptr<DbState>> joined;  // in the order they joined
  std::vector<std::weak_ptr<DbState>> databases;

  int BusyTimeout() const;
  std::shared_ptr<DbState> Open(const std::string& path, bool exclusive, bool readOnly);
  std::shared_ptr<DbState> Create(const std::string& path);
  void Join(DbState& db);
  void BeginTrans();
  void CommitTrans();
  void Rollback();
  void Close();
};

// Names of the layer's catalog tables (system tables of every file).
inline constexpr const char* kColumnsTable = "MSysColumns";
inline constexpr const char* kIndexesTable = "MSysIndexes";
inline constexpr const char* kRelationsTable = "MSysRelationships";
inline constexpr const char* kPropertiesTable = "MSysProperties";
inline constexpr const char* kQueriesTable = "MSysQueries";

bool EqualsNoCase(std::string_view a, std::string_view b);
bool IsCatalogTable(std::string_view name);
// Opens a connection with the layer's settings, collation and functions.
sqlite3* OpenConnection(const std::string& path, bool readOnly, bool exclusive, bool create,
                        int busyTimeoutMs);

}  // namespace platform::dao::detail
