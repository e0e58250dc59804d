// The catalog of one database file: tables, fields, indexes, relations,
// properties and stored queries as the layer keeps them in SQLite, and the
// changes made to them.
#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <unordered_map>

#include "platform/dao/daoconst.h"
#include "platform/dao/detail/sqlfunctions.h"
#include "platform/dao/detail/sqlite.h"
#include "platform/dao/detail/state.h"
#include "platform/dao/detail/triggers.h"
#include "platform/dao/exception.h"

namespace platform::dao::detail {
namespace {

constexpr const char* kCatalogSql =
    "CREATE TABLE IF NOT EXISTS MSysColumns(tbl TEXT NOT NULL COLLATE NOCASE, col TEXT NOT NULL "
    "COLLATE NOCASE, "
    "attributes INTEGER NOT NULL DEFAULT 0, required INTEGER NOT NULL DEFAULT 0, "
    "allowZeroLength INTEGER NOT NULL DEFAULT 0, defaultValue TEXT, seed INTEGER NOT NULL DEFAULT "
    "1, "
    "PRIMARY KEY(tbl, col));"
    "CREATE TABLE IF NOT EXISTS MSysIndexes(sqlName TEXT PRIMARY KEY, tbl TEXT NOT NULL COLLATE "
    "NOCASE, "
    "name TEXT NOT NULL, isPrimary INTEGER NOT NULL DEFAULT 0, required INTEGER NOT NULL DEFAULT "
    "0, "
    "ignoreNulls INTEGER NOT NULL DEFAULT 0, clustered INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE IF NOT EXISTS MSysRelationships(name TEXT NOT NULL, ord INTEGER NOT NULL, tbl "
    "TEXT NOT NULL, "
    "foreignTbl TEXT NOT NULL, attributes INTEGER NOT NULL, col TEXT NOT NULL, foreignCol TEXT NOT "
    "NULL, "
    "PRIMARY KEY(name, ord));"
    "CREATE TABLE IF NOT EXISTS MSysProperties(name TEXT PRIMARY KEY, type INTEGER NOT NULL, "
    "value);"
    "CREATE TABLE IF NOT EXISTS MSysQueries(name TEXT PRIMARY KEY, sql TEXT NOT NULL);";

// Names as the designed engine allows them: 1 to 64 characters, no leading
// space, no control characters and none of . ! ` [ ].
void ValidateName(const std::string& name) {
  bool ok = !name.empty() && name.size() <= 192 && name.front() != ' ' && Utf8Length(name) <= 64;
  for (const char c : name)
    if (static_cast<unsigned char>(c) < 32 || c == '.' || c == '!' || c == '`' || c == '[' ||
        c == ']')
      ok = false;
  if (ok && name.size() >= 7 && EqualsNoCase(std::string_view(name).substr(0, 7), "sqlite_"))
    ok = false;
  if (!ok) ThrowDaoError(err::kInvalidName, name);
}

long FieldAttributes(const FieldDef& f) {
  long a = f.attributes & ~(dbFixedField | dbVariableField);
  return a | (TypeRuleOf(f.type).variable ? dbVariableField : dbFixedField) | dbUpdatableField;
}

void ValidateField(FieldDef& f) {
  ValidateName(f.name);
  if (!ValidFieldType(f.type)) ThrowDaoError(err::kInvalidArgument);
  if (f.type == dbText && (f.size <= 0 || f.size > 255)) {
    if (f.size == 0)
      f.size = FixedSize(dbText);
    else
      ThrowDaoError(err::kInvalidArgument);
  }
  if (f.type == dbBinary && (f.size <= 0 || f.size > 510)) {
    if (f.size == 0)
      f.size = FixedSize(dbBinary);
    else
      ThrowDaoError(err::kInvalidArgument);
  }
  if (f.type != dbText && f.type != dbBinary) f.size = FixedSize(f.type);
  if ((f.attributes & dbAutoIncrField) && f.type != dbLong) ThrowDaoError(err::kInvalidArgument);
}

void InsertColumnRow(sqlite3* db, const std::string& table, const FieldDef& f) {
  Stmt s(db,
         "INSERT OR REPLACE INTO MSysColumns(tbl, col, attributes, required, allowZeroLength, "
         "defaultValue, seed) "
         "VALUES(?,?,?,?,?,?,1)");
  s.BindText(1, table);
  s.BindText(2, f.name);
  s.BindInt(3, f.attributes & ~(dbFixedField | dbVariableField | dbUpdatableField));
  s.BindInt(4, f.required);
  s.BindInt(5, f.allowZeroLength);
  if (f.defaultValue.empty())
    s.BindNull(6);
  else
    s.BindText(6, f.defaultValue);
  s.Run();
}

bool SchemaObjectExists(sqlite3* db, std::string_view name) {
  Stmt s(db, "SELECT 1 FROM sqlite_schema WHERE name = ? COLLATE NOCASE");
  s.BindText(1, name);
  const bool found = s.Step();
  s.Reset();
  return found;
}

std::string IndexSql(const TableObj& t, const IndexObj& ix) {
  std::string cols, notNull;
  for (const auto& f : ix.fields) {
    if (!cols.empty()) cols += ", ";
    cols += Quote(f->def.name) + ((f->def.attributes & dbDescending) ? " DESC" : " ASC");
    if (!notNull.empty()) notNull += " AND ";
    notNull += Quote(f->def.name) + " IS NOT NULL";
  }
  std::string sql = std::string("CREATE ") + (ix.unique || ix.primary ? "UNIQUE " : "") + "INDEX " +
                    Quote(ix.sqlName) + " ON " + Quote(t.name) + "(" + cols + ")";
  if (ix.ignoreNulls) sql += " WHERE " + notNull;
  return sql;
}

bool AnyRow(sqlite3* db, const std::string& sql) {
  Stmt s(db, sql);
  const bool found = s.Step();
  s.Reset();
  return found;
}

// A kept catalog statement in use: reset when its reader is done, however
// it ends, so that it holds no lock.
class KeptStmt {
 public:
  KeptStmt(DbState& db, const char* sql) : s_(db.CatalogStmt(sql)) {}
  ~KeptStmt() {
    s_.Reset();
    s_.ClearBindings();
  }
  KeptStmt(const KeptStmt&) = delete;
  KeptStmt& operator=(const KeptStmt&) = delete;
  Stmt* operator->() { return &s_; }

