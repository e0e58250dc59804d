#include "platform/dao/relation.h"

#include "platform/dao/daoconst.h"
#include "platform/dao/detail/state.h"
#include "platform/dao/exception.h"

namespace platform::dao {
namespace {

detail::DbState& OpenDb(const std::shared_ptr<detail::DbState>& db) {
  if (!db) ThrowDaoError(err::kObjectInvalid);
  db->EnsureOpen();
  return *db;
}

}  // namespace

CdbRelation::CdbRelation() : CdbRelation(std::make_shared<detail::RelationObj>()) {}

CdbRelation::CdbRelation(std::shared_ptr<detail::RelationObj> obj)
    : Fields(obj), obj_(std::move(obj)) {}

detail::RelationObj& CdbRelation::Writable() {
  if (obj_->appended) ThrowDaoError(err::kInvalidOperation);
  return *obj_;
}

std::string CdbRelation::GetName() const { return obj_->name; }
void CdbRelation::SetName(const std::string& name) { Writable().name = name; }
std::string CdbRelation::GetTable() const { return obj_->table; }
void CdbRelation::SetTable(const std::string& table) { Writable().table = table; }
std::string CdbRelation::GetForeignTable() const { return obj_->foreignTable; }
void CdbRelation::SetForeignTable(const std::string& table) { Writable().foreignTable = table; }
long CdbRelation::GetAttributes() const { return obj_->attributes; }
void CdbRelation::SetAttributes(long attributes) { Writable().attributes = attributes; }

CdbField CdbRelation::CreateField(const std::string& name, short type, long size) {
  return CdbField(detail::NewMemberField(name, type, size));
}

short CdbRelations::GetCount() const {
  auto& db = OpenDb(db_);
  db.LoadRelations();
  return static_cast<short>(db.relations.size());
}

CdbRelation CdbRelations::Item(int index) const {
  auto& db = OpenDb(db_);
  db.LoadRelations();
  if (index < 0 || index >= static_cast<int>(db.relations.size()))
    ThrowDaoError(err::kItemNotFound, std::to_string(index));
  return CdbRelation(db.relations[static_cast<std::size_t>(index)]);
}

CdbRelation CdbRelations::Item(const std::string& name) const {
  auto& db = OpenDb(db_);
  db.LoadRelations();
  for (const auto& r : db.relations)
    if (detail::EqualsNoCase(r->name, name)) return CdbRelation(r);
  ThrowDaoError(err::kItemNotFound, name);
}

void CdbRelations::Append(const CdbRelation& relation) {
  if (relation.Obj()->appended) ThrowDaoError(err::kAlreadyInCollection, relation.GetName());
  OpenDb(db_).AppendRelation(relation.Obj());
}

void CdbRelations::Delete(const std::string& name) { OpenDb(db_).DeleteRelation(name); }

void CdbRelations::Refresh() {
  auto& db = OpenDb(db_);
  db.relationsLoaded = false;
  db.LoadRelations();
}

}  // namespace platform::dao
