#pragma once

#include <memory>
#include <string>

#include "platform/dao/field.h"
#include "platform/dao/index.h"
#include "platform/dao/recordset.h"

namespace platform::dao {

namespace detail {
struct DbState;
struct TableObj;
}  // namespace detail

// A table definition. Made by CdbDatabase::CreateTableDef and filled with
// fields and indexes before it is appended to TableDefs; once appended,
// appending or deleting a field or an index changes the table at once.
class CdbTableDef {
 public:
  CdbTableDef();
  explicit CdbTableDef(std::shared_ptr<detail::TableObj> obj);

  std::string GetName() const;
  // Renames an appended table.
  void SetName(const std::string& name);
  long GetAttributes() const;
  void SetAttributes(long attributes);
  std::string GetConnect() const { return {}; }
  std::string GetSourceTableName() const { return {}; }
  bool GetUpdatable() const;
  long GetRecordCount() const;

  CdbField CreateField(const std::string& name = {}, short type = -1, long size = -1);
  CdbIndex CreateIndex(const std::string& name = {});
  CdbRecordset OpenRecordset(int type = -1, int options = 0);

  CdbFields Fields;
  CdbIndexes Indexes;

  const std::shared_ptr<detail::TableObj>& Obj() const { return obj_; }

 private:
  std::shared_ptr<detail::TableObj> obj_;
};

// The table definitions of a database, system tables included.
class CdbTableDefs {
 public:
  CdbTableDefs() = default;
  explicit CdbTableDefs(std::shared_ptr<detail::DbState> db) : db_(std::move(db)) {}

  short GetCount() const;
  CdbTableDef Item(int index) const;
  // Found without regard to case; error 3265 when there is none.
  CdbTableDef Item(const std::string& name) const;
  CdbTableDef operator[](int index) const { return Item(index); }
  CdbTableDef operator[](const char* name) const { return Item(std::string(name)); }
  CdbTableDef operator[](const std::string& name) const { return Item(name); }
  void Append(const CdbTableDef& table);
  void Delete(const std::string& name);
  void Refresh();

 private:
  std::shared_ptr<detail::DbState> db_;
};

}  // namespace platform::dao