 private:
  Stmt& s_;
};

std::shared_ptr<FieldObj> FindFieldIn(const std::vector<std::shared_ptr<FieldObj>>& fields,
                                      std::string_view name) {
  for (const auto& f : fields)
    if (EqualsNoCase(f->def.name, name)) return f;
  return nullptr;
}

std::string Folded(std::string_view name) {
  std::string key(name);
  for (auto& ch : key)
    if (ch >= 'A' && ch <= 'Z') ch += 32;
  return key;
}

std::int64_t SchemaCookie(DbState& db) {
  KeptStmt s(db, "PRAGMA main.schema_version");
  return s->Step() ? s->ColumnInt(0) : -1;
}

// What SQLite's pragmas tell of a table: its columns, and its indexes with
// theirs (in the order the layer lists them, without SQLite's own and the
// layer's hidden ones).
struct TableShape {
  struct Column {
    std::string name, type, defaultValue;
    bool hasDefault = false;
  };
  struct Index {
    std::string name;
    bool unique = false;
    std::vector<std::pair<std::string, bool>> fields;  // name, descending
  };
  std::vector<Column> columns;
  std::vector<Index> indexes;
};

std::shared_ptr<const TableShape> ReadTableShape(DbState& db, const std::string& table) {
  auto shape = std::make_shared<TableShape>();
  {
    KeptStmt info(db, "SELECT name, type, dflt_value, hidden FROM pragma_table_xinfo(?)");
    info->BindText(1, table);
    while (info->Step()) {
      if (info->ColumnInt(3) != 0) continue;
      TableShape::Column& c = shape->columns.emplace_back();
      c.name = std::string(info->ColumnText(0));
      c.type = std::string(info->ColumnText(1));
      c.hasDefault = !info->ColumnIsNull(2);
      if (c.hasDefault) c.defaultValue = std::string(info->ColumnText(2));
    }
  }
  {
    KeptStmt l(db, "SELECT name, \"unique\" FROM pragma_index_list(?) ORDER BY seq DESC");
    l->BindText(1, table);
    while (l->Step()) {
      const std::string_view name = l->ColumnText(0);
      if (name.compare(0, 7, "sqlite_") == 0 || name.compare(0, 1, "~") == 0) continue;
      shape->indexes.push_back({std::string(name), l->ColumnInt(1) != 0, {}});
    }
  }
  for (TableShape::Index& ix : shape->indexes) {
    KeptStmt x(db,
               "SELECT name, \"desc\" FROM pragma_index_xinfo(?) WHERE key = 1 AND cid >= 0 "
               "ORDER BY seqno");
    x->BindText(1, ix.name);
    while (x->Step()) ix.fields.emplace_back(std::string(x->ColumnText(0)), x->ColumnInt(1) != 0);
  }
  return shape;
}

// The shapes of the tables of every file the process opened, by the schema's
// text of the table and its indexes (sqlite_schema, in their order), which
// is all they follow from: the files of one template read each table's
// shape once.
class TableShapes {
 public:
  std::shared_ptr<const TableShape> Find(const std::string& text) {
    const std::lock_guard lock(mutex_);
    const auto it = shapes_.find(text);
    return it == shapes_.end() ? nullptr : it->second;
  }
  void Keep(const std::string& text, std::shared_ptr<const TableShape> shape) {
    const std::lock_guard lock(mutex_);
    if (shapes_.size() >= kMaxShapes) shapes_.clear();
    shapes_.emplace(text, std::move(shape));
  }

