#include "database/upgrade/stepschema.h"

#include <algorithm>
#include <stdexcept>

#include "database/folder/databaseini.h"
#include "database/pool/dbhelpers.h"
#include "database/schema/schemabuild.h"
#include "platform/win/collate.h"

namespace schema {

namespace dao = platform::dao;

namespace {

bool SameName(const std::string& a, const std::string& b) {
  return platform::win::EqualsNoCasePl(a, b);
}

[[noreturn]] void Inconsistent(const std::string& what) {
  throw std::logic_error("upgrade step declarations: " + what);
}

SchemaChange Change(ChangeKind kind, const std::string& table) {
  SchemaChange c;
  c.kind = kind;
  c.table = table;
  return c;
}

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

}  // namespace

FileChanges::FileChanges(DbKind kind, int expected, int target)
    : kind_(kind), expected_(expected), target_(target) {}

const TableDecl& FileChanges::Current(const char* table) const {
  const TableDecl* t = SchemaOf(kind_).FindTable(table);
  if (!t) Inconsistent(std::string("no table ") + table);
  return *t;
}

FieldDecl FileChanges::CurrentField(const char* table, const std::string& field) const {
  const FieldDecl* f = Current(table).FindField(field);
  if (!f) Inconsistent(std::string("no field ") + table + "." + field);
  return *f;
}

FileChanges& FileChanges::Add(const char* table, std::initializer_list<const char*> fields) {
  for (const char* name : fields) {
    SchemaChange c = Change(ChangeKind::AddField, table);
    c.field = CurrentField(table, name);
    changes_.push_back(std::move(c));
  }
  return *this;
}

FileChanges& FileChanges::AddSeries(const char* table, const char* prefix, int first, int last) {
  for (int i = first; i <= last; ++i) {
    SchemaChange c = Change(ChangeKind::AddField, table);
    c.field = CurrentField(table, prefix + std::to_string(i));
    changes_.push_back(std::move(c));
  }
  return *this;
}

FileChanges& FileChanges::Add(const TableDecl& fields) {
  for (const FieldDecl& f : fields.fields()) {
    SchemaChange c = Change(ChangeKind::AddField, fields.name());
    c.field = f;
    changes_.push_back(std::move(c));
  }
  for (const IndexDecl& i : fields.indexes()) {
    SchemaChange c = Change(ChangeKind::CreateIndex, fields.name());
    c.index = i;
    changes_.push_back(std::move(c));
  }
  return *this;
}

FileChanges& FileChanges::Drop(const TableDecl& old) {
  for (const IndexDecl& i : old.indexes()) {
    SchemaChange c = Change(ChangeKind::DropIndex, old.name());
    c.index = i;
    changes_.push_back(std::move(c));
  }
  for (const FieldDecl& f : old.fields()) {
    SchemaChange c = Change(ChangeKind::DropField, old.name());
    c.field = f;
    changes_.push_back(std::move(c));
  }
  return *this;
}

FileChanges& FileChanges::Replace(const TableDecl& old, bool copyValues,
                                  std::initializer_list<const char*> working) {
  if (working.size() != 0 && working.size() != old.fields().size())
    Inconsistent("working fields of " + old.name());
  auto name = working.begin();
  for (const FieldDecl& f : old.fields()) {
    SchemaChange c = Change(ChangeKind::ReplaceField, old.name());
    c.field = CurrentField(old.name().c_str(), f.name);
    c.oldField = f;
    c.copyValues = copyValues;
    c.working = working.size() != 0 ? *name++ : kWorkingField;
    changes_.push_back(std::move(c));
  }
  return *this;
}

FileChanges& FileChanges::Replace(const TableDecl& old, const TableDecl& now, bool copyValues) {
  if (old.fields().size() != now.fields().size()) Inconsistent("replaced fields of " + old.name());
  for (std::size_t i = 0; i < old.fields().size(); ++i) {
    SchemaChange c = Change(ChangeKind::ReplaceField, old.name());
    c.field = now.fields()[i];
    c.oldField = old.fields()[i];
    c.copyValues = copyValues;
    c.working = kWorkingField;
    changes_.push_back(std::move(c));
  }
  return *this;
}

FileChanges& FileChanges::Create(const char* table) { return Create(Current(table)); }

FileChanges& FileChanges::Create(const TableDecl& table) {
  SchemaChange c = Change(ChangeKind::CreateTable, table.name());
  c.created = table;
  changes_.push_back(std::move(c));
  return *this;
}

FileChanges& FileChanges::DropTable(const TableDecl& old) {
  SchemaChange c = Change(ChangeKind::DropTable, old.name());
  c.created = old;
  changes_.push_back(std::move(c));
  return *this;
}

FileChanges& FileChanges::Index(const char* table, const char* index) {
  const IndexDecl* i = Current(table).FindIndex(index);
  if (!i) Inconsistent(std::string("no index ") + table + "." + index);
  SchemaChange c = Change(ChangeKind::CreateIndex, table);
  c.index = *i;
  changes_.push_back(std::move(c));
  return *this;
}

FileChanges& FileChanges::Relate(const char* relation) {
  for (const RelationDecl& r : SchemaOf(kind_).relations) {
    if (r.name == relation) {
      SchemaChange c = Change(ChangeKind::CreateRelation, r.foreignTable);
      c.relation = r;
      changes_.push_back(std::move(c));
      return *this;
    }
  }
  Inconsistent(std::string("no relation ") + relation);
}

FileChanges& FileChanges::Query(const char* query) {
  for (const QueryDecl& q : SchemaOf(kind_).queries) {
    if (q.name == query) {
      SchemaChange c = Change(ChangeKind::CreateQuery, {});
      c.query = q;
      changes_.push_back(std::move(c));
      return *this;
    }
  }
  Inconsistent(std::string("no query ") + query);
}

const FileChanges* StepSchema::Of(DbKind kind) const {
  for (const FileChanges& f : files)
    if (f.kind() == kind) return &f;
  return nullptr;
}

const std::vector<StepSchema>& StepSchemas() {
  static const std::vector<StepSchema> steps = [] {
    std::vector<StepSchema> s;
    AddStepSchemas40to43(s);
    AddStepSchemas44to47(s);
    AddStepSchemas48to54(s);
    AddStepSchemas55(s);
    AddStepSchemas57(s);
    AddStepSchemas58to60(s);
    AddStepSchemas61to63(s);
    AddStepSchemas64(s);
    AddStepSchemas65(s);
    AddStepSchemas66(s);
    AddStepSchemas67(s);
    AddStepSchemas68(s);
    AddStepSchemas69(s);
    AddStepSchemas70(s);
    AddStepSchemas71(s);
    // The restructuring makes its tables as the later steps find them.
    AddStepSchemas38(s);
    AddStepSchemas37(s);
    AddStepSchemas35to36(s);
    AddStepSchemas32to34(s);
    AddStepSchemas30(s);
    AddStepSchemas27(s);
    AddStepSchemas24to25(s);
    AddStepSchemas17to22(s);
    AddStepSchemas16(s);
    AddStepSchemas11to15(s);
    return s;
  }();
  return steps;
}

const StepSchema* FindStepSchema(int generation) {
  for (const StepSchema& s : StepSchemas())
    if (s.generation == generation) return &s;
  return nullptr;
}

namespace {

TableDecl& TableIn(DatabaseDecl& d, const std::string& name) {
  TableDecl* t = d.FindTable(name);
  if (!t) Inconsistent("undoing a change of the missing table " + name);
  return *t;
}

// One change taken back from a declaration.
void Undo(DatabaseDecl& d, const SchemaChange& c) {
  const auto check = [&](bool done) {
    if (!done) Inconsistent("cannot undo a change of " + c.table);
  };
  switch (c.kind) {
    case ChangeKind::CreateTable:
      check(std::erase_if(d.tables,
                          [&](const TableDecl& t) { return SameName(t.name(), c.table); }) == 1);
      break;
    case ChangeKind::DropTable:
      check(d.FindTable(c.table) == nullptr);
      d.tables.push_back(c.created);
      break;
    case ChangeKind::AddField:
      check(TableIn(d, c.table).RemoveField(c.field.name));
      break;
    case ChangeKind::DropField:
      check(TableIn(d, c.table).FindField(c.field.name) == nullptr);
      TableIn(d, c.table).Field(c.field);
      break;
    case ChangeKind::ReplaceField:
      check(TableIn(d, c.table).ReplaceField(c.oldField));
      break;
    case ChangeKind::CreateIndex:
      check(TableIn(d, c.table).RemoveIndex(c.index.name));
      break;
    case ChangeKind::DropIndex:
      check(TableIn(d, c.table).FindIndex(c.index.name) == nullptr);
      TableIn(d, c.table).AddIndex(c.index);
      break;
    case ChangeKind::CreateRelation:
      check(std::erase_if(d.relations,
                          [&](const RelationDecl& r) { return r.name == c.relation.name; }) == 1);
      break;
    case ChangeKind::CreateQuery:
      check(std::erase_if(d.queries,
                          [&](const QueryDecl& q) { return q.name == c.query.name; }) == 1);
      break;
  }
}

}  // namespace

DatabaseDecl SchemaBefore(DbKind kind, int generation, const std::vector<StepSchema>& steps) {
  DatabaseDecl d = SchemaOf(kind);
  for (auto s = steps.rbegin(); s != steps.rend() && s->generation >= generation; ++s) {
    const FileChanges* f = s->Of(kind);
    if (!f) continue;
    for (auto c = f->changes().rbegin(); c != f->changes().rend(); ++c) Undo(d, *c);
    if (kind != DbKind::Main) d.version = f->expected();
  }
  if (kind == DbKind::Main) d.version = generation;
  return d;
}

DatabaseDecl SchemaAt(DbKind kind, int generation) {
  if (generation < 11 || generation == 28 || generation == 39 || generation > kCurrentGeneration)
    Inconsistent("no schema of generation " + std::to_string(generation));
  return SchemaBefore(kind, generation, StepSchemas());
}

void ApplyChangesBefore(dao::CdbDatabase& db, const FileChanges& changes) {
  for (const SchemaChange& c : changes.changes())
    if (c.kind == ChangeKind::CreateRelation && RelationExists(db, c.relation.name))
      db.Relations.Delete(c.relation.name);
  for (const SchemaChange& c : changes.changes()) {
    switch (c.kind) {
      case ChangeKind::CreateTable:
        if (TableExists(db, c.table)) db.TableDefs.Delete(c.table);
        CreateTable(db, c.created);
        break;
      case ChangeKind::AddField: {
        dao::CdbTableDef t = db.TableDefs[c.table];
        if (!FieldExists(t, c.field.name)) t.Fields.Append(MakeField(t, c.field));
        break;
      }
      case ChangeKind::ReplaceField: {
        dao::CdbTableDef t = db.TableDefs[c.table];
        if (FieldExists(t, c.working)) t.Fields.Delete(c.working);
        FieldDecl working = c.field;
        working.name = c.working;
        t.Fields.Append(MakeField(t, working));
        if (c.copyValues)
          db.Execute("UPDATE " + Quoted(c.table) + " SET " + Quoted(c.working) + " = " +
                     Quoted(c.field.name));
        break;
      }
      default:
        break;
    }
  }
  for (const SchemaChange& c : changes.changes())
    if (c.kind == ChangeKind::CreateRelation) CreateRelation(db, c.relation);
}

void ApplyChangesAfter(dao::CdbDatabase& db, const FileChanges& changes,
                       const std::function<bool(const SchemaChange&)>& skip) {
  const auto each = [&](ChangeKind kind, auto&& apply) {
    for (const SchemaChange& c : changes.changes())
      if (c.kind == kind && !(skip && skip(c))) apply(c);
  };
  each(ChangeKind::DropIndex, [&](const SchemaChange& c) {
    dao::CdbTableDef t = db.TableDefs[c.table];
    if (IndexExists(t, c.index.name)) t.Indexes.Delete(c.index.name);
  });
  each(ChangeKind::DropField, [&](const SchemaChange& c) {
    dao::CdbTableDef t = db.TableDefs[c.table];
    if (FieldExists(t, c.field.name)) t.Fields.Delete(c.field.name);
  });
  each(ChangeKind::ReplaceField, [&](const SchemaChange& c) {
    dao::CdbTableDef t = db.TableDefs[c.table];
    if (!FieldExists(t, c.working)) return;
    if (FieldExists(t, c.field.name)) t.Fields.Delete(c.field.name);
    t.Fields[c.working].SetName(c.field.name);
  });
  each(ChangeKind::DropTable, [&](const SchemaChange& c) {
    if (TableExists(db, c.table)) db.TableDefs.Delete(c.table);
  });
  each(ChangeKind::CreateIndex, [&](const SchemaChange& c) {
    dao::CdbTableDef t = db.TableDefs[c.table];
    if (!IndexExists(t, c.index.name)) t.Indexes.Append(MakeIndex(t, c.index));
  });
  each(ChangeKind::CreateQuery, [&](const SchemaChange& c) {
    DatabaseDecl one;
    one.queries.push_back(c.query);
    CreateMissingQueries(db, one);
  });
}

}  // namespace schema
