#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/dao/recordset.h"
#include "platform/dao/variant.h"

namespace platform::dao {

namespace detail {
struct DbState;
struct QueryObj;
}  // namespace detail

// A query: SQLite SQL whose parameters (":name", "@name", "$name" or "?")
// receive the values set with SetParamValue, always bound, never pasted into
// the text. A named query is kept in the database; an unnamed one lives as
// long as its handles.
class CdbQueryDef {
 public:
  CdbQueryDef();
  CdbQueryDef(std::shared_ptr<detail::DbState> db, std::shared_ptr<detail::QueryObj> obj);

  std::string GetName() const;
  std::string GetSQL() const;
  void SetSQL(const std::string& sql);
  // The number of parameters of the text and their names ("?1" for an
  // unnamed one).
  short GetParameterCount() const;
  std::string GetParameterName(int index) const;
  void SetParamValue(const std::string& name, const Variant& value);
  void SetParamValue(int index, const Variant& value);
  Variant GetParamValue(const std::string& name) const;
  long GetRecordsAffected() const;

  void Execute(int options = 0);
  CdbRecordset OpenRecordset(int type = -1, int options = 0);
  void Close();

  const std::shared_ptr<detail::QueryObj>& Obj() const { return obj_; }

 private:
  std::vector<Variant> Bound() const;
  std::shared_ptr<detail::DbState> db_;
  std::shared_ptr<detail::QueryObj> obj_;
};

class CdbQueryDefs {
 public:
  CdbQueryDefs() = default;
  explicit CdbQueryDefs(std::shared_ptr<detail::DbState> db) : db_(std::move(db)) {}

  short GetCount() const;
  CdbQueryDef Item(int index) const;
  CdbQueryDef Item(const std::string& name) const;
  CdbQueryDef operator[](int index) const { return Item(index); }
  CdbQueryDef operator[](const char* name) const { return Item(std::string(name)); }
  CdbQueryDef operator[](const std::string& name) const { return Item(name); }
  void Append(const CdbQueryDef& query);
  void Delete(const std::string& name);
  void Refresh();

 private:
  std::shared_ptr<detail::DbState> db_;
};

}  // namespace platform::dao