 private:
  static constexpr std::size_t kMaxShapes = 4096;
  std::mutex mutex_;
  std::unordered_map<std::string, std::shared_ptr<const TableShape>> shapes_;
};

TableShapes& Shapes() {
  static TableShapes shapes;
  return shapes;
}

// The shape of the table as the file's schema has it now. From the
// process's shapes where the connection reads the file's schema alone (a
// temporary table or an attached file could stand in the table's place);
// one read from the file is kept only when the schema stood unchanged
// while it was read.
std::shared_ptr<const TableShape> ShapeOf(DbState& db, const TableObj& t) {
  if (sqlite3_db_filename(db.db, "temp") || sqlite3_db_name(db.db, 2))
    return ReadTableShape(db, t.name);
  const std::int64_t cookie = SchemaCookie(db);
  const std::string* text = db.SchemaTextOf(t.name, cookie);
  if (!text) return ReadTableShape(db, t.name);
  if (auto kept = Shapes().Find(*text)) return kept;
  auto shape = ReadTableShape(db, t.name);
  if (SchemaCookie(db) == cookie) Shapes().Keep(*text, shape);
  return shape;
}

}  // namespace

const std::string* DbState::SchemaTextOf(std::string_view table, std::int64_t cookie) {
  if (cookie < 0) return nullptr;
  if (cookie != schemaTextsCookie) {
    schemaTexts.clear();
    schemaTextsCookie = -1;
    KeptStmt s(*this,
               "SELECT tbl_name, sql FROM sqlite_schema WHERE type IN ('table', 'index') ORDER BY "
               "rowid");
    while (s->Step()) {
      std::string& text = schemaTexts[Folded(s->ColumnText(0))];
      text += s->ColumnText(1);
      text += '\0';
    }
    // Read as of that version only when it still stands.
    if (SchemaCookie(*this) != cookie) {
      schemaTexts.clear();
      return nullptr;
    }
    schemaTextsCookie = cookie;
  }
  const auto it = schemaTexts.find(Folded(table));
  return it == schemaTexts.end() ? nullptr : &it->second;
}

void DbState::EnsureCatalogTables() {
  if (readOnly) return;
  if (AnyRow(db, "SELECT 1 FROM sqlite_schema WHERE name='MSysQueries'") &&
      AnyRow(db, "SELECT 1 FROM sqlite_schema WHERE name='MSysColumns'"))
    return;
  ExecSql(db, kCatalogSql);
}

void DbState::LoadTables() {
  EnsureOpen();
  if (tablesLoaded) return;
  std::vector<std::shared_ptr<TableObj>> loaded;
  Stmt s(db,
         "SELECT name FROM sqlite_schema WHERE type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE "
         "'\\' "
         "AND substr(name,1,1) <> '~' ORDER BY rowid");
  while (s.Step()) {
    const std::string name(s.ColumnText(0));
    // Keep the objects handles already hold.
    std::shared_ptr<TableObj> t;
    for (const auto& old : tables)
      if (old->name == name) t = old;
    if (!t) {
      t = std::make_shared<TableObj>();
      t->name = name;
      t->db = weak_from_this();
      t->appended = true;
    }
    t->attributes = IsCatalogTable(name) ? dbSystemObject : 0;
    loaded.push_back(std::move(t));
  }
  for (const auto& old : tables)
    if (std::find(loaded.begin(), loaded.end(), old) == loaded.end()) old->appended = false;
  tables = std::move(loaded);
  tablesLoaded = true;
}

void DbState::RefreshTables() {
  tablesLoaded = false;
  for (const auto& t : tables) t->detailLoaded = false;
  relationsLoaded = false;
  LoadTables();
}

bool DbState::HasColumnCatalog() {
  if (!columnCatalogSeen)
    columnCatalogSeen =
        KeptStmt(*this, "SELECT 1 FROM sqlite_schema WHERE name='MSysColumns'")->Step();
  return columnCatalogSeen;
}

void DbState::ForgetCatalog() {
  // A rollback takes the file's schema counter back: a later change can
  // bring it to the number already seen, so the next check starts afresh.
  schemaSeen = -1;
  columnCatalogSeen = false;
  tablesLoaded = false;
  for (const auto& t : tables) t->detailLoaded = false;
  relationsLoaded = false;
  propertiesLoaded = false;
  queriesLoaded = false;
  schemaTexts.clear();
  schemaTextsCookie = -1;
}

void DbState::CheckSchema() {
  EnsureOpen();
  // The file's schema cookie (changed by this connection, by SQL or by
  // another connection), the temporary schema's (its tables are found
  // before the file's of the same name) and the files attached, by name and
  // path.
  std::int64_t cookie = 0;
  std::string others;
  {
    KeptStmt s(*this, "PRAGMA main.schema_version");
    if (s->Step()) cookie = s->ColumnInt(0);
  }
  // The temporary database is asked only once it exists (anything made in
  // it opens it): asking opens it, and every statement's end then commits
  // it too.
  if (sqlite3_db_filename(db, "temp")) {
    KeptStmt s(*this, "PRAGMA temp.schema_version");
    if (s->Step()) others = std::to_string(s->ColumnInt(0));
  }
  for (int i = 2; const char* name = sqlite3_db_name(db, i); ++i) {
    others += '\3';
    others += name;
    others += '\1';
    if (const char* file = sqlite3_db_filename(db, name)) others += file;
  }
  if (cookie == schemaSeen && others == othersSeen) return;
  ForgetCatalog();
  stmtCache.Clear();
  schemaSeen = cookie;
  othersSeen = std::move(others);
}

std::shared_ptr<TableObj> DbState::FindTable(std::string_view name) {
  LoadTables();
  for (const auto& t : tables)
    if (EqualsNoCase(t->name, name)) return t;
  return nullptr;
}

std::shared_ptr<TableObj> DbState::TableOrThrow(std::string_view name) {
  auto t = FindTable(name);
  if (!t) ThrowDaoError(err::kNoSuchTable, std::string(name));
  LoadTableDetail(*t);
  return t;
}

Stmt& DbState::CatalogStmt(const char* sql) {
  for (auto& [text, stmt] : catalogStmts)
    if (text == sql) return stmt;
  catalogStmts.emplace_back(sql, Stmt(db, sql));
  return catalogStmts.back().second;
}

void DbState::LoadTableDetail(TableObj& t) {
  EnsureOpen();
  if (t.detailLoaded || !t.appended) return;
  struct Extra {
    long attributes;
    bool required, azl;
    std::string def;
  };
  std::map<std::string, Extra> extras;
  const bool haveCatalog = HasColumnCatalog();
  if (haveCatalog) {
    KeptStmt c(*this,
               "SELECT col, attributes, required, allowZeroLength, defaultValue FROM MSysColumns "
               "WHERE tbl = ?");
    c->BindText(1, t.name);
    while (c->Step()) {
      extras[Folded(c->ColumnText(0))] =
          Extra{static_cast<long>(c->ColumnInt(1)), c->ColumnInt(2) != 0, c->ColumnInt(3) != 0,
                std::string(c->ColumnText(4))};
    }
  }
  std::vector<std::shared_ptr<FieldObj>> fields;
  const std::weak_ptr<TableObj> owner =
      t.db.lock() ? std::weak_ptr<TableObj>(FindTable(t.name)) : std::weak_ptr<TableObj>();
  const std::shared_ptr<const TableShape> shape = ShapeOf(*this, t);
  for (const TableShape::Column& column : shape->columns) {
    FieldDef def;
    def.name = column.name;
    bool counter;
    def.untyped = !ParseDeclaredType(column.type, def.type, def.size, counter);
    if (auto it = extras.find(Folded(def.name)); it != extras.end()) {
      def.attributes = it->second.attributes;
      def.required = it->second.required;
      def.allowZeroLength = it->second.azl;
      def.defaultValue = it->second.def;
    } else {
      def.allowZeroLength = true;  // a column the layer did not make checks nothing
      if (column.hasDefault) def.defaultValue = column.defaultValue;
    }
    if (counter) def.attributes |= dbAutoIncrField;
    def.attributes = FieldAttributes(def);
    auto f = FindFieldIn(t.fields, def.name);
    if (!f) f = std::make_shared<FieldObj>();
    f->def = def;
    f->appended = true;
    f->table = owner;
    fields.push_back(std::move(f));
  }
  t.fields = std::move(fields);

  // Indexes: those of the catalog in creation order, then any other.
  struct Flags {
    std::string name;
    bool primary, required, ignoreNulls, clustered;
  };
  std::vector<std::pair<std::string, Flags>> catalogIndexes;
  if (haveCatalog) {
    KeptStmt c(*this,
               "SELECT sqlName, name, isPrimary, required, ignoreNulls, clustered FROM MSysIndexes "
               "WHERE tbl = ? ORDER BY rowid");
    c->BindText(1, t.name);
    while (c->Step())
      catalogIndexes.push_back(
          {std::string(c->ColumnText(0)),
           Flags{std::string(c->ColumnText(1)), c->ColumnInt(2) != 0, c->ColumnInt(3) != 0,
                 c->ColumnInt(4) != 0, c->ColumnInt(5) != 0}});
  }
  std::vector<std::shared_ptr<IndexObj>> indexes;
  auto addIndex = [&](const TableShape::Index& index, const Flags* flags) {
    const std::string& sqlName = index.name;
    const bool unique = index.unique;
    std::shared_ptr<IndexObj> ix;
    for (const auto& old : t.indexes)
      if (old->sqlName == sqlName) ix = old;
    if (!ix) ix = std::make_shared<IndexObj>();
    ix->sqlName = sqlName;
    ix->name = flags ? flags->name : sqlName;
    ix->unique = unique;
    ix->primary = flags && flags->primary;
    ix->required = flags && flags->required;
    ix->ignoreNulls = flags && flags->ignoreNulls;
    ix->clustered = flags && flags->clustered;
    ix->appended = true;
    ix->fields.clear();
    for (const auto& [name, descending] : index.fields) {
      auto f = std::make_shared<FieldObj>();
      f->inIndexOrRelation = true;
      f->appended = true;
      f->def.name = name;
      if (auto tf = FindFieldIn(t.fields, f->def.name)) f->def = tf->def;
      f->def.attributes = descending ? dbDescending : 0;
      ix->fields.push_back(f);
    }
    indexes.push_back(ix);
  };
  for (const auto& [sqlName, flags] : catalogIndexes) {
    for (const TableShape::Index& index : shape->indexes)
      if (index.name == sqlName) addIndex(index, &flags);
  }
  for (const TableShape::Index& index : shape->indexes) {
    const bool known = std::any_of(catalogIndexes.begin(), catalogIndexes.end(),
                                   [&](const auto& c) { return c.first == index.name; });
    if (!known) addIndex(index, nullptr);
  }
  t.indexes = std::move(indexes);
  t.detailLoaded = true;
}

void DbState::AppendTable(const std::shared_ptr<TableObj>& t) {
  EnsureOpen();
  ValidateName(t->name);
  if (FindTable(t->name)) ThrowDaoError(err::kTableExists, t->name);
  if (t->fields.empty()) ThrowDaoError(err::kNoFieldDefined, t->name);
  for (std::size_t i = 0; i < t->fields.size(); ++i) {
    ValidateField(t->fields[i]->def);
    for (std::size_t j = 0; j < i; ++j)
      if (EqualsNoCase(t->fields[j]->def.name, t->fields[i]->def.name))
        ThrowDaoError(err::kFieldDefinedTwice, t->fields[i]->def.name);
  }
  WriteScope scope(*this);
  EnsureCatalogTables();
  std::string sql = "CREATE TABLE " + Quote(t->name) + " (";
  for (std::size_t i = 0; i < t->fields.size(); ++i) {
    if (i) sql += ", ";
    sql += ColumnSql(t->fields[i]->def, FieldChecks(t->fields[i]->def));
  }
  ExecSql(db, sql + IndexChecks(t->fields, t->indexes) + ")");
  for (const auto& f : t->fields) InsertColumnRow(db, t->name, f->def);
  auto pending = std::move(t->indexes);
  t->indexes.clear();
  t->appended = true;
  t->db = weak_from_this();
  t->detailLoaded = true;
  for (const auto& f : t->fields) {
    f->appended = true;
    f->table = t;
    f->def.attributes = FieldAttributes(f->def);
  }
  tables.push_back(t);
  try {
    for (const auto& ix : pending) AppendIndex(*t, ix, false);
    RebuildTriggers({t->name});
    scope.Commit();
  } catch (...) {
    tables.pop_back();
    t->appended = false;
    t->indexes = std::move(pending);
    for (const auto& f : t->fields) f->appended = false;
    throw;
  }
  Touch();
}

void DbState::DeleteTable(std::string_view name) {
  auto t = FindTable(name);
  if (!t) ThrowDaoError(err::kItemNotFound, std::string(name));
  if (IsCatalogTable(t->name)) ThrowDaoError(err::kInvalidOperation);
  LoadRelations();
  for (const auto& r : relations)
    if (EqualsNoCase(r->table, t->name) || EqualsNoCase(r->foreignTable, t->name))
      ThrowDaoError(err::kFieldInRelation, t->name);
  WriteScope scope(*this);
  DropLayerTriggers(*this, {t->name});
  ExecSql(db, "DROP TABLE " + Quote(t->name));
  for (const char* sql :
       {"DELETE FROM MSysColumns WHERE tbl = ?", "DELETE FROM MSysIndexes WHERE tbl = ?"}) {
    if (!AnyRow(db, "SELECT 1 FROM sqlite_schema WHERE name='MSysColumns'")) break;
    Stmt s(db, sql);
    s.BindText(1, t->name);
    s.Run();
  }
  scope.Commit();
  t->appended = false;
  for (const auto& f : t->fields) f->appended = false;
  std::erase(tables, t);
}

void DbState::RenameTable(TableObj& t, const std::string& newName) {
  ValidateName(newName);
  if (t.name == newName) return;
  if (auto other = FindTable(newName); other && other.get() != &t)
    ThrowDaoError(err::kTableExists, newName);
  LoadRelations();
  const std::string oldName = t.name;
  WriteScope scope(*this);
  EnsureCatalogTables();
  DropLayerTriggers(*this, {oldName});
  ExecSql(db, "ALTER TABLE " + Quote(oldName) + " RENAME TO " + Quote(newName));
  for (const char* sql :
       {"UPDATE MSysColumns SET tbl = ?1 WHERE tbl = ?2",
        "UPDATE MSysIndexes SET tbl = ?1 WHERE tbl = ?2",
        "UPDATE MSysRelationships SET tbl = ?1 WHERE tbl = ?2 COLLATE NOCASE",
        "UPDATE MSysRelationships SET foreignTbl = ?1 WHERE foreignTbl = ?2 COLLATE NOCASE"}) {
    Stmt s(db, sql);
    s.BindText(1, newName);
    s.BindText(2, oldName);
    s.Run();
  }
  for (const auto& r : relations) {
    if (EqualsNoCase(r->table, oldName)) r->table = newName;
    if (EqualsNoCase(r->foreignTable, oldName)) r->foreignTable = newName;
  }
  t.name = newName;
  try {
    CreateLayerTriggers(*this, {newName});
    scope.Commit();
  } catch (...) {
    t.name = oldName;
    relationsLoaded = false;
    throw;
  }
  Touch();
}

void DbState::AppendField(TableObj& t, const std::shared_ptr<FieldObj>& f) {
  LoadTableDetail(t);
  ValidateField(f->def);
  if (FindFieldIn(t.fields, f->def.name)) ThrowDaoError(err::kFieldDefinedTwice, f->def.name);
  WriteScope scope(*this);
  EnsureCatalogTables();
  // Rows already there need not keep the new field's rules (they get its
  // default or null): then its triggers carry them.
  const bool empty = !AnyRow(db, "SELECT 1 FROM " + Quote(t.name));
  ExecSql(db, "ALTER TABLE " + Quote(t.name) + " ADD COLUMN " +
                  ColumnSql(f->def, empty ? FieldChecks(f->def) : std::string()));
  InsertColumnRow(db, t.name, f->def);
  if (f->def.IsCounter()) {
    // Rows already there are numbered in their order, as the engine does.
    ExecSql(db,
            "UPDATE " + Quote(t.name) + " SET " + Quote(f->def.name) +
                " = r.n FROM (SELECT rowid AS rid, row_number() OVER (ORDER BY rowid) AS n FROM " +
                Quote(t.name) + ") AS r WHERE " + Quote(t.name) + ".rowid = r.rid");
    Stmt s(db, "UPDATE MSysColumns SET seed = (SELECT count(*) + 1 FROM " + Quote(t.name) +
                   ") WHERE tbl = ? AND col = ?");
    s.BindText(1, t.name);
    s.BindText(2, f->def.name);
    s.Run();
  }
  f->appended = true;
  f->def.attributes = FieldAttributes(f->def);
  t.fields.push_back(f);
  try {
    f->table = FindTable(t.name);
    RebuildTriggers({t.name});
    scope.Commit();
  } catch (...) {
    t.fields.pop_back();
    f->appended = false;
    throw;
  }
  Touch();
}

void DbState::DeleteField(TableObj& t, std::string_view name) {
  LoadTableDetail(t);
  auto f = FindFieldIn(t.fields, name);
  if (!f) ThrowDaoError(err::kItemNotFound, std::string(name));
  for (const auto& ix : t.indexes)
    if (FindFieldIn(ix->fields, name)) ThrowDaoError(err::kFieldInIndex, f->def.name);
  LoadRelations();
  for (const auto& r : relations) {
    for (const auto& rf : r->fields) {
      if ((EqualsNoCase(r->table, t.name) && EqualsNoCase(rf->def.name, name)) ||
          (EqualsNoCase(r->foreignTable, t.name) && EqualsNoCase(rf->foreignName, name)))
        ThrowDaoError(err::kFieldInRelation, f->def.name);
    }
  }
  WriteScope scope(*this);
  DropLayerTriggers(*this, {t.name});
  ExecSql(db, "ALTER TABLE " + Quote(t.name) + " DROP COLUMN " + Quote(f->def.name));
  if (AnyRow(db, "SELECT 1 FROM sqlite_schema WHERE name='MSysColumns'")) {
    Stmt s(db, "DELETE FROM MSysColumns WHERE tbl = ? AND col = ?");
    s.BindText(1, t.name);
    s.BindText(2, f->def.name);
    s.Run();
  }
  std::erase(t.fields, f);
  try {
    CreateLayerTriggers(*this, {t.name});
    scope.Commit();
  } catch (...) {
    t.detailLoaded = false;
    throw;
  }
  f->appended = false;
  Touch();
}

void DbState::ChangeField(TableObj& t, FieldObj& f, const FieldDef& requested) {
  FieldDef next = requested;
  if (next.type != f.def.type || next.size != f.def.size ||
      ((next.attributes ^ f.def.attributes) & dbAutoIncrField))
    ThrowDaoError(err::kInvalidOperation);
  const bool renamed = next.name != f.def.name;
  if (renamed) {
    ValidateName(next.name);
    if (auto other = FindFieldIn(t.fields, next.name); other && other.get() != &f)
      ThrowDaoError(err::kFieldDefinedTwice, next.name);
  }
  const std::string col = Quote(f.def.name);
  if (next.required && !f.def.required &&
      AnyRow(db, "SELECT 1 FROM " + Quote(t.name) + " WHERE " + col + " IS NULL"))
    ThrowDaoError(err::kRequired, f.def.name);
  if (f.def.IsText() && !next.allowZeroLength && f.def.allowZeroLength &&
      AnyRow(db, "SELECT 1 FROM " + Quote(t.name) + " WHERE length(" + col + ") = 0"))
    ThrowDaoError(err::kZeroLength, f.def.name);
  const bool defaultChanged = DefaultClause(next) != DefaultClause(f.def);
  LoadRelations();
  const FieldDef old = f.def;
  WriteScope scope(*this);
  EnsureCatalogTables();
  DropLayerTriggers(*this, {t.name});
  if (renamed) {
    ExecSql(db,
            "ALTER TABLE " + Quote(t.name) + " RENAME COLUMN " + col + " TO " + Quote(next.name));
    Stmt s(db, "UPDATE MSysColumns SET col = ? WHERE tbl = ? AND col = ?");
    s.BindText(1, next.name);
    s.BindText(2, t.name);
    s.BindText(3, old.name);
    s.Run();
    for (const char* sql :
         {"UPDATE MSysRelationships SET col = ?1 WHERE tbl = ?2 COLLATE NOCASE AND col = ?3 "
          "COLLATE NOCASE",
          "UPDATE MSysRelationships SET foreignCol = ?1 WHERE foreignTbl = ?2 COLLATE NOCASE AND "
          "foreignCol = ?3 COLLATE NOCASE"}) {
      Stmt r(db, sql);
      r.BindText(1, next.name);
      r.BindText(2, t.name);
      r.BindText(3, old.name);
      r.Run();
    }
  }
  {
    Stmt s(db,
           "UPDATE MSysColumns SET required = ?, allowZeroLength = ?, defaultValue = ? WHERE tbl = "
           "? AND col = ?");
    s.BindInt(1, next.required);
    s.BindInt(2, next.allowZeroLength);
    if (next.defaultValue.empty())
      s.BindNull(3);
    else
      s.BindText(3, next.defaultValue);
    s.BindText(4, t.name);
    s.BindText(5, next.name);
    s.Run();
    if (sqlite3_changes(db) == 0) InsertColumnRow(db, t.name, next);
  }
  f.def = next;
  f.def.attributes = FieldAttributes(next);
  try {
    // SQLite keeps a column's default in the table's definition, which
    // changes only with the table: a changed default rebuilds it.
    if (defaultChanged) RebuildTable(*this, t);
    CreateLayerTriggers(*this, {t.name});
    scope.Commit();
  } catch (...) {
    f.def = old;
    relationsLoaded = false;
    t.detailLoaded = false;
    throw;
  }
  if (renamed) {
    for (const auto& r : relations) {
      for (const auto& rf : r->fields) {
        if (EqualsNoCase(r->table, t.name) && EqualsNoCase(rf->def.name, old.name))
          rf->def.name = next.name;
        if (EqualsNoCase(r->foreignTable, t.name) && EqualsNoCase(rf->foreignName, old.name))
          rf->foreignName = next.name;
      }
    }
    for (const auto& ix : t.indexes)
      for (const auto& xf : ix->fields)
        if (EqualsNoCase(xf->def.name, old.name)) xf->def.name = next.name;
  }
  Touch();
}

void DbState::AppendIndex(TableObj& t, const std::shared_ptr<IndexObj>& ix, bool writeTriggers) {
  LoadTableDetail(t);
  ValidateName(ix->name);
  for (const auto& other : t.indexes) {
    if (EqualsNoCase(other->name, ix->name)) ThrowDaoError(err::kIndexExists, ix->name);
    if (other->primary && ix->primary) ThrowDaoError(err::kPrimaryKeyExists);
  }
  if (ix->fields.empty()) ThrowDaoError(err::kNoFieldDefined, ix->name);
  for (const auto& f : ix->fields) {
    auto tf = FindFieldIn(t.fields, f->def.name);
    if (!tf) ThrowDaoError(err::kItemNotFound, f->def.name);
    f->def.name = tf->def.name;
  }
  if (ix->primary || ix->required) {
    std::string cond;
    for (const auto& f : ix->fields)
      cond += (cond.empty() ? "" : " OR ") + Quote(f->def.name) + " IS NULL";
    if (AnyRow(db, "SELECT 1 FROM " + Quote(t.name) + " WHERE " + cond))
      ThrowDaoError(err::kIndexNull, ix->name);
  }
  WriteScope scope(*this);
  EnsureCatalogTables();
  std::string sqlName = t.name + "." + ix->name;
  for (int n = 2; SchemaObjectExists(db, sqlName); ++n)
    sqlName = t.name + "." + ix->name + "." + std::to_string(n);
  ix->sqlName = sqlName;
  ExecSql(db, IndexSql(t, *ix));
  Stmt s(db,
         "INSERT INTO MSysIndexes(sqlName, tbl, name, isPrimary, required, ignoreNulls, clustered) "
         "VALUES(?,?,?,?,?,?,?)");
  s.BindText(1, sqlName);
  s.BindText(2, t.name);
  s.BindText(3, ix->name);
  s.BindInt(4, ix->primary);
  s.BindInt(5, ix->required);
  s.BindInt(6, ix->ignoreNulls);
  s.BindInt(7, ix->clustered);
  s.Run();
  if (ix->primary) ix->unique = true;
  ix->appended = true;
  for (const auto& f : ix->fields) f->appended = true;
  t.indexes.push_back(ix);
  try {
    if (writeTriggers && (ix->primary || ix->required)) RebuildTriggers({t.name});
    scope.Commit();
  } catch (...) {
    t.indexes.pop_back();
    ix->appended = false;
    throw;
  }
  Touch();
}

void DbState::DeleteIndex(TableObj& t, std::string_view name) {
  LoadTableDetail(t);
  std::shared_ptr<IndexObj> ix;
  for (const auto& other : t.indexes)
    if (EqualsNoCase(other->name, name)) ix = other;
  if (!ix) ThrowDaoError(err::kItemNotFound, std::string(name));
  WriteScope scope(*this);
  ExecSql(db, "DROP INDEX " + Quote(ix->sqlName));
  if (AnyRow(db, "SELECT 1 FROM sqlite_schema WHERE name='MSysIndexes'")) {
    Stmt s(db, "DELETE FROM MSysIndexes WHERE sqlName = ?");
    s.BindText(1, ix->sqlName);
    s.Run();
  }
  std::erase(t.indexes, ix);
  try {
    if (ix->primary || ix->required) RebuildTriggers({t.name});
    scope.Commit();
  } catch (...) {
    t.detailLoaded = false;
    throw;
  }
  ix->appended = false;
  Touch();
}

void DbState::LoadRelations() {
  EnsureOpen();
  if (relationsLoaded) return;
  std::vector<std::shared_ptr<RelationObj>> loaded;
  if (AnyRow(db, "SELECT 1 FROM sqlite_schema WHERE name='MSysRelationships'")) {
    Stmt s(db,
           "SELECT name, tbl, foreignTbl, attributes, col, foreignCol FROM MSysRelationships ORDER "
           "BY rowid");
    while (s.Step()) {
      const std::string name(s.ColumnText(0));
      std::shared_ptr<RelationObj> r;
      for (const auto& x : loaded)
        if (x->name == name) r = x;
      if (!r) {
        for (const auto& old : relations)
          if (old->name == name) r = old;
        if (!r) r = std::make_shared<RelationObj>();
        r->name = name;
        r->table = std::string(s.ColumnText(1));
        r->foreignTable = std::string(s.ColumnText(2));
        r->attributes = static_cast<long>(s.ColumnInt(3));
        r->db = weak_from_this();
        r->appended = true;
        r->fields.clear();
        loaded.push_back(r);
      }
      auto f = std::make_shared<FieldObj>();
      f->inIndexOrRelation = true;
      f->appended = true;
      f->def.name = std::string(s.ColumnText(4));
      f->foreignName = std::string(s.ColumnText(5));
      r->fields.push_back(f);
    }
  }
  relations = std::move(loaded);
  relationsLoaded = true;
}

void DbState::AppendRelation(const std::shared_ptr<RelationObj>& r) {
  LoadRelations();
  ValidateName(r->name);
  for (const auto& other : relations)
    if (EqualsNoCase(other->name, r->name)) ThrowDaoError(err::kObjectExists, r->name);
  auto table = FindTable(r->table);
  auto foreign = FindTable(r->foreignTable);
  if (!table) ThrowDaoError(err::kItemNotFound, r->table);
  if (!foreign) ThrowDaoError(err::kItemNotFound, r->foreignTable);
  LoadTableDetail(*table);
  LoadTableDetail(*foreign);
  if (r->fields.empty()) ThrowDaoError(err::kNoFieldDefined, r->name);
  for (const auto& f : r->fields) {
    auto pf = FindFieldIn(table->fields, f->def.name);
    if (!pf) ThrowDaoError(err::kItemNotFound, f->def.name);
    auto ff = FindFieldIn(foreign->fields, f->foreignName);
    if (!ff) ThrowDaoError(err::kItemNotFound, f->foreignName);
    f->def.name = pf->def.name;
    f->foreignName = ff->def.name;
  }
  r->table = table->name;
  r->foreignTable = foreign->name;
  if (!(r->attributes & dbRelationDontEnforce)) {
    std::string match, notNull;
    for (const auto& f : r->fields) {
      match += (match.empty() ? "" : " AND ") + std::string("p.") + Quote(f->def.name) + " = f." +
               Quote(f->foreignName);
      notNull += (notNull.empty() ? "" : " AND ") + std::string("f.") + Quote(f->foreignName) +
                 " IS NOT NULL";
    }
    if (AnyRow(db, "SELECT 1 FROM " + Quote(foreign->name) + " AS f WHERE " + notNull +
                       " AND NOT EXISTS (SELECT 1 FROM " + Quote(table->name) + " AS p WHERE " +
                       match + ")"))
      ThrowDaoError(err::kRelatedRecordRequired, table->name);
  }
  WriteScope scope(*this);
  EnsureCatalogTables();
  int ord = 0;
  for (const auto& f : r->fields) {
    Stmt s(db,
           "INSERT INTO MSysRelationships(name, ord, tbl, foreignTbl, attributes, col, foreignCol) "
           "VALUES(?,?,?,?,?,?,?)");
    s.BindText(1, r->name);
    s.BindInt(2, ord++);
    s.BindText(3, r->table);
    s.BindText(4, r->foreignTable);
    s.BindInt(5, r->attributes);
    s.BindText(6, f->def.name);
    s.BindText(7, f->foreignName);
    s.Run();
  }
  std::string cols;
  for (const auto& f : r->fields) cols += (cols.empty() ? "" : ", ") + Quote(f->foreignName);
  const std::string indexName = "~rel." + r->name;
  if (!SchemaObjectExists(db, indexName))
    ExecSql(db, "CREATE INDEX " + Quote(indexName) + " ON " + Quote(r->foreignTable) + "(" + cols +
                    ")");
  r->appended = true;
  r->db = weak_from_this();
  for (const auto& f : r->fields) f->appended = true;
  relations.push_back(r);
  try {
    RebuildTriggers({r->table, r->foreignTable});
    scope.Commit();
  } catch (...) {
    relations.pop_back();
    r->appended = false;
    throw;
  }
  Touch();
}

void DbState::DeleteRelation(std::string_view name) {
  LoadRelations();
  std::shared_ptr<RelationObj> r;
  for (const auto& x : relations)
    if (x->name == name) r = x;
  if (!r)
    for (const auto& x : relations)
      if (EqualsNoCase(x->name, name)) r = x;
  if (!r) ThrowDaoError(err::kItemNotFound, std::string(name));
  WriteScope scope(*this);
  ExecSql(db, "DROP INDEX IF EXISTS " + Quote("~rel." + r->name));
  Stmt s(db, "DELETE FROM MSysRelationships WHERE name = ?");
  s.BindText(1, r->name);
  s.Run();
  std::erase(relations, r);
  try {
    RebuildTriggers({r->table, r->foreignTable});
    scope.Commit();
  } catch (...) {
    relationsLoaded = false;
    throw;
  }
  r->appended = false;
  Touch();
}

void DbState::RebuildTriggers(const std::vector<std::string>& names) {
  DropLayerTriggers(*this, names);
  CreateLayerTriggers(*this, names);
}

}  // namespace platform::dao::detail
