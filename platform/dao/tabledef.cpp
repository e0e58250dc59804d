#include "platform/dao/tabledef.h"

#include "platform/dao/daoconst.h"
#include "platform/dao/detail/recordsetcore.h"
#include "platform/dao/detail/state.h"
#include "platform/dao/exception.h"

namespace platform::dao {
namespace {

std::shared_ptr<detail::DbState> DbOf(const std::shared_ptr<detail::TableObj>& t) {
  auto db = t->db.lock();
  if (!db || !t->appended) ThrowDaoError(err::kObjectInvalid);
  db->EnsureOpen();
  return db;
}

}  // namespace

CdbTableDef::CdbTableDef() : CdbTableDef(std::make_shared<detail::TableObj>()) {}

CdbTableDef::CdbTableDef(std::shared_ptr<detail::TableObj> obj)
    : Fields(obj), Indexes(obj), obj_(std::move(obj)) {}

std::string CdbTableDef::GetName() const { return obj_->name; }

void CdbTableDef::SetName(const std::string& name) {
  if (!obj_->appended) {
    obj_->name = name;
    return;
  }
  DbOf(obj_)->RenameTable(*obj_, name);
}

long CdbTableDef::GetAttributes() const { return obj_->attributes; }

void CdbTableDef::SetAttributes(long attributes) {
  if (obj_->appended) ThrowDaoError(err::kInvalidOperation);
  obj_->attributes = attributes & dbHiddenObject;
}

bool CdbTableDef::GetUpdatable() const { return obj_->appended && !DbOf(obj_)->readOnly; }

long CdbTableDef::GetRecordCount() const {
  auto db = DbOf(obj_);
  detail::CachedStmt s(*db, "SELECT count(*) FROM " + detail::Quote(obj_->name));
  s->Step();
  return static_cast<long>(s->ColumnInt(0));
}

CdbField CdbTableDef::CreateField(const std::string& name, short type, long size) {
  auto f = std::make_shared<detail::FieldObj>();
  f->def.name = name;
  f->def.type = type < 0 ? 0 : type;
  f->def.size = size >= 0 ? size : (type >= 0 ? detail::FixedSize(type) : 0);
  return CdbField(f);
}

CdbIndex CdbTableDef::CreateIndex(const std::string& name) {
  auto ix = std::make_shared<detail::IndexObj>();
  ix->name = name;
  return CdbIndex(ix);
}

CdbRecordset CdbTableDef::OpenRecordset(int type, int options) {
  auto db = DbOf(obj_);
  db->CheckSchema();
  if (type == -1 || type == dbOpenTable)
    return CdbRecordset(detail::OpenTableRecordset(db, obj_, options));
  return CdbRecordset(detail::OpenSqlRecordset(db, "SELECT * FROM " + detail::Quote(obj_->name),
                                               type, options, {}, {}));
}

namespace {

detail::DbState& OpenTd(const std::shared_ptr<detail::DbState>& db) {
  if (!db) ThrowDaoError(err::kObjectInvalid);
  db->CheckSchema();
  return *db;
}

}  // namespace

short CdbTableDefs::GetCount() const {
  auto& db = OpenTd(db_);
  db.LoadTables();
  return static_cast<short>(db.tables.size());
}

CdbTableDef CdbTableDefs::Item(int index) const {
  // A position follows GetCount, which checked the schema: a walk over the
  // tables is not checked again at every one.
  if (!db_) ThrowDaoError(err::kObjectInvalid);
  db_->EnsureOpen();
  auto& db = *db_;
  db.LoadTables();
  if (index < 0 || index >= static_cast<int>(db.tables.size()))
    ThrowDaoError(err::kItemNotFound, std::to_string(index));
  return CdbTableDef(db.tables[static_cast<std::size_t>(index)]);
}

CdbTableDef CdbTableDefs::Item(const std::string& name) const {
  auto t = OpenTd(db_).FindTable(name);
  if (!t) ThrowDaoError(err::kItemNotFound, name);
  return CdbTableDef(t);
}

void CdbTableDefs::Append(const CdbTableDef& table) {
  auto& db = OpenTd(db_);
  if (table.Obj()->appended) ThrowDaoError(err::kAlreadyInCollection, table.GetName());
  db.AppendTable(table.Obj());
}

void CdbTableDefs::Delete(const std::string& name) { OpenTd(db_).DeleteTable(name); }

void CdbTableDefs::Refresh() { OpenTd(db_).RefreshTables(); }

}  // namespace platform::dao
