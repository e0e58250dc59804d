#include "platform/dao/detail/triggers.h"

#include <algorithm>

#include "platform/dao/daoconst.h"
#include "platform/dao/detail/sqlfunctions.h"
#include "platform/dao/detail/sqlite.h"
#include "platform/dao/detail/state.h"
#include "platform/dao/exception.h"

namespace platform::dao::detail {
namespace {

std::string RuleName(int number, const std::string& field) {
  return "dao:" + std::to_string(number) + ":" + field;
}

// Appends add to a list, sep between items.
void Join(std::string& s, const char* sep, const std::string& add) {
  s += (s.empty() ? "" : sep) + add;
}

std::string Raise(int number, const std::string& arg) {
  return "RAISE(ABORT, " + QuoteLiteral(RuleName(number, arg)) + ")";
}

// One rule a write must keep: "violated" is the condition on the column (as
// "NEW.<col>" in a trigger, the bare column in a CHECK) that breaks it.
struct Rule {
  int number;
  std::string field;
  std::string violated;  // with "%" for the column
  bool onInsert;         // counters are numbered after the insert: checked on update only

  std::string Condition(const std::string& col) const {
    std::string out = violated;
    out.replace(out.find('%'), 1, col);
    return out;
  }
  // Only rules checked on insert and update alike fit a CHECK.
  bool Checkable() const { return onInsert; }
};

void AddFieldRules(const FieldDef& d, std::vector<Rule>& out) {
  if (d.required) out.push_back({err::kRequired, d.name, "% IS NULL", !d.IsCounter()});
  if (d.IsText() && !d.allowZeroLength)
    out.push_back({err::kZeroLength, d.name, "length(%) = 0", true});
  if ((d.type == dbText || d.type == dbBinary) && d.size > 0)
    out.push_back(
        {err::kFieldTooSmall, d.name, "length(%) > " + std::to_string(d.size), true});
}

// Null keys of primary and required indexes, after the fields' own rules.
void AddIndexRules(const std::vector<std::shared_ptr<FieldObj>>& fields,
                   const std::vector<std::shared_ptr<IndexObj>>& indexes, std::vector<Rule>& out) {
  for (const auto& ix : indexes) {
    if (!ix->primary && !ix->required) continue;
    for (const auto& xf : ix->fields) {
      // A field the table lacks is refused when its index is appended.
      for (const auto& f : fields)
        if (EqualsNoCase(f->def.name, xf->def.name))
          out.push_back({err::kIndexNull, f->def.name, "% IS NULL", !f->def.IsCounter()});
    }
  }
}

std::vector<Rule> TableRules(const TableObj& t) {
  std::vector<Rule> rules;
  for (const auto& f : t.fields) AddFieldRules(f->def, rules);
  AddIndexRules(t.fields, t.indexes, rules);
  return rules;
}

std::string CheckSql(const Rule& r) {
  return " CONSTRAINT " + Quote(RuleName(r.number, r.field)) + " CHECK(NOT (" +
         r.Condition(Quote(r.field)) + "))";
}

using NameSet = std::vector<std::string>;

bool Contains(const NameSet& set, const std::string& name) {
  return std::find(set.begin(), set.end(), name) != set.end();
}

// The layer's rules the table's own definition declares: the names of its
// CONSTRAINT "dao:..." clauses.
NameSet DeclaredChecks(DbState& db, const std::string& table) {
  NameSet names;
  Stmt s(db.db, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = ?");
  s.BindText(1, table);
  if (!s.Step()) return names;
  const std::string sql(s.ColumnText(0));
  s.Reset();
  static constexpr std::string_view kMark = "CONSTRAINT \"dao:";
  for (auto at = sql.find(kMark); at != std::string::npos; at = sql.find(kMark, at)) {
    std::string name;
    std::size_t i = at + kMark.size() - 4;
    for (; i < sql.size(); ++i) {
      if (sql[i] == '"') {
        if (i + 1 < sql.size() && sql[i + 1] == '"') {
          name.push_back('"');
          ++i;
          continue;
        }
        break;
      }
      name.push_back(sql[i]);
    }
    names.push_back(std::move(name));
    at = i;
  }
  return names;
}

// The CHECK clauses of the rules that fit one (only those named in keep,
// when given), each once, every one after the separator.
std::string ChecksSql(const std::vector<Rule>& rules, const NameSet* keep, const char* separator) {
  std::string sql;
  for (const Rule& r : rules) {
    if (!r.Checkable() || (keep && !Contains(*keep, RuleName(r.number, r.field)))) continue;
    const std::string check = separator + CheckSql(r);
    if (sql.find(check) == std::string::npos) sql += check;
  }
  return sql;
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

// The rules the table's definition does not declare, checked before a write.
void CreateCheckTriggers(DbState& db, const TableObj& t, const NameSet& declared) {
  std::string insertCases, updateCases, updateCols;
  for (const Rule& r : TableRules(t)) {
    if (r.Checkable() && Contains(declared, RuleName(r.number, r.field))) continue;
    const std::string c =
        " WHEN " + r.Condition("NEW." + Quote(r.field)) + " THEN " + Raise(r.number, r.field);
    if (r.onInsert) insertCases += c;
    updateCases += c;
    if (updateCols.find(Quote(r.field)) == std::string::npos)
      updateCols += (updateCols.empty() ? "" : ", ") + Quote(r.field);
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

// The view through which a table's rows are fixed after a write.
std::string FixViewName(const std::string& table) { return "~" + table + "~fix"; }

// Counters and Yes/No values fixed after a write. The fixing (a rewrite of
// the whole row) sits in an INSTEAD OF trigger of a one-column view: a row
// trigger's frame is sized by everything its body may do and is set up for
// every row, its WHEN being evaluated inside it, so the trigger each write
// meets only hands over the row id when the row needs fixing. The layer's
// own inserts seldom do: it numbers counters itself and binds Yes/No as -1/0.
//
// A counter's next number is the larger of the seed and one past the largest
// number in the table: inserts keep nothing, and the seed moves only when a
// number leaves the table (deleted or changed), so that it is not given again.
void CreateFixTriggers(DbState& db, const TableObj& t) {
  const std::string table = Quote(t.name);
  std::string fix, needsFix, boolSet, boolBad, boolBadNew, boolCols, seedMoves, counterCols,
      counterLeft;
  for (const auto& f : t.fields) {
    const FieldDef& d = f->def;
    const std::string col = Quote(d.name);
    if (d.IsCounter()) {
      fix += "UPDATE " + table + " SET " + col + " = " + NextCounterSql(t.name, d.name) +
             " WHERE rowid = NEW.rid AND " + col + " IS NULL; ";
      Join(needsFix, " OR ", "NEW." + col + " IS NULL");
      seedMoves += "UPDATE MSysColumns SET seed = OLD." + col +
                   " + 1 WHERE tbl = " + QuoteLiteral(t.name) +
                   " AND col = " + QuoteLiteral(d.name) + " AND seed <= OLD." + col + "; ";
      Join(counterCols, ", ", col);
      Join(counterLeft, " OR ",
           "(OLD." + col + " IS NOT NULL AND OLD." + col + " IS NOT NEW." + col + ")");
    }
    if (d.type == dbBoolean) {
      Join(boolSet, ", ", col + " = CASE WHEN " + col + " THEN -1 ELSE 0 END");
      Join(boolBad, " OR ", col + " IS NULL OR " + col + " NOT IN (0, -1)");
      Join(boolBadNew, " OR ", "NEW." + col + " IS NULL OR NEW." + col + " NOT IN (0, -1)");
      Join(boolCols, ", ", col);
    }
  }
  if (!boolSet.empty()) {
    fix += "UPDATE " + table + " SET " + boolSet + " WHERE rowid = NEW.rid AND (" + boolBad + "); ";
    Join(needsFix, " OR ", boolBadNew);
  }
  auto create = [&](const char* suffix) {
    return "CREATE TRIGGER " + Quote("~" + t.name + suffix);
  };
  if (!fix.empty()) {
    const std::string view = Quote(FixViewName(t.name));
    ExecSql(db.db, "CREATE VIEW " + view + " AS SELECT NULL AS rid");
    ExecSql(db.db, create("~fx") + " INSTEAD OF INSERT ON " + view + " BEGIN " + fix + "END");
    const std::string handOver = " BEGIN INSERT INTO " + view + "(rid) VALUES(NEW.rowid); END";
    ExecSql(db.db, create("~fi") + " AFTER INSERT ON " + table + " WHEN " + needsFix + handOver);
    if (!boolSet.empty())
      ExecSql(db.db, create("~fu") + " AFTER UPDATE OF " + boolCols + " ON " + table + " WHEN " +
                         boolBadNew + handOver);
  }
  if (!seedMoves.empty()) {
    ExecSql(db.db, create("~fd") + " AFTER DELETE ON " + table + " BEGIN " + seedMoves + "END");
    ExecSql(db.db, create("~fc") + " AFTER UPDATE OF " + counterCols + " ON " + table + " WHEN " +
                       counterLeft + " BEGIN " + seedMoves + "END");
  }
}

// The triggers of one relation that sit on the given table.
void CreateRelationTriggers(DbState& db, const RelationObj& r, const std::string& on) {
  if (r.attributes & dbRelationDontEnforce) return;
  const std::string p = Quote(r.table), f = Quote(r.foreignTable);
  const std::string base = "~rel~" + r.name + "~";
  std::string childOfOld, childOfNew, parentOfNew, newNotNull, keyChanged, setNew, pCols, fCols;
  for (const auto& x : r.fields) {
    const std::string pc = Quote(x->def.name), fc = Quote(x->foreignName);
    Join(childOfOld, " AND ", fc + " = OLD." + pc);
    Join(parentOfNew, " AND ", pc + " = NEW." + fc);
    Join(newNotNull, " AND ", "NEW." + fc + " IS NOT NULL");
    Join(keyChanged, " OR ", "OLD." + pc + " IS NOT NEW." + pc);
    Join(setNew, ", ", fc + " = NEW." + pc);
    Join(pCols, ", ", pc);
    Join(fCols, ", ", fc);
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
  // The fixing views, their triggers with them.
  for (const auto& t : tables) ExecSql(db.db, "DROP VIEW IF EXISTS " + Quote(FixViewName(t)));
}

std::string NextCounterSql(const std::string& table, const std::string& col) {
  return "max(coalesce((SELECT seed FROM MSysColumns WHERE tbl = " + QuoteLiteral(table) +
         " AND col = " + QuoteLiteral(col) + "), 1), coalesce((SELECT max(" + Quote(col) +
         ") FROM " + Quote(table) + "), 0) + 1)";
}

void CreateLayerTriggers(DbState& db, const std::vector<std::string>& names) {
  const std::vector<std::string> tables = WithRelated(db, names);
  for (const auto& name : tables) {
    auto t = db.FindTable(name);
    db.LoadTableDetail(*t);
    if (IsCatalogTable(t->name)) continue;
    NameSet declared = DeclaredChecks(db, t->name);
    NameSet wanted;
    for (const Rule& r : TableRules(*t))
      if (r.Checkable()) wanted.push_back(RuleName(r.number, r.field));
    // A declared rule that no longer holds (a field renamed or no longer
    // required, a key index deleted) goes with a rebuild of the table.
    if (std::any_of(declared.begin(), declared.end(),
                    [&](const std::string& n) { return !Contains(wanted, n); })) {
      RebuildTable(db, *t);
      declared = DeclaredChecks(db, t->name);
    }
    // Unless the table declares every rule, its triggers check them all,
    // so that a write breaking several still meets the first in field order.
    const bool all = std::all_of(wanted.begin(), wanted.end(),
                                 [&](const std::string& n) { return Contains(declared, n); });
    CreateCheckTriggers(db, *t, all ? declared : NameSet());
    CreateFixTriggers(db, *t);
    for (const auto& r : db.relations)
      if (EqualsNoCase(r->table, name) || EqualsNoCase(r->foreignTable, name))
        CreateRelationTriggers(db, *r, name);
  }
}

std::string FieldChecks(const FieldDef& f) {
  std::vector<Rule> rules;
  AddFieldRules(f, rules);
  return ChecksSql(rules, nullptr, "");
}

std::string IndexChecks(const std::vector<std::shared_ptr<FieldObj>>& fields,
                        const std::vector<std::shared_ptr<IndexObj>>& indexes) {
  std::vector<Rule> rules;
  AddIndexRules(fields, indexes, rules);
  return ChecksSql(rules, nullptr, ",");
}

std::string ColumnSql(const FieldDef& f, const std::string& checks) {
  std::string sql = Quote(f.name) + " " + DeclaredType(f);
  if (f.IsText()) sql += std::string(" COLLATE ") + kTextCollation;
  std::string def = DefaultClause(f);
  if (def.empty() && f.type == dbBoolean) def = " DEFAULT 0";  // Yes/No is never null
  return sql + def + checks;
}

void RebuildTable(DbState& db, TableObj& t) {
  const std::string temp = "~rebuild~" + t.name;
  // The rules declared before and still wanted stay declared; the others are
  // the triggers' (rows written before need not keep a rule added since).
  const NameSet declared = DeclaredChecks(db, t.name);
  std::string cols, decls;
  for (const auto& f : t.fields) {
    cols += (cols.empty() ? "" : ", ") + Quote(f->def.name);
    std::vector<Rule> rules;
    AddFieldRules(f->def, rules);
    decls += (decls.empty() ? "" : ", ") + ColumnSql(f->def, ChecksSql(rules, &declared, ""));
  }
  std::vector<Rule> keys;
  AddIndexRules(t.fields, t.indexes, keys);
  decls += ChecksSql(keys, &declared, ",");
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
