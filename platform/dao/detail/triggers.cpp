#include "platform/dao/detail/triggers.h"

#include <algorithm>

#include "platform/dao/daoconst.h"
#include "platform/dao/detail/sqlfunctions.h"
#include "platform/dao/detail/sqlite.h"
#include "platform/dao/detail/state.h"
#include "platform/dao/exception.h"

namespace platform::dao::detail {
namespace {

std::string Raise(int number, const std::string& arg) {
  return "RAISE(ABORT, " + QuoteLiteral("dao:" + std::to_string(number) + ":" + arg) + ")";
}

// The tables named and those related to them (existing ones only).
std::vector<std::string> WithRelated(DbState& db, const std::vector<std::string>& names) {
  db.LoadRelations();
  std::vector<std::string> out;
  auto add = [&](const std::string& n) {
    if (!db.FindTable(n)) return;
    for (const auto& o : out)
      if (EqualsNoCase(o, n)) return;
    out.push_back(n);
  };
  for (const auto& n : names) add(n);
  for (const auto& n : names) {
    for (const auto& r : db.relations) {
      if (EqualsNoCase(r->table, n)) add(r->foreignTable);
      if (EqualsNoCase(r->foreignTable, n)) add(r->table);
    }
  }
  // Canonical spelling of the names.
  for (auto& n : out) n = db.FindTable(n)->name;
  return out;
}

void CreateCheckTriggers(DbState& db, const TableObj& t) {
  std::string insertCases, updateCases, updateCols;
  auto add = [&](const std::string& cond, int number, const std::string& field, bool onInsert) {
    const std::string c = " WHEN " + cond + " THEN " + Raise(number, field);
    if (onInsert) insertCases += c;
    updateCases += c;
    if (updateCols.find(Quote(field)) == std::string::npos)
      updateCols += (updateCols.empty() ? "" : ", ") + Quote(field);
  };
  for (const auto& f : t.fields) {
    const FieldDef& d = f->def;
    const std::string col = "NEW." + Quote(d.name);
    if (d.required) add(col + " IS NULL", err::kRequired, d.name, !d.IsCounter());
    if (d.IsText() && !d.allowZeroLength)
      add("length(" + col + ") = 0", err::kZeroLength, d.name, true);
    if ((d.type == dbText || d.type == dbBinary) && d.size > 0)
      add("length(" + col + ") > " + std::to_string(d.size), err::kFieldTooSmall, d.name, true);
  }
  for (const auto& ix : t.indexes) {
    if (!ix->primary && !ix->required) continue;
    for (const auto& xf : ix->fields) {
      bool counter = false;
      for (const auto& f : t.fields)
        if (EqualsNoCase(f->def.name, xf->def.name)) counter = f->def.IsCounter();
      add("NEW." + Quote(xf->def.name) + " IS NULL", err::kIndexNull, xf->def.name, !counter);
    }
  }
  const std::string prefix = "CREATE TRIGGER " + Quote("~" + t.name + "~ci");
  if (!insertCases.empty())
    ExecSql(db.db, prefix + " BEFORE INSERT ON " + Quote(t.name) + " BEGIN SELECT CASE" +
                       insertCases + " END; END");
  if (!updateCases.empty())
    ExecSql(db.db, "CREATE TRIGGER " + Quote("~" + t.name + "~cu") + " BEFORE UPDATE OF " +
                       updateCols + " ON " + Quote(t.name) + " BEGIN SELECT CASE" + updateCases +
                       " END; END");
}

void CreateFixTriggers(DbState& db, const TableObj& t) {
  const std::string table = Quote(t.name);
  std::string body;
  std::string boolSet, boolBad, boolCols;
  for (const auto& f : t.fields) {
    const FieldDef& d = f->def;
    const std::string col = Quote(d.name);
    if (d.IsCounter()) {
      const std::string where =
          " WHERE tbl = " + QuoteLiteral(t.name) + " AND col = " + QuoteLiteral(d.name);
      body += "UPDATE " + table + " SET " + col + " = (SELECT seed FROM MSysColumns" + where +
              ") WHERE rowid = NEW.rowid AND NEW." + col + " IS NULL; ";
      body += "UPDATE MSysColumns SET seed = max(seed, (SELECT " + col + " FROM " + table +
              " WHERE rowid = NEW.rowid) + 1)" + where + "; ";
    }
    if (d.type == dbBoolean) {
      boolSet +=
          (boolSet.empty() ? "" : ", ") + col + " = CASE WHEN " + col + " THEN -1 ELSE 0 END";
      boolBad += (boolBad.empty() ? "" : " OR ") + std::string("NEW.") + col + " IS NULL OR NEW." +
                 col + " NOT IN (0, -1)";
      boolCols += (boolCols.empty() ? "" : ", ") + col;
    }
  }
  if (!boolSet.empty())
    body +=
        "UPDATE " + table + " SET " + boolSet + " WHERE rowid = NEW.rowid AND (" + boolBad + "); ";
  if (!body.empty())
    ExecSql(db.db, "CREATE TRIGGER " + Quote("~" + t.name + "~fi") + " AFTER INSERT ON " + table +
                       " BEGIN " + body + "END");
  if (!boolSet.empty())
    ExecSql(db.db, "CREATE TRIGGER " + Quote("~" + t.name + "~fu") + " AFTER UPDATE OF " +
                       boolCols + " ON " + table + " WHEN " + boolBad + " BEGIN UPDATE " + table +
                       " SET " + boolSet + " WHERE rowid = NEW.rowid; END");
}

// The triggers of one relation that sit on the given table.
void CreateRelationTriggers(DbState& db, const RelationObj& r, const std::string& on) {
  if (r.attributes & dbRelationDontEnforce) return;
  const std::string p = Quote(r.table), f = Quote(r.foreignTable);
  const std::string base = "~rel~" + r.name + "~";
  std::string childOfOld, childOfNew, parentOfNew, newNotNull, keyChanged, setNew, pCols, fCols;
  for (const auto& x : r.fields) {
    const std::string pc = Quote(x->def.name), fc = Quote(x->foreignName);
    const auto join = [](std::string& s, const char* sep, const std::string& add) {
      s += (s.empty() ? "" : sep) + add;
    };
    join(childOfOld, " AND ", fc + " = OLD." + pc);
    join(parentOfNew, " AND ", pc + " = NEW." + fc);
    join(newNotNull, " AND ", "NEW." + fc + " IS NOT NULL");
    join(keyChanged, " OR ", "OLD." + pc + " IS NOT NEW." + pc);
    join(setNew, ", ", fc + " = NEW." + pc);
    join(pCols, ", ", pc);
    join(fCols, ", ", fc);
  }
  if (EqualsNoCase(on, r.foreignTable)) {
    const std::string when = " WHEN " + newNotNull + " AND NOT EXISTS (SELECT 1 FROM " + p +
                             " WHERE " + parentOfNew + ") BEGIN SELECT " +
                             Raise(err::kRelatedRecordRequired, r.table) + "; END";
    ExecSql(db.db, "CREATE TRIGGER " + Quote(base + "fi") + " BEFORE INSERT ON " + f + when);
    ExecSql(db.db, "CREATE TRIGGER " + Quote(base + "fu") + " BEFORE UPDATE OF " + fCols + " ON " +
                       f + when);
  }
  if (EqualsNoCase(on, r.table)) {
    if (r.attributes & dbRelationDeleteCascade)
      ExecSql(db.db, "CREATE TRIGGER " + Quote(base + "pd") + " AFTER DELETE ON " + p +
                         " BEGIN DELETE FROM " + f + " WHERE " + childOfOld + "; END");
    else
      ExecSql(db.db, "CREATE TRIGGER " + Quote(base + "pd") + " BEFORE DELETE ON " + p +
                         " WHEN EXISTS (SELECT 1 FROM " + f + " WHERE " + childOfOld +
                         ") BEGIN SELECT " + Raise(err::kRelatedRecords, r.foreignTable) + "; END");
    if (r.attributes & dbRelationUpdateCascade)
      ExecSql(db.db, "CREATE TRIGGER " + Quote(base + "pu") + " AFTER UPDATE OF " + pCols + " ON " +
                         p + " WHEN " + keyChanged + " BEGIN UPDATE " + f + " SET " + setNew +
                         " WHERE " + childOfOld + "; END");
    else
      ExecSql(db.db, "CREATE TRIGGER " + Quote(base + "pu") + " BEFORE UPDATE OF " + pCols +
                         " ON " + p + " WHEN (" + keyChanged + ") AND EXISTS (SELECT 1 FROM " + f +
                         " WHERE " + childOfOld + ") BEGIN SELECT " +
                         Raise(err::kRelatedRecords, r.foreignTable) + "; END");
  }
}

}  // namespace

void DropLayerTriggers(DbState& db, const std::vector<std::string>& names) {
  const std::vector<std::string> tables = WithRelated(db, names);
  std::vector<std::string> drop;
  Stmt s(db.db,
         "SELECT name FROM sqlite_schema WHERE type = 'trigger' AND substr(name, 1, 1) = '~' AND "
         "tbl_name = ? "
         "COLLATE NOCASE");
  for (const auto& t : tables) {
    s.BindText(1, t);
    while (s.Step()) drop.emplace_back(s.ColumnText(0));
  }
  for (const auto& name : drop) ExecSql(db.db, "DROP TRIGGER " + Quote(name));
}

void CreateLayerTriggers(DbState& db, const std::vector<std::string>& names) {
  const std::vector<std::string> tables = WithRelated(db, names);
  for (const auto& name : tables) {
    auto t = db.FindTable(name);
    db.LoadTableDetail(*t);
    if (IsCatalogTable(t->name)) continue;
    CreateCheckTriggers(db, *t);
    CreateFixTriggers(db, *t);
    for (const auto& r : db.relations)
      if (EqualsNoCase(r->table, name) || EqualsNoCase(r->foreignTable, name))
        CreateRelationTriggers(db, *r, name);
  }
}

void RebuildTable(DbState& db, TableObj& t) {
  const std::string temp = "~rebuild~" + t.name;
  std::string cols, decls;
  for (const auto& f : t.fields) {
    cols += (cols.empty() ? "" : ", ") + Quote(f->def.name);
    std::string decl = Quote(f->def.name) + " " + DeclaredType(f->def);
    if (f->def.IsText()) decl += std::string(" COLLATE ") + kTextCollation;
    std::string def = DefaultClause(f->def);
    if (def.empty() && f->def.type == dbBoolean) def = " DEFAULT 0";
    decls += (decls.empty() ? "" : ", ") + decl + def;
  }
  std::vector<std::string> relationIndexes;
  {
    Stmt s(
        db.db,
        "SELECT sql FROM sqlite_schema WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL");
    s.BindText(1, t.name);
    while (s.Step()) relationIndexes.emplace_back(s.ColumnText(0));
  }
  ExecSql(db.db, "CREATE TABLE " + Quote(temp) + " (" + decls + ")");
  ExecSql(db.db, "INSERT INTO " + Quote(temp) + "(rowid, " + cols + ") SELECT rowid, " + cols +
                     " FROM " + Quote(t.name));
  ExecSql(db.db, "DROP TABLE " + Quote(t.name));
  ExecSql(db.db, "ALTER TABLE " + Quote(temp) + " RENAME TO " + Quote(t.name));
  for (const auto& sql : relationIndexes) ExecSql(db.db, sql);
}

}  // namespace platform::dao::detail
