#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "database/schema/schemadecl.h"
#include "platform/dao/database.h"

// What the schema upgrade steps of generations 11 to 71 do to the tables of
// each kind of database file, declared as data: the steps apply it around
// their data conversions, and SchemaAt undoes it from the current declaration
// down to the schema of any of those generations.
namespace schema {

enum class ChangeKind {
  CreateTable,     // made anew: one of that name is deleted first
  DropTable,       // deleted when present; the declaration holds the shape the step reads
  AddField,        // appended when missing
  DropField,       // deleted when present; the declaration holds the old shape
  ReplaceField,    // re-created through the working field "aux": old shape to new
  CreateIndex,     // appended when missing
  DropIndex,       // deleted when present; the declaration holds the old shape
  CreateRelation,  // made anew: one of that name is deleted first
  CreateQuery,     // a stored query appended when missing
};

struct SchemaChange {
  ChangeKind kind = ChangeKind::AddField;
  std::string table;
  TableDecl created{""};    // CreateTable, DropTable
  FieldDecl field;          // AddField, DropField; ReplaceField: the new shape
  FieldDecl oldField;       // ReplaceField
  bool copyValues = false;  // ReplaceField: the old values go into the new field as they are
  std::string working;      // ReplaceField: the working field's name
  IndexDecl index;
  RelationDecl relation;
  QueryDecl query;
};

// The working field through which a field is re-created.
inline constexpr const char* kWorkingField = "aux";

// The changes one step makes to one kind of file, and for firm and owner
// files the version mark it expects and the one it writes. Shapes named only
// by their table and name are those of the current declaration (where that
// departs on purpose from a step's text, the step makes the declared shape).
class FileChanges {
 public:
  FileChanges(DbKind kind, int expected = 0, int target = 0);

  FileChanges& Add(const char* table, std::initializer_list<const char*> fields);
  FileChanges& AddSeries(const char* table, const char* prefix, int first, int last);
  // Fields (and indexes) in shapes of their own: ones a later step changes.
  FileChanges& Add(const TableDecl& fields);
  // Fields and indexes deleted, each in its old shape.
  FileChanges& Drop(const TableDecl& old);
  // Each field of old re-created in its current shape, through kWorkingField
  // or, for several fields of one table, through the working fields named.
  FileChanges& Replace(const TableDecl& old, bool copyValues,
                       std::initializer_list<const char*> working = {});
  // The same to the shapes of now (fields a later step changes again).
  FileChanges& Replace(const TableDecl& old, const TableDecl& now, bool copyValues);
  FileChanges& Create(const char* table);
  FileChanges& Create(const TableDecl& table);
  FileChanges& DropTable(const TableDecl& old);
  FileChanges& Index(const char* table, const char* index);
  FileChanges& Relate(const char* relation);
  FileChanges& Query(const char* query);

  DbKind kind() const { return kind_; }
  int expected() const { return expected_; }
  int target() const { return target_; }
  const std::vector<SchemaChange>& changes() const { return changes_; }

 private:
  const TableDecl& Current(const char* table) const;
  FieldDecl CurrentField(const char* table, const std::string& field) const;

  DbKind kind_;
  int expected_;
  int target_;
  std::vector<SchemaChange> changes_;
};

struct StepSchema {
  int generation = 0;
  std::vector<FileChanges> files;  // at most one per kind

  const FileChanges* Of(DbKind kind) const;
};

// The declarations of the steps of generations 11 to 38 (the restructuring,
// to 40) and 40 to 71 in chain order; null for a generation without a step here.
const std::vector<StepSchema>& StepSchemas();
const StepSchema* FindStepSchema(int generation);

// The schema of a kind of file in a folder at generation 11 to 27, 29 to 38 or
// 40 to the current one:
// the current declaration with the changes of every step from that
// generation up undone, and the version mark such a file carries (for the
// main database the generation itself).
DatabaseDecl SchemaAt(DbKind kind, int generation);
// The same over the given steps (those declared so far).
DatabaseDecl SchemaBefore(DbKind kind, int generation, const std::vector<StepSchema>& steps);

// The changes around a step's data conversion, in one open database (a
// database error passes to the caller). Before: what is made anew is deleted
// and made, fields are appended, working fields made (and filled when the
// values are only copied). After: indexes and fields are deleted, re-created
// fields take their place, tables are deleted, new indexes and missing stored
// queries appended. Every change tests whether it is still to be made, so a
// part already made is passed over.
void ApplyChangesBefore(platform::dao::CdbDatabase& db, const FileChanges& changes);
// A change for which skip answers true is not made (a step that finds a part
// of its work done otherwise).
void ApplyChangesAfter(platform::dao::CdbDatabase& db, const FileChanges& changes,
                       const std::function<bool(const SchemaChange&)>& skip = {});

// The declarations of each group of steps, gathered by StepSchemas.
void AddStepSchemas40to43(std::vector<StepSchema>& steps);
void AddStepSchemas44to47(std::vector<StepSchema>& steps);
void AddStepSchemas48to54(std::vector<StepSchema>& steps);
void AddStepSchemas55(std::vector<StepSchema>& steps);
void AddStepSchemas57(std::vector<StepSchema>& steps);
void AddStepSchemas58to60(std::vector<StepSchema>& steps);
void AddStepSchemas61to63(std::vector<StepSchema>& steps);
void AddStepSchemas64(std::vector<StepSchema>& steps);
void AddStepSchemas65(std::vector<StepSchema>& steps);
void AddStepSchemas66(std::vector<StepSchema>& steps);
void AddStepSchemas67(std::vector<StepSchema>& steps);
void AddStepSchemas68(std::vector<StepSchema>& steps);
void AddStepSchemas69(std::vector<StepSchema>& steps);
void AddStepSchemas70(std::vector<StepSchema>& steps);
void AddStepSchemas71(std::vector<StepSchema>& steps);
// Put first, after the others: it takes its shapes from them.
void AddStepSchemas38(std::vector<StepSchema>& steps);
// The older steps, each put first after the one above it.
void AddStepSchemas37(std::vector<StepSchema>& steps);
void AddStepSchemas35to36(std::vector<StepSchema>& steps);
void AddStepSchemas32to34(std::vector<StepSchema>& steps);
void AddStepSchemas30(std::vector<StepSchema>& steps);
void AddStepSchemas27(std::vector<StepSchema>& steps);
void AddStepSchemas24to25(std::vector<StepSchema>& steps);
void AddStepSchemas17to22(std::vector<StepSchema>& steps);
void AddStepSchemas16(std::vector<StepSchema>& steps);
void AddStepSchemas11to15(std::vector<StepSchema>& steps);

}  // namespace schema
