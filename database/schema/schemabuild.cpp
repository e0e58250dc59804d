#include "database/schema/schemabuild.h"

#include <filesystem>

#include "database/folder/dbtag.h"
#include "platform/dao/daoconst.h"
#include "platform/dao/engine.h"
#include "platform/dao/exception.h"
#include "platform/win/collate.h"
#include "platform/win/fileupdate.h"

namespace schema {

namespace dao = platform::dao;

namespace {

bool SameName(const std::string& a, const std::string& b) { return platform::win::EqualsNoCasePl(a, b); }

const char* TypeName(FieldType t) {
  switch (t) {
    case FieldType::Boolean: return "Yes/No";
    case FieldType::Byte: return "Byte";
    case FieldType::Integer: return "Integer";
    case FieldType::Long: return "Long";
    case FieldType::Currency: return "Currency";
    case FieldType::Single: return "Single";
    case FieldType::Double: return "Double";
    case FieldType::Date: return "Date/Time";
    case FieldType::Binary: return "Binary";
    case FieldType::Text: return "Text";
    case FieldType::LongBinary: return "Long Binary";
    case FieldType::Memo: return "Memo";
  }
  return "?";
}

bool HasSize(FieldType t) { return t == FieldType::Text || t == FieldType::Binary; }

void CompareField(const std::string& where, dao::CdbField& f, const FieldDecl& d, std::vector<std::string>& out) {
  if (f.GetType() != static_cast<short>(d.type)) {
    out.push_back(where + ": type " + std::to_string(f.GetType()) + ", declared " + TypeName(d.type));
    return;
  }
  if (HasSize(d.type) && f.GetSize() != d.size)
    out.push_back(where + ": size " + std::to_string(f.GetSize()) + ", declared " + std::to_string(d.size));
  if (((f.GetAttributes() & dao::dbAutoIncrField) != 0) != d.autoIncrement)
    out.push_back(where + ": auto-increment differs");
  if (d.type == FieldType::Text && f.GetAllowZeroLength() != d.allowZeroLength)
    out.push_back(where + ": allow-zero-length differs");
  if (f.GetDefaultValue() != d.defaultValue)
    out.push_back(where + ": default \"" + f.GetDefaultValue() + "\", declared \"" + d.defaultValue + "\"");
}

void CompareIndex(const std::string& where, dao::CdbIndex& i, const IndexDecl& d, std::vector<std::string>& out) {
  if (i.GetPrimary() != d.primary) out.push_back(where + ": primary differs");
  if (i.GetUnique() != d.unique) out.push_back(where + ": unique differs");
  if (i.GetIgnoreNulls() != d.ignoreNulls) out.push_back(where + ": ignore-nulls differs");
  std::vector<std::string> fields;
  for (short k = 0; k < i.Fields.GetCount(); ++k) fields.push_back(i.Fields[k].GetName());
  bool same = fields.size() == d.fields.size();
  for (std::size_t k = 0; same && k < fields.size(); ++k) same = SameName(fields[k], d.fields[k]);
  if (!same) out.push_back(where + ": key fields differ");
}

void CompareTable(dao::CdbTableDef& t, const TableDecl& d, std::vector<std::string>& out) {
  for (const auto& fd : d.fields()) {
    dao::CdbField f;
    try {
      f = t.Fields[fd.name];
    } catch (const dao::CdbException&) {
      out.push_back(d.name() + "." + fd.name + ": missing");
      continue;
    }
    CompareField(d.name() + "." + fd.name, f, fd, out);
  }
  for (short k = 0; k < t.Fields.GetCount(); ++k)
    if (!d.FindField(t.Fields[k].GetName())) out.push_back(d.name() + "." + t.Fields[k].GetName() + ": not declared");
  for (const auto& id : d.indexes()) {
    dao::CdbIndex i;
    try {
      i = t.Indexes[id.name];
    } catch (const dao::CdbException&) {
      out.push_back(d.name() + " index " + id.name + ": missing");
      continue;
    }
    CompareIndex(d.name() + " index " + id.name, i, id, out);
  }
  for (short k = 0; k < t.Indexes.GetCount(); ++k) {
    dao::CdbIndex i = t.Indexes[k];
    if (!i.GetForeign() && !d.FindIndex(i.GetName()))
      out.push_back(d.name() + " index " + i.GetName() + ": not declared");
  }
}

bool IsSystemTable(dao::CdbTableDef& t) {
  return (t.GetAttributes() & dao::dbSystemObject) != 0 || t.GetName().rfind("MSys", 0) == 0;
}

}  // namespace

dao::CdbField MakeField(dao::CdbTableDef& table, const FieldDecl& fd) {
  dao::CdbField f = table.CreateField(fd.name, static_cast<short>(fd.type), HasSize(fd.type) ? fd.size : 0);
  if (fd.autoIncrement) f.SetAttributes(f.GetAttributes() | dao::dbAutoIncrField);
  if (fd.type == FieldType::Text || fd.type == FieldType::Memo) f.SetAllowZeroLength(fd.allowZeroLength);
  if (!fd.defaultValue.empty()) f.SetDefaultValue(fd.defaultValue);
  return f;
}

dao::CdbIndex MakeIndex(dao::CdbTableDef& table, const IndexDecl& id) {
  dao::CdbIndex i = table.CreateIndex(id.name);
  i.SetPrimary(id.primary);
  i.SetUnique(id.unique);
  i.SetIgnoreNulls(id.ignoreNulls);
  for (const auto& name : id.fields) i.Fields.Append(i.CreateField(name));
  return i;
}

void CreateTable(dao::CdbDatabase& db, const TableDecl& table) {
  dao::CdbTableDef t = db.CreateTableDef(table.name());
  for (const auto& fd : table.fields()) t.Fields.Append(MakeField(t, fd));
  for (const auto& id : table.indexes()) t.Indexes.Append(MakeIndex(t, id));
  db.TableDefs.Append(t);
}

void CreateRelation(dao::CdbDatabase& db, const RelationDecl& r) {
  dao::CdbRelation rel = db.CreateRelation(r.name, r.table, r.foreignTable, r.attributes);
  dao::CdbField f = rel.CreateField(r.field);
  f.SetForeignName(r.foreignField);
  rel.Fields.Append(f);
  db.Relations.Append(rel);
}

void CreateSchema(dao::CdbDatabase& db, const DatabaseDecl& decl) {
  for (const auto& t : decl.tables) CreateTable(db, t);
  for (const auto& r : decl.relations) CreateRelation(db, r);
  for (const auto& q : decl.queries) db.CreateQueryDef(q.name, q.sql);
  if (decl.version != 0) SetDbTag(db, false, decl.version);
}

namespace {

bool HasQuery(dao::CdbDatabase& db, const std::string& name) {
  for (short k = 0; k < db.QueryDefs.GetCount(); ++k)
    if (SameName(db.QueryDefs[k].GetName(), name)) return true;
  return false;
}

}  // namespace

void CreateMissingQueries(dao::CdbDatabase& db, const DatabaseDecl& decl) {
  for (const auto& q : decl.queries)
    if (!HasQuery(db, q.name)) db.CreateQueryDef(q.name, q.sql);
}

void CreateDatabaseFile(const std::string& path, const DatabaseDecl& decl) {
  // Built under a temporary name beside the file and renamed into place only
  // when complete: a build cut off leaves no half-made file under the name.
  const std::string temp = platform::win::TemporarySiblingPath(path);
  auto removeTemp = [&temp] {
    std::error_code ec;
    for (const std::string& p : {temp, temp + "-journal", platform::dao::LockFilePathOf(temp)})
      std::filesystem::remove(p, ec);
  };
  try {
    dao::CdbDBEngine engine;
    dao::CdbDatabase db = engine.CreateDatabase(temp, dao::dbLangPolish);
    // One transaction: one write of the file instead of one per table.
    engine.BeginTrans();
    CreateSchema(db, decl);
    engine.CommitTrans();
    db.Close();
  } catch (const dao::CdbException&) {
    removeTemp();
    throw;
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec || !platform::win::SyncFolderOf(path)) {
    removeTemp();
    platform::dao::ThrowDaoError(dao::err::kDiskError, path);
  }
  std::filesystem::remove(platform::dao::LockFilePathOf(temp), ec);
}

std::vector<std::string> CompareWithSchema(dao::CdbDatabase& db, const DatabaseDecl& decl) {
  std::vector<std::string> out;
  for (const auto& td : decl.tables) {
    dao::CdbTableDef t;
    try {
      t = db.TableDefs[td.name()];
    } catch (const dao::CdbException&) {
      out.push_back(td.name() + ": table missing");
      continue;
    }
    CompareTable(t, td, out);
  }
  for (short k = 0; k < db.TableDefs.GetCount(); ++k) {
    dao::CdbTableDef t = db.TableDefs[k];
    if (!IsSystemTable(t) && !decl.FindTable(t.GetName())) out.push_back(t.GetName() + ": table not declared");
  }
  for (const auto& rd : decl.relations) {
    dao::CdbRelation r;
    try {
      r = db.Relations[rd.name];
    } catch (const dao::CdbException&) {
      out.push_back("relation " + rd.name + ": missing");
      continue;
    }
    const bool sameFields = r.Fields.GetCount() == 1 && SameName(r.Fields[0].GetName(), rd.field) &&
                            SameName(r.Fields[0].GetForeignName(), rd.foreignField);
    if (!SameName(r.GetTable(), rd.table) || !SameName(r.GetForeignTable(), rd.foreignTable) || !sameFields ||
        (r.GetAttributes() & (kCascadeBoth | dao::dbRelationDontEnforce)) != rd.attributes)
      out.push_back("relation " + rd.name + ": differs");
  }
  if (db.Relations.GetCount() != static_cast<short>(decl.relations.size()))
    out.push_back("relations: " + std::to_string(db.Relations.GetCount()) + ", declared " +
                  std::to_string(decl.relations.size()));
  for (const auto& qd : decl.queries)
    if (!HasQuery(db, qd.name)) out.push_back("query " + qd.name + ": missing");
  if (GetDbTag(db) != decl.version)
    out.push_back("version mark " + std::to_string(GetDbTag(db)) + ", declared " + std::to_string(decl.version));
  return out;
}

}  // namespace schema
