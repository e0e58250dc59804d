#include "platform/dao/querydef.h"

#include <sqlite3.h>

#include "platform/dao/daoconst.h"
#include "platform/dao/detail/recordsetcore.h"
#include "platform/dao/detail/state.h"
#include "platform/dao/exception.h"

namespace platform::dao {
namespace {

detail::DbState& OpenQ(const std::shared_ptr<detail::DbState>& db) {
  if (!db) ThrowDaoError(err::kObjectInvalid);
  db->EnsureOpen();
  return *db;
}

}  // namespace

CdbQueryDef::CdbQueryDef() = default;

CdbQueryDef::CdbQueryDef(std::shared_ptr<detail::DbState> db, std::shared_ptr<detail::QueryObj> obj)
    : db_(std::move(db)), obj_(std::move(obj)) {}

std::string CdbQueryDef::GetName() const { return obj_ ? obj_->name : std::string(); }

std::string CdbQueryDef::GetSQL() const { return obj_ ? obj_->sql : std::string(); }

void CdbQueryDef::SetSQL(const std::string& sql) {
  if (!obj_) ThrowDaoError(err::kObjectInvalid);
  if (obj_->appended)
    OpenQ(db_).SetQuerySql(*obj_, sql);
  else
    obj_->sql = sql;
}

short CdbQueryDef::GetParameterCount() const {
  detail::CachedStmt s(OpenQ(db_), obj_->sql);
  return static_cast<short>(s->ParameterCount());
}

std::string CdbQueryDef::GetParameterName(int index) const {
  detail::CachedStmt s(OpenQ(db_), obj_->sql);
  if (index < 0 || index >= s->ParameterCount())
    ThrowDaoError(err::kItemNotFound, std::to_string(index));
  const char* name = sqlite3_bind_parameter_name(s.get(), index + 1);
  if (!name) return "?" + std::to_string(index + 1);
  return name[0] == ':' || name[0] == '@' || name[0] == '$' ? std::string(name + 1)
                                                            : std::string(name);
}

void CdbQueryDef::SetParamValue(const std::string& name, const Variant& value) {
  if (!obj_) ThrowDaoError(err::kObjectInvalid);
  if (detail::CachedStmt(OpenQ(db_), obj_->sql)->ParameterIndex(name) == 0)
    ThrowDaoError(err::kItemNotFound, name);
  for (auto& [n, v] : obj_->params) {
    if (detail::EqualsNoCase(n, name)) {
      v = value;
      return;
    }
  }
  obj_->params.emplace_back(name, value);
}

void CdbQueryDef::SetParamValue(int index, const Variant& value) {
  if (!obj_) ThrowDaoError(err::kObjectInvalid);
  std::string key(1, '#');
  key += std::to_string(index + 1);
  for (auto& [n, v] : obj_->params) {
    if (n == key) {
      v = value;
      return;
    }
  }
  obj_->params.emplace_back(key, value);
}

Variant CdbQueryDef::GetParamValue(const std::string& name) const {
  if (obj_)
    for (const auto& [n, v] : obj_->params)
      if (detail::EqualsNoCase(n, name)) return v;
  return Variant::Null();
}

long CdbQueryDef::GetRecordsAffected() const { return OpenQ(db_).recordsAffected; }

void CdbQueryDef::Execute(int) {
  if (!obj_) ThrowDaoError(err::kObjectInvalid);
  detail::ExecuteSql(OpenQ(db_), obj_->sql, {}, obj_->params);
}

CdbRecordset CdbQueryDef::OpenRecordset(int type, int options) {
  if (!obj_) ThrowDaoError(err::kObjectInvalid);
  OpenQ(db_).CheckSchema();
  if (type == -1 || type == dbOpenTable) type = dbOpenDynaset;
  return CdbRecordset(detail::OpenSqlRecordset(db_, obj_->sql, type, options, {}, obj_->params));
}

void CdbQueryDef::Close() { obj_.reset(); }

short CdbQueryDefs::GetCount() const {
  auto& db = OpenQ(db_);
  db.LoadQueries();
  return static_cast<short>(db.queries.size());
}

CdbQueryDef CdbQueryDefs::Item(int index) const {
  auto& db = OpenQ(db_);
  db.LoadQueries();
  if (index < 0 || index >= static_cast<int>(db.queries.size()))
    ThrowDaoError(err::kItemNotFound, std::to_string(index));
  return CdbQueryDef(db_, db.queries[static_cast<std::size_t>(index)]);
}

CdbQueryDef CdbQueryDefs::Item(const std::string& name) const {
  auto& db = OpenQ(db_);
  db.LoadQueries();
  for (const auto& q : db.queries)
    if (detail::EqualsNoCase(q->name, name)) return CdbQueryDef(db_, q);
  ThrowDaoError(err::kItemNotFound, name);
}

void CdbQueryDefs::Append(const CdbQueryDef& query) {
  if (!query.Obj() || query.Obj()->appended)
    ThrowDaoError(err::kAlreadyInCollection, query.GetName());
  OpenQ(db_).AppendQuery(query.Obj());
}

void CdbQueryDefs::Delete(const std::string& name) { OpenQ(db_).DeleteQuery(name); }

void CdbQueryDefs::Refresh() {
  auto& db = OpenQ(db_);
  db.queriesLoaded = false;
  db.LoadQueries();
}

}  // namespace platform::dao
