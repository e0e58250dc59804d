#include "platform/dao/database.h"

#include <sqlite3.h>
#include <sys/mman.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include "platform/dao/daoconst.h"
#include "platform/dao/detail/recordsetcore.h"
#include "platform/dao/detail/state.h"
#include "platform/dao/exception.h"

namespace platform::dao {

CdbDatabase::CdbDatabase() = default;

CdbDatabase::CdbDatabase(std::shared_ptr<detail::DbState> state)
    : TableDefs(state),
      Relations(state),
      Properties(state),
      QueryDefs(state),
      state_(std::move(state)) {}

detail::DbState& CdbDatabase::S() const {
  if (!state_) ThrowDaoError(err::kObjectInvalid);
  state_->EnsureOpen();
  return *state_;
}

bool CdbDatabase::IsOpen() const { return state_ && !state_->closed && state_->db; }

void CdbDatabase::Close() {
  if (state_) state_->Close();
}

std::string CdbDatabase::GetName() const { return S().path; }

bool CdbDatabase::GetUpdatable() const { return !S().readOnly; }

long CdbDatabase::GetRecordsAffected() const { return S().recordsAffected; }

void CdbDatabase::LockForWriting() {
  auto& db = S();
  const auto ws = db.workspace.lock();
  if (!ws || ws->level == 0) ThrowDaoError(err::kNoTransaction);
  db.BeginWrite();
  // Rows read before the lock may have changed on another workstation.
  db.Touch();
}

std::int64_t CdbDatabase::GetChangeCount() const {
  // SQLite's count of the file's changes seen by this connection, read
  // under the file's shared lock (or the transaction's own).
  return S().OthersCommits();
}

ChangeMark CdbDatabase::GetChangeMark() const {
  auto& db = S();
  return {db.serial, db.stamp, db.OthersCommits()};
}

void CdbDatabase::DeferWrite(const ChangeMark& mark, std::function<void(CdbDatabase&)> write) {
  auto& db = S();
  if (db.readOnly || mark.connection != db.serial) return;
  db.deferred.push_back({mark.own, mark.others, std::move(write)});
}

bool CdbDatabase::PrepareAhead(const std::string& sql) {
  auto& db = S();
  try {
    db.stmtCache.Give(sql, db.stmtCache.Take(db.db, sql));
    return true;
  } catch (const CdbException&) {
    return false;
  }
}

void CdbDatabase::ReleaseMappedPages() {
  char resolved[PATH_MAX];
  if (!::realpath(S().path.c_str(), resolved)) return;
  const std::string_view path(resolved);
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    // start-end perms offset dev inode path
    const std::size_t slash = line.find('/');
    if (slash == std::string::npos || std::string_view(line).substr(slash) != path) continue;
    unsigned long start = 0, end = 0;
    if (std::sscanf(line.c_str(), "%lx-%lx", &start, &end) != 2 || end <= start) continue;
    ::madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
  }
}

void CdbDatabase::SetMappedReads(bool mapped) { S().SetMappedReads(mapped); }

void CdbDatabase::Execute(const std::string& sql, int options) { Execute(sql, options, {}); }

void CdbDatabase::Execute(const std::string& sql, int, const std::vector<Variant>& params) {
  detail::ExecuteSql(S(), sql, params, {});
}

CdbRecordset CdbDatabase::OpenRecordset(const std::string& source, int type, int options, int) {
  auto& db = S();
  db.CheckSchema();
  if (auto t = db.FindTable(source)) {
    if (type == -1 || type == dbOpenTable)
      return CdbRecordset(detail::OpenTableRecordset(state_, t, options));
    return CdbRecordset(detail::OpenSqlRecordset(state_, "SELECT * FROM " + detail::Quote(t->name),
                                                 type, options, {}, {}));
  }
  if (type == dbOpenTable) ThrowDaoError(err::kNoSuchTable, source);
  db.LoadQueries();
  for (const auto& q : db.queries)
    if (detail::EqualsNoCase(q->name, source))
      return CdbRecordset(detail::OpenSqlRecordset(
          state_, q->sql, type == -1 ? dbOpenDynaset : type, options, {}, {}));
  return CdbRecordset(
      detail::OpenSqlRecordset(state_, source, type == -1 ? dbOpenDynaset : type, options, {}, {}));
}

CdbRecordset CdbDatabase::OpenRecordset(const std::string& sql, int type, int options,
                                        const std::vector<Variant>& params) {
  S().CheckSchema();
  if (type == -1 || type == dbOpenTable) type = dbOpenDynaset;
  return CdbRecordset(detail::OpenSqlRecordset(state_, sql, type, options, params, {}));
}

CdbTableDef CdbDatabase::CreateTableDef(const std::string& name, long attributes,
                                        const std::string&, const std::string&) {
  S();
  CdbTableDef td;
  td.Obj()->name = name;
  td.Obj()->attributes = attributes & dbHiddenObject;
  return td;
}

CdbRelation CdbDatabase::CreateRelation(const std::string& name, const std::string& table,
                                        const std::string& foreignTable, long attributes) {
  S();
  CdbRelation r;
  r.Obj()->name = name;
  r.Obj()->table = table;
  r.Obj()->foreignTable = foreignTable;
  r.Obj()->attributes = attributes;
  return r;
}

CdbProperty CdbDatabase::CreateProperty(const std::string& name, short type, const Variant& value,
                                        bool) {
  S();
  CdbProperty p;
  p.Obj()->name = name;
  p.Obj()->type = type;
  p.Obj()->value = value;
  return p;
}

CdbQueryDef CdbDatabase::CreateQueryDef(const std::string& name, const std::string& sql) {
  S();
  auto q = std::make_shared<detail::QueryObj>();
  q->name = name;
  q->sql = sql;
  q->db = state_;
  if (!name.empty()) state_->AppendQuery(q);
  return CdbQueryDef(state_, q);
}

CdbQueryDef CdbDatabase::OpenQueryDef(const std::string& name) { return QueryDefs.Item(name); }

}  // namespace platform::dao
