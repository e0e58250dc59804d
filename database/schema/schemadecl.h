#pragma once

#include <initializer_list>
#include <string>
#include <vector>

// The current schema of the main, firm and owner databases, declared as data:
// every table with its fields (Jet types and sizes, attributes, defaults), its
// indexes and the relations between tables. New databases are made from it and
// tests compare a database's catalog with it.
namespace schema {

// Jet field types, with the numbers of the database layer.
enum class FieldType : short {
  Boolean = 1,
  Byte = 2,
  Integer = 3,
  Long = 4,
  Currency = 5,
  Single = 6,
  Double = 7,
  Date = 8,
  Binary = 9,
  Text = 10,
  LongBinary = 11,
  Memo = 12,
};

struct FieldDecl {
  std::string name;
  FieldType type = FieldType::Long;
  long size = 0;  // Text and Binary only
  bool autoIncrement = false;
  bool allowZeroLength = false;
  std::string defaultValue;  // a default expression as the database layer takes it; empty: none
};

struct IndexDecl {
  std::string name;
  std::vector<std::string> fields;
  bool primary = false;
  bool unique = false;
  bool ignoreNulls = false;
};

struct RelationDecl {
  std::string name;
  std::string table;         // the parent (one) side
  std::string foreignTable;  // the child (many) side
  std::string field;
  std::string foreignField;
  long attributes = 0;  // dbRelation* bits
};

// Relation attributes used by the declaration.
inline constexpr long kCascadeUpdate = 0x100;
inline constexpr long kCascadeDelete = 0x1000;
inline constexpr long kCascadeBoth = kCascadeUpdate | kCascadeDelete;

// Default expressions used by the declaration.
inline constexpr const char* kFalse = "False";
inline constexpr const char* kTrue = "True";

class TableDecl {
 public:
  explicit TableDecl(std::string name) : name_(std::move(name)) {}

  // Text field; azl gives allow-zero-length, def a default expression.
  TableDecl& Text(const std::string& name, long size, bool azl = false, const std::string& def = {});
  // Text field with allow-zero-length and, as the designed "empty default"
  // (the default expression set to the empty text), no default.
  TableDecl& TextE(const std::string& name, long size);
  TableDecl& Memo(const std::string& name, bool azl = false);
  TableDecl& Bool(const std::string& name, const std::string& def = {});
  TableDecl& Byte(const std::string& name, const std::string& def = {});
  TableDecl& Integer(const std::string& name, const std::string& def = {});
  TableDecl& Long(const std::string& name, const std::string& def = {});
  TableDecl& Counter(const std::string& name);
  TableDecl& Currency(const std::string& name, const std::string& def = {});
  TableDecl& Single(const std::string& name);
  TableDecl& Double(const std::string& name, const std::string& def = {});
  TableDecl& Date(const std::string& name, const std::string& def = {});
  TableDecl& Binary(const std::string& name, long size);
  TableDecl& LongBinary(const std::string& name);
  // Fields prefix+first ... prefix+last of one type (and default).
  TableDecl& Series(const std::string& prefix, int first, int last, FieldType type,
                    const std::string& def = {});
  TableDecl& Field(FieldDecl field);

  TableDecl& Primary(const std::string& name, std::initializer_list<const char*> fields);
  TableDecl& Unique(const std::string& name, std::initializer_list<const char*> fields);
  TableDecl& Index(const std::string& name, std::initializer_list<const char*> fields,
                   bool ignoreNulls = false);

  // Changes of a declared table, for the schemas of older generations; false
  // when there is no field (index) of that name.
  bool RemoveField(const std::string& name);
  bool RemoveIndex(const std::string& name);
  bool ReplaceField(const FieldDecl& field);  // the field of the same name
  TableDecl& AddIndex(IndexDecl index);

  const std::string& name() const { return name_; }
  const std::vector<FieldDecl>& fields() const { return fields_; }
  const std::vector<IndexDecl>& indexes() const { return indexes_; }
  const FieldDecl* FindField(const std::string& name) const;
  const IndexDecl* FindIndex(const std::string& name) const;

 private:
  std::string name_;
  std::vector<FieldDecl> fields_;
  std::vector<IndexDecl> indexes_;
};

// A stored query: SQLite SQL whose ":name" parameters are bound by the caller.
struct QueryDecl {
  std::string name;
  std::string sql;
};

enum class DbKind { Main, Firm, Owner };

struct DatabaseDecl {
  DbKind kind = DbKind::Main;
  // The version mark of a new file (TAG = 100 + version); 0 for none.
  int version = 0;
  std::vector<TableDecl> tables;
  std::vector<RelationDecl> relations;
  std::vector<QueryDecl> queries;

  const TableDecl* FindTable(const std::string& name) const;
  TableDecl* FindTable(const std::string& name);
};

// The declarations at the current generation.
const DatabaseDecl& MainSchema();
const DatabaseDecl& FirmSchema();
const DatabaseDecl& OwnerSchema();
const DatabaseDecl& SchemaOf(DbKind kind);

// The tables that the main, firm and owner declarations are built of; kept
// apart so the register tables can be made alone.
void AddRegisterTables(DatabaseDecl& decl);
void AddEmployeeTables(DatabaseDecl& decl);
// Tables of one layout in more than one database.
TableDecl KontrahentTable();
TableDecl ObsTable();
TableDecl PuTable();

}  // namespace schema
