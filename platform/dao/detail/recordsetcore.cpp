#include "platform/dao/detail/recordsetcore.h"

#include <sqlite3.h>

#include <cstring>

#include "platform/dao/daoconst.h"
#include "platform/dao/detail/damaged.h"
#include "platform/dao/detail/triggers.h"
#include "platform/dao/exception.h"

namespace platform::dao::detail {

RecordsetCore::RecordsetCore(std::shared_ptr<DbState> database, int t, int o)
    : db(std::move(database)), type(t), options(o) {
  served.databaseStamp = &db->stamp;
}

void RecordsetCore::Move(long rows) {
  for (; rows > 0; --rows) MoveNext();
  for (; rows < 0; ++rows) MovePrevious();
}

long RecordsetCore::AbsolutePosition() { ThrowDaoError(err::kNotSupported); }

void RecordsetCore::SetAbsolutePosition(long) { ThrowDaoError(err::kNotSupported); }

void RecordsetCore::SetIndex(const std::string&) { ThrowDaoError(err::kNotSupported); }

void RecordsetCore::Seek(std::string_view, const std::vector<Variant>&) {
  ThrowDaoError(err::kNotSupported);
}

void RecordsetCore::Requery() { ThrowDaoError(err::kNotSupported); }

namespace {

// FNV-1a of the name with ASCII letters in lower case, as EqualsNoCase compares.
std::size_t NameHash(std::string_view name) {
  std::uint64_t h = 14695981039346656037ULL;
  for (const char c : name) {
    auto u = static_cast<unsigned char>(c);
    if (u >= 'A' && u <= 'Z') u += 32;
    h = (h ^ u) * 1099511628211ULL;
  }
  return static_cast<std::size_t>(h);
}

}  // namespace

int RecordsetCore::Ordinal(std::string_view name) const {
  const int i = FindOrdinal(name);
  if (i < 0) ThrowDaoError(err::kItemNotFound, std::string(name));
  return i;
}

int RecordsetCore::FindOrdinal(std::string_view name) const {
  const std::size_t n = cols.size();
  if (indexedCols != n) {
    if (namesAsked < kNamesCompared) {
      ++namesAsked;
      for (std::size_t i = 0; i < n; ++i)
        if (EqualsNoCase(cols[i].name, name)) return static_cast<int>(i);
      return -1;
    }
    indexedCols = n;
    std::size_t size = 16;
    while (size < 2 * n) size *= 2;
    nameIndex.assign(size, -1);
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t s = NameHash(cols[i].name) & (size - 1);; s = (s + 1) & (size - 1)) {
        if (nameIndex[s] < 0) {
          nameIndex[s] = static_cast<int>(i);
          break;
        }
        if (EqualsNoCase(cols[static_cast<std::size_t>(nameIndex[s])].name, cols[i].name)) break;
      }
    }
    if (ordinalCache)
      ordinalCache->fill(OrdinalSlot{});
    else
      ordinalCache = std::make_unique<OrdinalSlots>();
  }
  // Open addressing over a few probes; when they are taken by other names
  // the name is looked up by its hash each time.
  OrdinalSlot* slot = nullptr;
  const auto address = reinterpret_cast<std::uintptr_t>(name.data());
  const std::size_t home = (address * 0x9E3779B97F4A7C15ULL) >> (64 - kOrdinalSlotBits);
  for (std::size_t probe = 0; probe < 8; ++probe) {
    OrdinalSlot& s = (*ordinalCache)[(home + probe) % ordinalCache->size()];
    if (s.name == nullptr) {
      slot = &s;
      break;
    }
    if (s.name == name.data()) {
      if (EqualsNoCase(cols[static_cast<std::size_t>(s.ord)].name, name)) return s.ord;
      slot = &s;  // the address now holds another name
      break;
    }
  }
  const std::size_t mask = nameIndex.size() - 1;
  for (std::size_t s = NameHash(name) & mask; nameIndex[s] >= 0; s = (s + 1) & mask) {
    const int i = nameIndex[s];
    if (EqualsNoCase(cols[static_cast<std::size_t>(i)].name, name)) {
      if (slot) *slot = OrdinalSlot{name.data(), i};
      return i;
    }
  }
  return -1;
}

