#pragma once

#include <memory>
#include <string>

#include "platform/dao/variant.h"

namespace platform::dao {

namespace detail {
struct DbState;
struct PropertyObj;
}  // namespace detail

// A database property: the engine's own (Name, Connect, Transactions,
// Updatable, CollatingOrder, QueryTimeout, Version) followed by those the
// program appended (the version mark TAG). Values keep the property's type.
class CdbProperty {
 public:
  CdbProperty();
  explicit CdbProperty(std::shared_ptr<detail::PropertyObj> obj);

  std::string GetName() const;
  void SetName(const std::string& name);
  short GetType() const;
  void SetType(short type);
  Variant GetValue() const;
  void SetValue(const Variant& value);
  bool GetInherited() const { return false; }

  const std::shared_ptr<detail::PropertyObj>& Obj() const { return obj_; }

 private:
  std::shared_ptr<detail::PropertyObj> obj_;
};

class CdbProperties {
 public:
  CdbProperties() = default;
  explicit CdbProperties(std::shared_ptr<detail::DbState> db) : db_(std::move(db)) {}

  short GetCount() const;
  CdbProperty Item(int index) const;
  // Error 3270 when there is no such property.
  CdbProperty Item(const std::string& name) const;
  CdbProperty operator[](int index) const { return Item(index); }
  CdbProperty operator[](const char* name) const { return Item(std::string(name)); }
  CdbProperty operator[](const std::string& name) const { return Item(name); }
  void Append(const CdbProperty& property);
  void Delete(const std::string& name);
  void Refresh();

 private:
  std::shared_ptr<detail::DbState> db_;
};

}  // namespace platform::dao
