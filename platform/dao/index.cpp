/*
 * Builds index definitions in memory, attaches them to a table and finds them again by position or
 * name. Handles share one index object, and setters reach it through Writable, which refuses once
 * the index is appended. The collection edits the table's own list while the table is not
 * appended; after that it hands additions and deletions to the open database.
 */
#include "platform/dao/index.h"

#include "platform/dao/daoconst.h"
#include "platform/dao/detail/state.h"
#include "platform/dao/exception.h"

namespace platform::dao {

CdbIndex::CdbIndex() : CdbIndex(std::make_shared<detail::IndexObj>()) {}

// Members are initialized in declaration order, so Fields copies the pointer before obj_ takes it
// over. Declaring obj_ ahead of Fields would leave Fields with an empty pointer.
CdbIndex::CdbIndex(std::shared_ptr<detail::IndexObj> obj) : Fields(obj), obj_(std::move(obj)) {}

// Every setter passes through here, so this one test is what keeps an appended index unchanged.
detail::IndexObj& CdbIndex::Writable() {
  if (obj_->appended) ThrowDaoError(err::kInvalidOperation);
  return *obj_;
}

std::string CdbIndex::GetName() const { return obj_->name; }
void CdbIndex::SetName(const std::string& name) { Writable().name = name; }
bool CdbIndex::GetPrimary() const { return obj_->primary; }
void CdbIndex::SetPrimary(bool on) { Writable().primary = on; }
// A primary index reads as unique whatever its own flag says: after SetPrimary(true) and
// SetUnique(false) this still returns true. GetRequired treats a primary index the same way.
bool CdbIndex::GetUnique() const { return obj_->unique || obj_->primary; }
void CdbIndex::SetUnique(bool on) { Writable().unique = on; }
bool CdbIndex::GetIgnoreNulls() const { return obj_->ignoreNulls; }
void CdbIndex::SetIgnoreNulls(bool on) { Writable().ignoreNulls = on; }
bool CdbIndex::GetRequired() const { return obj_->required || obj_->primary; }
void CdbIndex::SetRequired(bool on) { Writable().required = on; }
bool CdbIndex::GetClustered() const { return obj_->clustered; }
void CdbIndex::SetClustered(bool on) { Writable().clustered = on; }
bool CdbIndex::GetForeign() const { return obj_->foreign; }

// Only makes the field; it joins the index when the caller passes it to Fields.Append.
CdbField CdbIndex::CreateField(const std::string& name, short type, long size) {
  return CdbField(detail::NewMemberField(name, type, size));
}

namespace {

std::shared_ptr<detail::DbState> DbOfIndexes(const std::shared_ptr<detail::TableObj>& t) {
  auto db = t ? t->db.lock() : nullptr;
  if (!db) ThrowDaoError(err::kObjectInvalid);
  db->EnsureOpen();
  return db;
}

}  // namespace

short CdbIndexes::GetCount() const {
  if (table_->appended) DbOfIndexes(table_)->LoadTableDetail(*table_);
  return static_cast<short>(table_->indexes.size());
}

CdbIndex CdbIndexes::Item(int index) const {
  if (index < 0 || index >= GetCount()) ThrowDaoError(err::kItemNotFound, std::to_string(index));
  return CdbIndex(table_->indexes[static_cast<std::size_t>(index)]);
}

CdbIndex CdbIndexes::Item(const std::string& name) const {
  // The count is taken first because it loads an appended table's indexes, and the loop then reads
  // that list directly.
  const int n = GetCount();
  for (int i = 0; i < n; ++i)
    if (detail::EqualsNoCase(table_->indexes[static_cast<std::size_t>(i)]->name, name))
      return CdbIndex(table_->indexes[static_cast<std::size_t>(i)]);
  ThrowDaoError(err::kItemNotFound, name);
}

void CdbIndexes::Append(const CdbIndex& index) {
  const auto& ix = index.Obj();
  if (ix->appended) ThrowDaoError(err::kAlreadyInCollection, ix->name);
  if (table_->appended) {
    DbOfIndexes(table_)->AppendIndex(*table_, ix);
    return;
  }
  // These checks apply only to a table not yet appended. The list may hold one index per name,
  // ignoring case, and a single primary index. The new index is added after the whole list has
  // passed, so a refusal leaves the list as it was.
  for (const auto& other : table_->indexes) {
    if (detail::EqualsNoCase(other->name, ix->name)) ThrowDaoError(err::kIndexExists, ix->name);
    if (other->primary && ix->primary) ThrowDaoError(err::kPrimaryKeyExists);
  }
  table_->indexes.push_back(ix);
}

void CdbIndexes::Delete(const std::string& name) {
  if (table_->appended) {
    DbOfIndexes(table_)->DeleteIndex(*table_, name);
    return;
  }
  const auto before = table_->indexes.size();
  std::erase_if(table_->indexes,
                [&](const auto& ix) { return detail::EqualsNoCase(ix->name, name); });
  if (before == table_->indexes.size()) ThrowDaoError(err::kItemNotFound, name);
}

void CdbIndexes::Refresh() {
  if (table_->appended) {
    auto db = DbOfIndexes(table_);
    // Cleared after the database is known to be open, so that LoadTableDetail is asked for a fresh
    // load.
    table_->detailLoaded = false;
    db->LoadTableDetail(*table_);
  }
}

}  // namespace platform::dao