const Variant& RecordsetCore::SlowValue(int ord) {
  EnsureOpen();
  if (ord < 0 || ord >= static_cast<int>(cols.size()))
    ThrowDaoError(err::kItemNotFound, std::to_string(ord));
  if (editMode != 0) return editValues_[static_cast<std::size_t>(ord)];
  return CurrentValue(ord);
}

void RecordsetCore::StatementDamaged(sqlite3_stmt* stmt, int c, int ord) {
  Unfill(ord);
  const StoredValue value = StoredValue::Of(sqlite3_column_value(stmt, c));
  const char* table = sqlite3_column_table_name(stmt, c);
  const char* field = sqlite3_column_origin_name(stmt, c);
  ThrowDamagedValue(*db, table ? table : baseTable,
                    field ? field : cols[static_cast<std::size_t>(ord)].name, nullptr, value);
}

void RecordsetCore::OriginOf(int ord, std::string& table, std::string& field) const {
  const auto c = static_cast<std::size_t>(ord);
  table = baseTable;
  field = c < baseCols.size() && !baseCols[c].empty() ? baseCols[c] : cols[c].name;
}

void RecordsetCore::ReportValue(int ord) {
  const StoredValue value = StoredValue::OfValue(Value(ord));
  std::string table, field;
  OriginOf(ord, table, field);
  // The row id the recordset keeps is its base table's; a forward-only walk
  // keeps none, and then the row is looked up by the value.
  std::int64_t rowid = 0;
  bool known = false;
  if (!table.empty() && EqualsNoCase(table, baseTable)) {
    try {
      rowid = CurrentRowid();
      known = true;
    } catch (const CdbException&) {
    }
  }
  ThrowDamagedValue(*db, table.empty() ? "?" : table, field, known ? &rowid : nullptr, value);
}

void RecordsetCore::SetValue(int ord, const Variant& value) {
  EnsureOpen();
  if (ord < 0 || ord >= static_cast<int>(cols.size()))
    ThrowDaoError(err::kItemNotFound, std::to_string(ord));
  if (editMode == 0) ThrowDaoError(err::kUpdateWithoutEdit);
  const auto i = static_cast<std::size_t>(ord);
  if (baseCols[i].empty()) ThrowDaoError(err::kInvalidOperation);
  ConvertForField(value, cols[i], editValues_[i]);
  dirty_[i] = 1;
}

void RecordsetCore::AddNew() {
  EnsureOpen();
  if (!updatable) ThrowDaoError(err::kReadOnly);
  editValues_.resize(cols.size());
  dirty_.assign(cols.size(), 0);
  for (std::size_t i = 0; i < cols.size(); ++i) {
    if (baseCols[i].empty() || !EvaluateDefault(cols[i], editValues_[i])) editValues_[i].SetNull();
  }
  editMode = dbEditAdd;
  ServeNothing();
}

void RecordsetCore::Edit() {
  EnsureOpen();
  if (!updatable) ThrowDaoError(err::kReadOnly);
  editRowid_ = CurrentRowid();  // 3021 / 3167 without a current row
  // The row as it stands in the file now, not as an earlier read saw it:
  // Update writes only while the row is still so.
  ReloadCurrent();
  editValues_.resize(cols.size());
  for (std::size_t i = 0; i < cols.size(); ++i) editValues_[i] = CurrentValue(static_cast<int>(i));
  readValues_ = editValues_;
  dirty_.assign(cols.size(), 0);
  editMode = dbEditInProgress;
  ServeNothing();
}

