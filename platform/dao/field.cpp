/*
 * Reads and changes fields through handles that stand either on a recordset column or on a field
 * object. Each definition setter copies the current definition, changes the copy and gives it to
 * Apply, which stores it, passes it to the database or refuses it. A collection stands on a table,
 * an index, a relation or a recordset. Changes to an appended table go through its open database,
 * while definitions not yet appended are edited in memory.
 */
#include "platform/dao/field.h"

#include <algorithm>

#include "platform/dao/daoconst.h"
#include "platform/dao/detail/recordsetcore.h"
#include "platform/dao/detail/state.h"
#include "platform/dao/exception.h"

namespace platform::dao {
namespace {

// A null table or a database that no longer exists both end in kObjectInvalid. The returned
// pointer keeps the database state alive for the length of the caller's work.
std::shared_ptr<detail::DbState> DbOfTable(const std::shared_ptr<detail::TableObj>& t) {
  auto db = t ? t->db.lock() : nullptr;
  if (!db) ThrowDaoError(err::kObjectInvalid);
  db->EnsureOpen();
  return db;
}

}  // namespace

CdbField::CdbField() : obj_(std::make_shared<detail::FieldObj>()) {}

// Refusing null here lets the other methods use obj_ without a check whenever rs_ is null.
CdbField::CdbField(std::shared_ptr<detail::FieldObj> obj) : obj_(std::move(obj)) {
  if (!obj_) ThrowDaoError(err::kObjectInvalid);
}

// obj_ stays null for a recordset field, so code that may run for either kind must test rs_ or
// obj_ first. The ordinal is not checked until it is used.
CdbField::CdbField(std::shared_ptr<detail::RecordsetCore> rs, int ordinal)
    : rs_(std::move(rs)), ordinal_(ordinal) {}

// The reference points into the shared column list or field object, so setters must copy it before
// changing anything; otherwise a refused change would already be visible.
const detail::FieldDef& CdbField::Def() const {
  if (rs_) {
    rs_->EnsureOpen();
    rs_->CompleteColumns();
    return rs_->cols.at(static_cast<std::size_t>(ordinal_));
  }
  return obj_->def;
}

// The cases are tried in order. A recordset column cannot be redefined; a field not yet appended
// simply takes the new definition; an appended member of an index or relation is fixed; what
// remains is a field of an appended table, whose whole new definition goes to ChangeField.
void CdbField::Apply(const detail::FieldDef& next) {
  if (rs_) ThrowDaoError(err::kInvalidOperation);
  if (!obj_->appended) {
    obj_->def = next;
    return;
  }
  if (obj_->inIndexOrRelation) ThrowDaoError(err::kInvalidOperation);
  auto table = obj_->table.lock();
  auto db = DbOfTable(table);
  db->ChangeField(*table, *obj_, next);
}

std::string CdbField::GetName() const { return Def().name; }

void CdbField::SetName(const std::string& name) {
  detail::FieldDef next = Def();
  next.name = name;
  Apply(next);
}

short CdbField::GetType() const { return Def().type; }

void CdbField::SetType(short type) {
  detail::FieldDef next = Def();
  next.type = type;
  // Before appending, a type other than text or binary brings its own fixed size, while those two
  // keep the size the caller chose. An appended field passes its old size on with the new type.
  // The null test covers recordset fields, which Apply then refuses.
  if (!obj_ || !obj_->appended)
    next.size = type == dbText || type == dbBinary ? next.size : detail::FixedSize(type);
  Apply(next);
}

long CdbField::GetSize() const { return Def().size; }

void CdbField::SetSize(long size) {
  detail::FieldDef next = Def();
  next.size = size;
  Apply(next);
}

long CdbField::GetAttributes() const { return Def().attributes; }

void CdbField::SetAttributes(long attributes) {
  detail::FieldDef next = Def();
  // On an appended table field only the dbAutoIncrField bit is taken from the argument: passing 0
  // clears that bit and leaves the others as they were. In the other cases the argument replaces
  // the whole value, which lets an index field receive dbDescending.
  if (obj_ && obj_->appended && !obj_->inIndexOrRelation)
    next.attributes = (next.attributes & ~dbAutoIncrField) | (attributes & dbAutoIncrField);
  else
    next.attributes = attributes;
  Apply(next);
}

bool CdbField::GetRequired() const { return Def().required; }

void CdbField::SetRequired(bool required) {
  detail::FieldDef next = Def();
  next.required = required;
  Apply(next);
}

bool CdbField::GetAllowZeroLength() const { return Def().allowZeroLength; }

void CdbField::SetAllowZeroLength(bool allow) {
  detail::FieldDef next = Def();
  next.allowZeroLength = allow;
  Apply(next);
}

std::string CdbField::GetDefaultValue() const { return Def().defaultValue; }

void CdbField::SetDefaultValue(const std::string& expression) {
  detail::FieldDef next = Def();
  next.defaultValue = expression;
  Apply(next);
}

// Converts a value to expression text. Null and empty values give an empty expression, but an
// empty string gives a pair of quotes, so the two remain distinct.
void CdbField::SetDefaultValue(const Variant& value) {
  std::string expr;
  if (value.vt() == VT_BSTR) {
    expr = "\"";
    for (const char c : value.bstrVal()) {
      // An inner quote is doubled so that it does not end the literal: a"b is stored as "a""b".
      if (c == '"') expr.push_back('"');
      expr.push_back(c);
    }
    expr += "\"";
  } else if (!value.IsNull() && !value.IsEmpty()) {
    value.ToText(expr);
  }
  SetDefaultValue(expr);
}

// Within a table the position is found by object identity, not by name. The result 0 can mean the
// first field, but also a field that is in no table.
short CdbField::GetOrdinalPosition() const {
  if (rs_) return static_cast<short>(ordinal_);
  if (auto t = obj_->table.lock()) {
    for (std::size_t i = 0; i < t->fields.size(); ++i)
      if (t->fields[i] == obj_) return static_cast<short>(i);
  }
  return 0;
}

std::string CdbField::GetForeignName() const { return obj_ ? obj_->foreignName : std::string(); }

void CdbField::SetForeignName(const std::string& name) {
  if (rs_ || obj_->appended) ThrowDaoError(err::kInvalidOperation);
  obj_->foreignName = name;
}

Variant CdbField::GetValue() const {
  if (!rs_) ThrowDaoError(err::kInvalidOperation);
  return rs_->Value(ordinal_);
}

void CdbField::SetValue(const Variant& value) {
  if (!rs_) ThrowDaoError(err::kInvalidOperation);
  rs_->SetValue(ordinal_, value);
}

// An appended table loads its detail before its fields are counted. Item depends on this call for
// that loading. A collection without an owner counts 0.
short CdbFields::GetCount() const {
  if (table_) {
    if (table_->appended) DbOfTable(table_)->LoadTableDetail(*table_);
    return static_cast<short>(table_->fields.size());
  }
  if (index_) return static_cast<short>(index_->fields.size());
  if (relation_) return static_cast<short>(relation_->fields.size());
  if (rs_) {
    rs_->EnsureOpen();
    return static_cast<short>(rs_->cols.size());
  }
  return 0;
}

// The range check also rules out a collection without an owner, since its count is 0, so the last
// return is reached only with a recordset.
CdbField CdbFields::Item(int index) const {
  if (index < 0 || index >= GetCount()) ThrowDaoError(err::kItemNotFound, std::to_string(index));
  const auto i = static_cast<std::size_t>(index);
  if (table_) return CdbField(table_->fields[i]);
  if (index_) return CdbField(index_->fields[i]);
  if (relation_) return CdbField(relation_->fields[i]);
  return CdbField(rs_, index);
}

CdbField CdbFields::Item(const std::string& name) const {
  const int n = GetCount();
  for (int i = 0; i < n; ++i) {
    CdbField f = Item(i);
    if (detail::EqualsNoCase(f.GetName(), name)) return f;
  }
  ThrowDaoError(err::kItemNotFound, name);
}

// A field object can be appended only once, and recordsets take no new fields. For an appended
// table the name check is left to AppendField; the other lists are checked here without regard to
// case.
void CdbFields::Append(const CdbField& field) {
  const auto& obj = field.Obj();
  if (!obj || rs_) ThrowDaoError(err::kInvalidOperation);
  if (obj->appended) ThrowDaoError(err::kAlreadyInCollection, obj->def.name);
  if (table_) {
    if (table_->appended) {
      DbOfTable(table_)->AppendField(*table_, obj);
      return;
    }
    for (const auto& f : table_->fields)
      if (detail::EqualsNoCase(f->def.name, obj->def.name))
        ThrowDaoError(err::kFieldDefinedTwice, obj->def.name);
    if (std::find(table_->fields.begin(), table_->fields.end(), obj) == table_->fields.end())
      table_->fields.push_back(obj);
    return;
  }
  auto& list = index_ ? index_->fields : relation_->fields;
  if ((index_ && index_->appended) || (relation_ && relation_->appended))
    ThrowDaoError(err::kInvalidOperation);
  for (const auto& f : list)
    if (detail::EqualsNoCase(f->def.name, obj->def.name))
      ThrowDaoError(err::kFieldDefinedTwice, obj->def.name);
  // Set only after the checks pass, so a refused field stays unchanged. The mark makes Apply
  // reject changes once the field is appended.
  obj->inIndexOrRelation = true;
  list.push_back(obj);
}

void CdbFields::Delete(const std::string& name) {
  if (table_) {
    if (table_->appended) {
      DbOfTable(table_)->DeleteField(*table_, name);
      return;
    }
    const auto before = table_->fields.size();
    // Erasing reports no failure by itself; an unchanged list size shows that no name matched.
    std::erase_if(table_->fields,
                  [&](const auto& f) { return detail::EqualsNoCase(f->def.name, name); });
    if (before == table_->fields.size()) ThrowDaoError(err::kItemNotFound, name);
    return;
  }
  if (!index_ && !relation_) ThrowDaoError(err::kInvalidOperation);
  if ((index_ && index_->appended) || (relation_ && relation_->appended))
    ThrowDaoError(err::kInvalidOperation);
  auto& list = index_ ? index_->fields : relation_->fields;
  const auto before = list.size();
  std::erase_if(list, [&](const auto& f) { return detail::EqualsNoCase(f->def.name, name); });
  if (before == list.size()) ThrowDaoError(err::kItemNotFound, name);
}

// Only an appended table has anything to reload. The database is obtained first, so if that fails
// the loaded flag keeps its value; clearing it afterwards asks for a fresh load.
void CdbFields::Refresh() {
  if (table_ && table_->appended) {
    auto db = DbOfTable(table_);
    table_->detailLoaded = false;
    db->LoadTableDetail(*table_);
  }
}

}  // namespace platform::dao
