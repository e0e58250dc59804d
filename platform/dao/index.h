/*
 * Declares the handle for one index and the collection of a table's indexes. Both hold shared
 * pointers, so copying a handle copies no definition, and a change made through one copy shows in
 * the others.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/dao/field.h"

namespace platform::dao {

namespace detail {
struct IndexObj;
struct TableObj;
}  // namespace detail

// An index of a table: its fields (each ascending, or dbDescending) and its
// kind (primary, unique, ignoring nulls, required). An appended index cannot
// change.
class CdbIndex {
 public:
  CdbIndex();
  explicit CdbIndex(std::shared_ptr<detail::IndexObj> obj);

  std::string GetName() const;
  void SetName(const std::string& name);
  bool GetPrimary() const;
  void SetPrimary(bool on);
  bool GetUnique() const;
  void SetUnique(bool on);
  bool GetIgnoreNulls() const;
  void SetIgnoreNulls(bool on);
  bool GetRequired() const;
  void SetRequired(bool on);
  bool GetClustered() const;
  void SetClustered(bool on);
  bool GetForeign() const;

  // The defaults of -1 are passed on unchanged to the function that makes the field.
  CdbField CreateField(const std::string& name = {}, short type = -1, long size = -1);

  // Works on the same index object as obj_, so fields appended here belong to this index. It must
  // stay declared before obj_.
  CdbFields Fields;

  const std::shared_ptr<detail::IndexObj>& Obj() const { return obj_; }

 private:
  detail::IndexObj& Writable();
  std::shared_ptr<detail::IndexObj> obj_;
};

// The indexes of one table definition. The methods use table_ without testing it, so a
// default-constructed collection must be assigned one made from a table before use.
class CdbIndexes {
 public:
  CdbIndexes() = default;
  explicit CdbIndexes(std::shared_ptr<detail::TableObj> table) : table_(std::move(table)) {}

  short GetCount() const;
  CdbIndex Item(int index) const;
  CdbIndex Item(const std::string& name) const;
  CdbIndex operator[](int index) const { return Item(index); }
  CdbIndex operator[](const char* name) const { return Item(std::string(name)); }
  CdbIndex operator[](const std::string& name) const { return Item(name); }
  void Append(const CdbIndex& index);
  void Delete(const std::string& name);
  void Refresh();

 private:
  std::shared_ptr<detail::TableObj> table_;
};

}  // namespace platform::dao
