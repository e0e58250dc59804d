/*
 * Gives access to the properties of a database. Collection calls go through OpenProps, which makes
 * sure the database is open and its list loaded before the list is touched. A property can be
 * edited freely until it is appended; from then on its name and type are fixed, and a new value
 * goes through the database.
 */
#include "platform/dao/property.h"

#include "platform/dao/daoconst.h"
#include "platform/dao/detail/state.h"
#include "platform/dao/exception.h"

namespace platform::dao {
namespace {

// The open check comes before loading, which needs an open database. The reference is valid as
// long as the caller holds its pointer.
detail::DbState& OpenProps(const std::shared_ptr<detail::DbState>& db) {
  if (!db) ThrowDaoError(err::kObjectInvalid);
  db->EnsureOpen();
  db->LoadProperties();
  return *db;
}

}  // namespace

CdbProperty::CdbProperty() : obj_(std::make_shared<detail::PropertyObj>()) {}

CdbProperty::CdbProperty(std::shared_ptr<detail::PropertyObj> obj) : obj_(std::move(obj)) {}

std::string CdbProperty::GetName() const { return obj_->name; }

void CdbProperty::SetName(const std::string& name) {
  if (obj_->appended) ThrowDaoError(err::kInvalidOperation);
  obj_->name = name;
}

short CdbProperty::GetType() const { return obj_->type; }

void CdbProperty::SetType(short type) {
  if (obj_->appended) ThrowDaoError(err::kInvalidOperation);
  obj_->type = type;
}

Variant CdbProperty::GetValue() const { return obj_->value; }

void CdbProperty::SetValue(const Variant& value) {
  if (!obj_->appended) {
    obj_->value = value;
    return;
  }
  // An appended property whose database no longer exists fails with kObjectInvalid, though
  // GetValue can still read the value it holds.
  auto db = obj_->db.lock();
  if (!db) ThrowDaoError(err::kObjectInvalid);
  db->EnsureOpen();
  db->SetProperty(*obj_, value);
}

short CdbProperties::GetCount() const {
  return static_cast<short>(OpenProps(db_).properties.size());
}

CdbProperty CdbProperties::Item(int index) const {
  auto& db = OpenProps(db_);
  // With three properties the positions 0 to 2 are valid; 3 or -1 fails with kPropertyNotFound and
  // the position as its argument.
  if (index < 0 || index >= static_cast<int>(db.properties.size()))
    ThrowDaoError(err::kPropertyNotFound, std::to_string(index));
  return CdbProperty(db.properties[static_cast<std::size_t>(index)]);
}

CdbProperty CdbProperties::Item(const std::string& name) const {
  for (const auto& p : OpenProps(db_).properties)
    if (detail::EqualsNoCase(p->name, name)) return CdbProperty(p);
  ThrowDaoError(err::kPropertyNotFound, name);
}

void CdbProperties::Append(const CdbProperty& property) {
  OpenProps(db_).AppendProperty(property.Obj());
}

void CdbProperties::Delete(const std::string& name) { OpenProps(db_).DeleteProperty(name); }

void CdbProperties::Refresh() {
  // Checked here as well because the flag is written before OpenProps makes its own check.
  // Clearing the flag first asks that call for a fresh load.
  if (!db_) ThrowDaoError(err::kObjectInvalid);
  db_->propertiesLoaded = false;
  OpenProps(db_);
}

}  // namespace platform::dao
