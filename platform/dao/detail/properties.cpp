// Database properties and stored queries of the catalog.
#include <sqlite3.h>

#include <algorithm>

#include "platform/dao/daoconst.h"
#include "platform/dao/detail/damaged.h"
#include "platform/dao/detail/sqlite.h"
#include "platform/dao/detail/state.h"
#include "platform/dao/exception.h"

namespace platform::dao::detail {
namespace {

bool CatalogTableExists(sqlite3* db, const char* name) {
  Stmt s(db, "SELECT 1 FROM sqlite_schema WHERE name = ?");
  s.BindText(1, name);
  const bool found = s.Step();
  s.Reset();
  return found;
}

std::shared_ptr<PropertyObj> Builtin(DbState& db, const char* name, short type,
                                     const Variant& value) {
  auto p = std::make_shared<PropertyObj>();
  p->db = db.weak_from_this();
  p->name = name;
  p->type = type;
  p->value = value;
  p->builtin = true;
  p->appended = true;
  return p;
}

}  // namespace

void DbState::LoadProperties() {
  EnsureOpen();
  if (propertiesLoaded) return;
  std::vector<std::shared_ptr<PropertyObj>> loaded;
  // The engine's own properties come first, then those the program appended.
  loaded.push_back(Builtin(*this, "Name", dbText, Variant(path)));
  loaded.push_back(Builtin(*this, "Connect", dbText, Variant("")));
  loaded.push_back(Builtin(*this, "Transactions", dbBoolean, Variant(true)));
  loaded.push_back(Builtin(*this, "Updatable", dbBoolean, Variant(!readOnly)));
  loaded.push_back(Builtin(*this, "CollatingOrder", dbLong, Variant(std::int32_t{1045})));
  loaded.push_back(Builtin(*this, "QueryTimeout", dbInteger, Variant(std::int16_t{60})));
  loaded.push_back(Builtin(*this, "Version", dbText, Variant("4.0")));
  if (CatalogTableExists(db, kPropertiesTable)) {
    Stmt s(db, "SELECT name, type, value, rowid FROM MSysProperties ORDER BY rowid");
    while (s.Step()) {
      const std::string name(s.ColumnText(0));
      std::shared_ptr<PropertyObj> p;
      for (const auto& old : properties)
        if (!old->builtin && old->name == name) p = old;
      if (!p) p = std::make_shared<PropertyObj>();
      p->db = weak_from_this();
      p->name = name;
      p->type = static_cast<short>(s.ColumnInt(1));
      ColumnRule rule;
      rule.type = p->type;
      rule.strict = ValidFieldType(p->type);
      if (!ReadColumn(s.get(), 2, rule, p->value)) {
        const StoredValue damaged = StoredValue::Of(sqlite3_column_value(s.get(), 2));
        const std::int64_t rowid = s.ColumnInt(3);
        s.Reset();
        ThrowDamagedValue(*this, kPropertiesTable, name, &rowid, damaged);
      }
      p->appended = true;
      loaded.push_back(p);
    }
  }
  properties = std::move(loaded);
  propertiesLoaded = true;
}

void DbState::AppendProperty(const std::shared_ptr<PropertyObj>& p) {
  LoadProperties();
  if (p->name.empty()) ThrowDaoError(err::kInvalidName, p->name);
  for (const auto& other : properties)
    if (EqualsNoCase(other->name, p->name)) ThrowDaoError(err::kAlreadyInCollection, p->name);
  if (!ValidFieldType(p->type)) ThrowDaoError(err::kInvalidArgument);
  FieldDef def;
  def.name = p->name;
  def.type = p->type;
  Variant stored;
  ConvertForField(p->value, def, stored);
  WriteScope scope(*this);
  EnsureCatalogTables();
  Stmt s(db, "INSERT INTO MSysProperties(name, type, value) VALUES(?,?,?)");
  s.BindText(1, p->name);
  s.BindInt(2, p->type);
  s.BindVariant(3, stored);
  s.Run();
  scope.Commit();
  p->value = stored;
  p->db = weak_from_this();
  p->appended = true;
  properties.push_back(p);
}

void DbState::SetProperty(PropertyObj& p, const Variant& value) {
  if (p.builtin) ThrowDaoError(err::kInvalidOperation);
  FieldDef def;
  def.name = p.name;
  def.type = p.type;
  Variant stored;
  ConvertForField(value, def, stored);
  WriteScope scope(*this);
  Stmt s(db, "UPDATE MSysProperties SET value = ? WHERE name = ?");
  s.BindVariant(1, stored);
  s.BindText(2, p.name);
  s.Run();
  scope.Commit();
  p.value = stored;
}

void DbState::DeleteProperty(std::string_view name) {
  LoadProperties();
  std::shared_ptr<PropertyObj> p;
  for (const auto& x : properties)
    if (EqualsNoCase(x->name, name)) p = x;
  if (!p) ThrowDaoError(err::kItemNotFound, std::string(name));
  if (p->builtin) ThrowDaoError(err::kInvalidOperation);
  WriteScope scope(*this);
  Stmt s(db, "DELETE FROM MSysProperties WHERE name = ?");
  s.BindText(1, p->name);
  s.Run();
  scope.Commit();
  p->appended = false;
  std::erase(properties, p);
}

void DbState::LoadQueries() {
  EnsureOpen();
  if (queriesLoaded) return;
  std::vector<std::shared_ptr<QueryObj>> loaded;
  if (CatalogTableExists(db, kQueriesTable)) {
    Stmt s(db, "SELECT name, sql FROM MSysQueries ORDER BY rowid");
    while (s.Step()) {
      const std::string name(s.ColumnText(0));
      std::shared_ptr<QueryObj> q;
      for (const auto& old : queries)
        if (old->name == name) q = old;
      if (!q) q = std::make_shared<QueryObj>();
      q->db = weak_from_this();
      q->name = name;
      q->sql = std::string(s.ColumnText(1));
      q->appended = true;
      loaded.push_back(q);
    }
  }
  queries = std::move(loaded);
  queriesLoaded = true;
}

void DbState::AppendQuery(const std::shared_ptr<QueryObj>& q) {
  LoadQueries();
  for (const auto& other : queries)
    if (EqualsNoCase(other->name, q->name)) ThrowDaoError(err::kObjectExists, q->name);
  if (FindTable(q->name)) ThrowDaoError(err::kObjectExists, q->name);
  WriteScope scope(*this);
  EnsureCatalogTables();
  Stmt s(db, "INSERT INTO MSysQueries(name, sql) VALUES(?,?)");
  s.BindText(1, q->name);
  s.BindText(2, q->sql);
  s.Run();
  scope.Commit();
  q->appended = true;
  q->db = weak_from_this();
  queries.push_back(q);
}

void DbState::SetQuerySql(QueryObj& q, const std::string& sql) {
  WriteScope scope(*this);
  Stmt s(db, "UPDATE MSysQueries SET sql = ? WHERE name = ?");
  s.BindText(1, sql);
  s.BindText(2, q.name);
  s.Run();
  scope.Commit();
  q.sql = sql;
}

void DbState::DeleteQuery(std::string_view name) {
  LoadQueries();
  std::shared_ptr<QueryObj> q;
  for (const auto& x : queries)
    if (EqualsNoCase(x->name, name)) q = x;
  if (!q) ThrowDaoError(err::kItemNotFound, std::string(name));
  WriteScope scope(*this);
  Stmt s(db, "DELETE FROM MSysQueries WHERE name = ?");
  s.BindText(1, q->name);
  s.Run();
  scope.Commit();
  q->appended = false;
  std::erase(queries, q);
}

}  // namespace platform::dao::detail