void RecordsetCore::Update() {
  EnsureOpen();
  if (editMode == 0) ThrowDaoError(err::kUpdateWithoutEdit);
  const bool adding = editMode == dbEditAdd;
  const std::int64_t rowid = adding ? InsertRow() : editRowid_;
  if (!adding) UpdateRow(rowid);
  editMode = 0;
  lastModified = RowidBookmark(rowid);
  // The write has committed. Reading the row back for this recordset must not
  // report it as failed, or the caller would write it again; a read that fails
  // (another workstation's lock) leaves the row to be read at its next use.
  try {
    if (adding)
      AfterInsert(rowid);
    else
      AfterUpdate(rowid);
  } catch (const CdbException&) {
  }
}

void RecordsetCore::Delete() {
  EnsureOpen();
  if (!updatable) ThrowDaoError(err::kReadOnly);
  if (editMode == dbEditAdd) ThrowDaoError(err::kInvalidOperation);
  editMode = 0;
  const std::int64_t rowid = CurrentRowid();
  // Only the row as this recordset shows it is deleted; a row another writer
  // changed meanwhile is a conflict, as for Update.
  std::vector<Variant>& shown = readValues_;
  shown.resize(cols.size());
  for (std::size_t i = 0; i < cols.size(); ++i) shown[i] = CurrentValue(static_cast<int>(i));
  WriteScope scope(*db, WriteScope::kOneStatement);
  CheckUnchanged(rowid, shown);
  Stmt& s = WriteStmt('d', {});
  s.BindInt(1, rowid);
  s.Run();
  const bool gone = sqlite3_changes(db->db) > 0;
  scope.Commit();
  if (!gone) ThrowDaoError(err::kRecordDeleted);
  AfterDelete();
}

void RecordsetCore::Close() {
  if (closed) return;
  ServeNothing();
  OnClose();
  writeStmts_.clear();
  closed = true;
}

Stmt& RecordsetCore::WriteStmt(char kind, const std::vector<char>& mask) {
  std::string key(1, kind);
  key.append(mask.begin(), mask.end());
  auto it = writeStmts_.find(key);
  if (it != writeStmts_.end()) return *it->second;
  const std::string table = Quote(baseTable);
  std::string sql;
  if (kind == 'i') {
    std::string names, marks;
    for (std::size_t i = 0; i < mask.size(); ++i) {
      if (!mask[i]) continue;
      names += (names.empty() ? "" : ", ") + Quote(baseCols[i]);
      marks += marks.empty() ? "?" : ", ?";
    }
    sql = names.empty() ? "INSERT INTO " + table + " DEFAULT VALUES"
                        : "INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ")";
  } else if (kind == 'u') {
    std::string sets;
    for (std::size_t i = 0; i < mask.size(); ++i)
      if (mask[i]) sets += (sets.empty() ? "" : ", ") + Quote(baseCols[i]) + " = ?";
    sql = "UPDATE " + table + " SET " + sets + " WHERE rowid = ?";
  } else if (kind == 'r') {
    std::string list;
    for (const auto& b : baseCols)
      list += (list.empty() ? "" : ", ") + (b.empty() ? "NULL" : Quote(b));
    sql = "SELECT " + list + " FROM " + table + " WHERE rowid = ?";
  } else {
    sql = "DELETE FROM " + table + " WHERE rowid = ?";
  }
  return *writeStmts_.emplace(key, CachedStmt(*db, std::move(sql))).first->second;
}

Stmt& RecordsetCore::CounterStmt(std::size_t column) {
  const std::string key = "n" + std::to_string(column);
  auto it = writeStmts_.find(key);
  if (it != writeStmts_.end()) return *it->second;
  return *writeStmts_
              .emplace(key, CachedStmt(*db, "SELECT " + NextCounterSql(baseTable, baseCols[column])))
              .first->second;
}

