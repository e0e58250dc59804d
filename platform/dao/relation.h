#pragma once

#include <memory>
#include <string>

#include "platform/dao/field.h"

namespace platform::dao {

namespace detail {
struct DbState;
struct RelationObj;
}  // namespace detail

// A relation between a table and a foreign table: pairs of fields (the
// field's name in the table, its foreign name in the foreign table) and the
// attributes (dbRelationUpdateCascade 256, dbRelationDeleteCascade 4096,
// dbRelationDontEnforce 2). The layer enforces it on every write.
class CdbRelation {
 public:
  CdbRelation();
  explicit CdbRelation(std::shared_ptr<detail::RelationObj> obj);

  std::string GetName() const;
  void SetName(const std::string& name);
  std::string GetTable() const;
  void SetTable(const std::string& table);
  std::string GetForeignTable() const;
  void SetForeignTable(const std::string& table);
  long GetAttributes() const;
  void SetAttributes(long attributes);

  CdbField CreateField(const std::string& name = {}, short type = -1, long size = -1);

  CdbFields Fields;

  const std::shared_ptr<detail::RelationObj>& Obj() const { return obj_; }

 private:
  detail::RelationObj& Writable();
  std::shared_ptr<detail::RelationObj> obj_;
};

class CdbRelations {
 public:
  CdbRelations() = default;
  explicit CdbRelations(std::shared_ptr<detail::DbState> db) : db_(std::move(db)) {}

  short GetCount() const;
  CdbRelation Item(int index) const;
  CdbRelation Item(const std::string& name) const;
  CdbRelation operator[](int index) const { return Item(index); }
  CdbRelation operator[](const char* name) const { return Item(std::string(name)); }
  CdbRelation operator[](const std::string& name) const { return Item(name); }
  void Append(const CdbRelation& relation);
  void Delete(const std::string& name);
  void Refresh();

 private:
  std::shared_ptr<detail::DbState> db_;
};

}  // namespace platform::dao
