#include "database/schema/schemadecl.h"

#include "platform/win/collate.h"

namespace schema {

namespace {

FieldDecl MakeField(const std::string& name, FieldType type, long size, const std::string& def) {
  FieldDecl f;
  f.name = name;
  f.type = type;
  f.size = size;
  f.defaultValue = def;
  return f;
}

std::vector<std::string> FieldList(std::initializer_list<const char*> fields) {
  std::vector<std::string> out;
  for (const char* f : fields) out.emplace_back(f);
  return out;
}

}  // namespace

TableDecl& TableDecl::Field(FieldDecl field) {
  fields_.push_back(std::move(field));
  return *this;
}

TableDecl& TableDecl::Text(const std::string& name, long size, bool azl, const std::string& def) {
  FieldDecl f = MakeField(name, FieldType::Text, size, def);
  f.allowZeroLength = azl;
  return Field(std::move(f));
}

TableDecl& TableDecl::TextE(const std::string& name, long size) {
  return Text(name, size, true);
}

TableDecl& TableDecl::Memo(const std::string& name, bool azl) {
  FieldDecl f = MakeField(name, FieldType::Memo, 0, {});
  f.allowZeroLength = azl;
  return Field(std::move(f));
}

TableDecl& TableDecl::Bool(const std::string& name, const std::string& def) {
  return Field(MakeField(name, FieldType::Boolean, 0, def));
}
TableDecl& TableDecl::Byte(const std::string& name, const std::string& def) {
  return Field(MakeField(name, FieldType::Byte, 0, def));
}
TableDecl& TableDecl::Integer(const std::string& name, const std::string& def) {
  return Field(MakeField(name, FieldType::Integer, 0, def));
}
TableDecl& TableDecl::Long(const std::string& name, const std::string& def) {
  return Field(MakeField(name, FieldType::Long, 0, def));
}
TableDecl& TableDecl::Counter(const std::string& name) {
  FieldDecl f = MakeField(name, FieldType::Long, 0, {});
  f.autoIncrement = true;
  return Field(std::move(f));
}
TableDecl& TableDecl::Currency(const std::string& name, const std::string& def) {
  return Field(MakeField(name, FieldType::Currency, 0, def));
}
TableDecl& TableDecl::Single(const std::string& name) {
  return Field(MakeField(name, FieldType::Single, 0, {}));
}
TableDecl& TableDecl::Double(const std::string& name, const std::string& def) {
  return Field(MakeField(name, FieldType::Double, 0, def));
}
TableDecl& TableDecl::Date(const std::string& name, const std::string& def) {
  return Field(MakeField(name, FieldType::Date, 0, def));
}
TableDecl& TableDecl::Binary(const std::string& name, long size) {
  return Field(MakeField(name, FieldType::Binary, size, {}));
}
TableDecl& TableDecl::LongBinary(const std::string& name) {
  return Field(MakeField(name, FieldType::LongBinary, 0, {}));
}

TableDecl& TableDecl::Series(const std::string& prefix, int first, int last, FieldType type,
                             const std::string& def) {
  for (int i = first; i <= last; ++i) Field(MakeField(prefix + std::to_string(i), type, 0, def));
  return *this;
}

TableDecl& TableDecl::Primary(const std::string& name, std::initializer_list<const char*> fields) {
  indexes_.push_back(IndexDecl{name, FieldList(fields), true, true, false});
  return *this;
}

TableDecl& TableDecl::Unique(const std::string& name, std::initializer_list<const char*> fields) {
  indexes_.push_back(IndexDecl{name, FieldList(fields), false, true, false});
  return *this;
}

TableDecl& TableDecl::Index(const std::string& name, std::initializer_list<const char*> fields,
                            bool ignoreNulls) {
  indexes_.push_back(IndexDecl{name, FieldList(fields), false, false, ignoreNulls});
  return *this;
}

bool TableDecl::RemoveField(const std::string& name) {
  return std::erase_if(fields_, [&](const FieldDecl& f) { return platform::win::EqualsNoCasePl(f.name, name); }) > 0;
}

bool TableDecl::RemoveIndex(const std::string& name) {
  return std::erase_if(indexes_, [&](const IndexDecl& i) { return platform::win::EqualsNoCasePl(i.name, name); }) > 0;
}

bool TableDecl::ReplaceField(const FieldDecl& field) {
  for (auto& f : fields_) {
    if (platform::win::EqualsNoCasePl(f.name, field.name)) {
      f = field;
      return true;
    }
  }
  return false;
}

TableDecl& TableDecl::AddIndex(IndexDecl index) {
  indexes_.push_back(std::move(index));
  return *this;
}

// Names compare as the database compares them: without regard to case.
const FieldDecl* TableDecl::FindField(const std::string& name) const {
  for (const auto& f : fields_)
    if (platform::win::EqualsNoCasePl(f.name, name)) return &f;
  return nullptr;
}

const IndexDecl* TableDecl::FindIndex(const std::string& name) const {
  for (const auto& i : indexes_)
    if (platform::win::EqualsNoCasePl(i.name, name)) return &i;
  return nullptr;
}

const TableDecl* DatabaseDecl::FindTable(const std::string& name) const {
  for (const auto& t : tables)
    if (platform::win::EqualsNoCasePl(t.name(), name)) return &t;
  return nullptr;
}

TableDecl* DatabaseDecl::FindTable(const std::string& name) {
  for (auto& t : tables)
    if (platform::win::EqualsNoCasePl(t.name(), name)) return &t;
  return nullptr;
}

const DatabaseDecl& SchemaOf(DbKind kind) {
  switch (kind) {
    case DbKind::Firm:
      return FirmSchema();
    case DbKind::Owner:
      return OwnerSchema();
    case DbKind::Main:
      break;
  }
  return MainSchema();
}

}  // namespace schema