std::int64_t RecordsetCore::InsertRow() {
  // Null fields are left out, so the table's own defaults apply to them. A
  // null counter is numbered here as the table's trigger would number it, so
  // the row needs no fixing after the write.
  std::vector<char> mask(cols.size(), 0);
  for (std::size_t i = 0; i < cols.size(); ++i)
    mask[i] = !baseCols[i].empty() && (dirty_[i] || !editValues_[i].IsNull()) ? 1 : 0;
  std::vector<std::int64_t>& numbers = numbers_;
  numbers.assign(cols.size(), 0);
  WriteScope scope(*db, WriteScope::kOneStatement);
  for (std::size_t i = 0; i < cols.size(); ++i) {
    if (baseCols[i].empty() || !editValues_[i].IsNull() || !cols[i].IsCounter()) continue;
    mask[i] = 0;
    if (!db->HasColumnCatalog()) continue;  // a file without it numbers nothing
    Stmt& next = CounterStmt(i);
    if (next.Step()) numbers[i] = next.ColumnInt(0);
    next.Reset();
    mask[i] = numbers[i] > 0 ? 1 : 0;
  }
  Stmt& s = WriteStmt('i', mask);
  int p = 1;
  for (std::size_t i = 0; i < cols.size(); ++i) {
    if (!mask[i]) continue;
    if (numbers[i] > 0)
      s.BindInt(p++, numbers[i]);
    else
      s.BindVariant(p++, editValues_[i]);
  }
  s.Run();
  const std::int64_t rowid = sqlite3_last_insert_rowid(db->db);
  scope.Commit();
  return rowid;
}

void RecordsetCore::UpdateRow(std::int64_t rowid) {
  bool any = false;
  for (const char d : dirty_) any = any || d;
  if (!any) return;
  WriteScope scope(*db, WriteScope::kOneStatement);
  CheckUnchanged(rowid, readValues_);
  Stmt& s = WriteStmt('u', dirty_);
  int p = 1;
  for (std::size_t i = 0; i < cols.size(); ++i)
    if (dirty_[i]) s.BindVariant(p++, editValues_[i]);
  s.BindInt(p, rowid);
  s.Run();
  const bool found = sqlite3_changes(db->db) > 0;
  scope.Commit();
  if (!found) ThrowDaoError(err::kRecordDeleted);
}

void RecordsetCore::CheckUnchanged(std::int64_t rowid, const std::vector<Variant>& expected) {
  Stmt& s = WriteStmt('r', {});
  s.BindInt(1, rowid);
  if (!s.Step()) ThrowDaoError(err::kRecordDeleted);
  for (std::size_t i = 0; i < cols.size(); ++i) {
    if (baseCols[i].empty()) continue;
    if (!ReadColumn(s.get(), static_cast<int>(i), rules_[i], scratch_)) {
      const StoredValue damaged = StoredValue::Of(sqlite3_column_value(s.get(), static_cast<int>(i)));
      s.Reset();
      ThrowDamagedValue(*db, baseTable, baseCols[i], &rowid, damaged);
    }
    if (scratch_ != expected[i]) {
      s.Reset();
      ThrowDaoError(err::kDataChanged);
    }
  }
  s.Reset();
}

