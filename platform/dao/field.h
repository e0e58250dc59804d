#pragma once

#include <memory>
#include <string>

#include "platform/dao/variant.h"

namespace platform::dao {

namespace detail {
struct FieldDef;
struct FieldObj;
struct IndexObj;
struct RelationObj;
struct TableObj;
class RecordsetCore;
}  // namespace detail

// A field: of a table definition (name, type, size, attributes, required,
// allow-zero-length, default value), of an index (name and dbDescending), of
// a relation (name and the foreign name), or of a recordset (the metadata and
// the value of the current row). Handles share the object they reach; a
// change to a field of an appended table changes the table at once.
class CdbField {
 public:
  CdbField();
  explicit CdbField(std::shared_ptr<detail::FieldObj> obj);
  CdbField(std::shared_ptr<detail::RecordsetCore> rs, int ordinal);

  std::string GetName() const;
  void SetName(const std::string& name);
  short GetType() const;
  void SetType(short type);
  long GetSize() const;
  void SetSize(long size);
  long GetAttributes() const;
  void SetAttributes(long attributes);
  bool GetRequired() const;
  void SetRequired(bool required);
  bool GetAllowZeroLength() const;
  void SetAllowZeroLength(bool allow);
  std::string GetDefaultValue() const;
  void SetDefaultValue(const std::string& expression);
  void SetDefaultValue(const Variant& value);
  short GetOrdinalPosition() const;
  std::string GetForeignName() const;
  void SetForeignName(const std::string& name);

  // Recordset fields only: the value of the current row (or of the row being
  // edited or added).
  Variant GetValue() const;
  void SetValue(const Variant& value);

  const std::shared_ptr<detail::FieldObj>& Obj() const { return obj_; }

 private:
  const detail::FieldDef& Def() const;
  void Apply(const detail::FieldDef& next);

  std::shared_ptr<detail::FieldObj> obj_;
  std::shared_ptr<detail::RecordsetCore> rs_;
  int ordinal_ = -1;
};

// The fields of a table definition, an index, a relation or a recordset.
class CdbFields {
 public:
  CdbFields() = default;
  explicit CdbFields(std::shared_ptr<detail::TableObj> table) : table_(std::move(table)) {}
  explicit CdbFields(std::shared_ptr<detail::IndexObj> index) : index_(std::move(index)) {}
  explicit CdbFields(std::shared_ptr<detail::RelationObj> relation)
      : relation_(std::move(relation)) {}
  explicit CdbFields(std::shared_ptr<detail::RecordsetCore> rs) : rs_(std::move(rs)) {}

  short GetCount() const;
  CdbField Item(int index) const;
  // Found without regard to case; error 3265 when there is none.
  CdbField Item(const std::string& name) const;
  CdbField operator[](int index) const { return Item(index); }
  CdbField operator[](const char* name) const { return Item(std::string(name)); }
  CdbField operator[](const std::string& name) const { return Item(name); }
  void Append(const CdbField& field);
  void Delete(const std::string& name);
  void Refresh();

 private:
  std::shared_ptr<detail::TableObj> table_;
  std::shared_ptr<detail::IndexObj> index_;
  std::shared_ptr<detail::RelationObj> relation_;
  std::shared_ptr<detail::RecordsetCore> rs_;
};

}  // namespace platform::dao