std::vector<std::uint8_t> RecordsetCore::RowidBookmark(std::int64_t rowid) {
  std::vector<std::uint8_t> b(8);
  for (int i = 0; i < 8; ++i)
    b[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(rowid >> (8 * i));
  return b;
}

std::int64_t RecordsetCore::BookmarkRowid(const std::vector<std::uint8_t>& bookmark) {
  if (bookmark.size() != 8) ThrowDaoError(err::kBadBookmark);
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | bookmark[static_cast<std::size_t>(i)];
  return static_cast<std::int64_t>(v);
}

void BindParameters(Stmt& s, const std::vector<Variant>& params,
                    const std::vector<std::pair<std::string, Variant>>& named) {
  const int count = s.ParameterCount();
  if (static_cast<int>(params.size()) > count) ThrowDaoError(err::kInvalidArgument);
  for (std::size_t i = 0; i < params.size(); ++i) s.BindVariant(static_cast<int>(i) + 1, params[i]);
  for (const auto& [name, value] : named) {
    int index = 0;
    if (!name.empty() && name[0] == '#')
      index = std::atoi(name.c_str() + 1);
    else
      index = s.ParameterIndex(name);
    if (index <= 0 || index > count) ThrowDaoError(err::kItemNotFound, name);
    s.BindVariant(index, value);
  }
}

namespace {

// A statement of ExecuteSql while it runs, given back to the connection's
// slot for repeated runs (a statement whose connection was closed meanwhile
// is finalized instead).
class RepeatedStmt {
 public:
  RepeatedStmt(DbState& db, const std::string& sql)
      : db_(db), sql_(sql), stmt_(db.stmtCache.TakeRepeated(db.db, sql)) {}
  ~RepeatedStmt() {
    // No text bound in place outlives the run: the slot keeps none.
    if (inPlace_ != nullptr && stmt_.Valid())
      for (std::size_t i = 0; i < inPlace_->size(); ++i)
        if ((*inPlace_)[i].vt() == VT_BSTR) sqlite3_bind_null(stmt_.get(), static_cast<int>(i) + 1);
    if (db_.db && stmt_.Valid() && db_.db == stmt_.db())
      db_.stmtCache.GiveRepeated(sql_, std::move(stmt_), keepBindings_);
  }
  // Binds every parameter by its place, the texts in place, not copied
  // (SQLite reads a binding only while the statement steps, which it does
  // only within ExecuteSql, while params live); unbound again when the
  // statement goes back.
  void BindEveryOne(const std::vector<Variant>& params) {
    inPlace_ = &params;
    for (std::size_t i = 0; i < params.size(); ++i) {
      const int at = static_cast<int>(i) + 1;
      if (params[i].vt() == VT_BSTR)
        stmt_.BindTextInPlace(at, params[i].bstrVal());
      else
        stmt_.BindVariant(at, params[i]);
    }
  }
  // Its values bound stay bound in the slot (see StmtCache::GiveRepeated).
  void KeepBindings() { keepBindings_ = true; }
  RepeatedStmt(const RepeatedStmt&) = delete;
  RepeatedStmt& operator=(const RepeatedStmt&) = delete;
  Stmt* operator->() { return &stmt_; }
  Stmt& operator*() { return stmt_; }
  sqlite3_stmt* get() const { return stmt_.get(); }

 private:
  DbState& db_;
  const std::string& sql_;
  Stmt stmt_;
  const std::vector<Variant>* inPlace_ = nullptr;
  bool keepBindings_ = false;
};

// Values a statement in the slot may keep bound: none of them a blob, whose
// copy would be held until the slot's next run (its texts are unbound).
bool WorthKeeping(const std::vector<Variant>& params) {
  for (const Variant& v : params)
    if (v.vt() == VT_BINARY) return false;
  return true;
}

}  // namespace

long ExecuteSql(DbState& db, const std::string& sql, const std::vector<Variant>& params,
                const std::vector<std::pair<std::string, Variant>>& named) {
  db.EnsureOpen();
  RepeatedStmt s(db, sql);
  // One statement only: the rest would silently not run.
  if (s->HasMoreStatements()) ThrowDaoError(err::kSyntaxError, sql);
  if (sqlite3_stmt_readonly(s.get()) && s->ColumnCount() > 0)
    ThrowDaoError(err::kSelectNotExecutable);
  const int expected = s->ParameterCount();
  // Every parameter bound anew by its place, or the slot's statement may
  // hold the values of its last run: cleared first, as a fresh one has none.
  const bool everyOne = named.empty() && static_cast<int>(params.size()) == expected;
  if (everyOne) {
    s.BindEveryOne(params);
  } else {
    s->ClearBindings();
    BindParameters(*s, params, named);
  }
  if (expected > static_cast<int>(params.size()) + static_cast<int>(named.size()))
    ThrowDaoError(err::kTooFewParameters, std::to_string(expected));
  if (everyOne && WorthKeeping(params)) s.KeepBindings();
  WriteScope scope(db, WriteScope::kOneStatement);
  s->Run();
  const long changed = static_cast<long>(sqlite3_changes(db.db));
  scope.Commit();
  db.recordsAffected = changed;
  return changed;
}

}  // namespace platform::dao::detail
