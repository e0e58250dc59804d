#include "jpk/v7/v7rowstore.h"

#include <sqlite3.h>
#include <unistd.h>

#include "jpk/common/jpktempfile.h"

namespace {

bool Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The file is made with mode 0600 before SQLite opens it.
std::string MakeStoreFile() {
  JpkTempFile f;
  if (!f.Create("jpkv7rows", "db")) return {};
  return f.Release();
}

}  // namespace

V7RowStore::V7RowStore() {
  path_ = MakeStoreFile();
  if (path_.empty()) return;
  if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(db_);
    db_ = nullptr;
    return;
  }
  // A scratch file: no journal, no syncing, a small page cache.
  if (!Exec(db_, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA cache_size=-2048;"
                 "PRAGMA temp_store=FILE;"
                 "CREATE TABLE r (list INTEGER, pos INTEGER, data BLOB, PRIMARY KEY (list, pos))"
                 " WITHOUT ROWID;") ||
      sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO r (list, pos, data) VALUES (?, ?, ?)", -1,
                         &insert_, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db_, "SELECT data FROM r WHERE list = ? AND pos = ?", -1, &select_,
                         nullptr) != SQLITE_OK)
    failed_ = true;
}

V7RowStore::~V7RowStore() {
  sqlite3_finalize(insert_);
  sqlite3_finalize(select_);
  if (db_) sqlite3_close(db_);
  if (!path_.empty()) ::unlink(path_.c_str());
}

bool V7RowStore::Put(List list, std::int64_t pos, const std::string& bytes, bool) {
  if (!ok()) return false;
  sqlite3_reset(insert_);
  sqlite3_bind_int(insert_, 1, list);
  sqlite3_bind_int64(insert_, 2, pos);
  sqlite3_bind_blob(insert_, 3, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(insert_) != SQLITE_DONE) failed_ = true;
  sqlite3_reset(insert_);
  return !failed_;
}

bool V7RowStore::Fetch(List list, std::int64_t pos, std::string& bytes) const {
  if (!ok()) return false;
  sqlite3_reset(select_);
  sqlite3_bind_int(select_, 1, list);
  sqlite3_bind_int64(select_, 2, pos);
  bool found = false;
  if (sqlite3_step(select_) == SQLITE_ROW) {
    const void* p = sqlite3_column_blob(select_, 0);
    const int n = sqlite3_column_bytes(select_, 0);
    bytes.assign(static_cast<const char*>(p), static_cast<std::size_t>(n));
    found = true;
  }
  sqlite3_reset(select_);
  return found;
}

bool V7RowStore::Walk(List list, const std::function<bool(std::string_view)>& fn) const {
  if (!ok()) return false;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT data FROM r WHERE list = ? ORDER BY pos", -1, &st,
                         nullptr) != SQLITE_OK)
    return false;
  sqlite3_bind_int(st, 1, list);
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const void* p = sqlite3_column_blob(st, 0);
    const int n = sqlite3_column_bytes(st, 0);
    if (!fn(std::string_view(static_cast<const char*>(p), static_cast<std::size_t>(n)))) {
      rc = SQLITE_DONE;
      break;
    }
  }
  sqlite3_finalize(st);
  return rc == SQLITE_DONE;
}

bool V7RowStore::Append(List list, const SprzedazRow& row) {
  if (!Put(list, count_[list], SerializeRow(row), false)) return false;
  ++count_[list];
  ctrl_[list] += row.Tax();
  return true;
}

bool V7RowStore::Append(List list, const ZakupRow& row) {
  if (!Put(list, count_[list], SerializeRow(row), false)) return false;
  ++count_[list];
  ctrl_[list] += row.Tax();
  return true;
}

bool V7RowStore::Replace(List list, std::int64_t pos, const SprzedazRow& row) {
  SprzedazRow old;
  if (!Get(list, pos, old)) return false;
  if (!Put(list, pos, SerializeRow(row), true)) return false;
  ctrl_[list] += row.Tax() - old.Tax();
  return true;
}

bool V7RowStore::Replace(List list, std::int64_t pos, const ZakupRow& row) {
  ZakupRow old;
  if (!Get(list, pos, old)) return false;
  if (!Put(list, pos, SerializeRow(row), true)) return false;
  ctrl_[list] += row.Tax() - old.Tax();
  return true;
}

bool V7RowStore::RemoveLast(List list) {
  if (!ok() || count_[list] == 0) return false;
  const std::int64_t pos = count_[list] - 1;
  CAmount tax;
  if (list == kBooksSales || list == kFileSales) {
    SprzedazRow r;
    if (!Get(list, pos, r)) return false;
    tax = r.Tax();
  } else {
    ZakupRow r;
    if (!Get(list, pos, r)) return false;
    tax = r.Tax();
  }
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "DELETE FROM r WHERE list = ? AND pos = ?", -1, &st, nullptr) !=
      SQLITE_OK)
    return false;
  sqlite3_bind_int(st, 1, list);
  sqlite3_bind_int64(st, 2, pos);
  const bool done = sqlite3_step(st) == SQLITE_DONE;
  sqlite3_finalize(st);
  if (!done) return false;
  --count_[list];
  ctrl_[list] -= tax;
  return true;
}

void V7RowStore::Clear(List list) {
  count_[list] = 0;
  ctrl_[list] = CAmount();
  if (!ok()) return;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "DELETE FROM r WHERE list = ?", -1, &st, nullptr) != SQLITE_OK)
    return;
  sqlite3_bind_int(st, 1, list);
  if (sqlite3_step(st) != SQLITE_DONE) failed_ = true;
  sqlite3_finalize(st);
}

bool V7RowStore::MoveList(List from, List to) {
  Clear(to);
  if (!ok()) return false;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "UPDATE r SET list = ? WHERE list = ?", -1, &st, nullptr) !=
      SQLITE_OK)
    return false;
  sqlite3_bind_int(st, 1, to);
  sqlite3_bind_int(st, 2, from);
  const bool done = sqlite3_step(st) == SQLITE_DONE;
  sqlite3_finalize(st);
  if (!done) return false;
  count_[to] = count_[from];
  ctrl_[to] = ctrl_[from];
  count_[from] = 0;
  ctrl_[from] = CAmount();
  return true;
}

bool V7RowStore::Get(List list, std::int64_t pos, SprzedazRow& row) const {
  std::string bytes;
  row = SprzedazRow();
  return Fetch(list, pos, bytes) && DeserializeRow(bytes, row);
}

bool V7RowStore::Get(List list, std::int64_t pos, ZakupRow& row) const {
  std::string bytes;
  row = ZakupRow();
  return Fetch(list, pos, bytes) && DeserializeRow(bytes, row);
}

bool V7RowStore::ForEachSales(List list,
                              const std::function<bool(const SprzedazRow&)>& fn) const {
  SprzedazRow row;
  bool bad = false;
  const bool ok = Walk(list, [&](std::string_view bytes) {
    if (!DeserializeRow(bytes, row)) return !(bad = true);
    return fn(row);
  });
  return ok && !bad;
}

bool V7RowStore::ForEachPurchases(List list,
                                  const std::function<bool(const ZakupRow&)>& fn) const {
  ZakupRow row;
  bool bad = false;
  const bool ok = Walk(list, [&](std::string_view bytes) {
    if (!DeserializeRow(bytes, row)) return !(bad = true);
    return fn(row);
  });
  return ok && !bad;
}

bool V7RowStore::SameRows(List a, List b) const {
  if (count_[a] != count_[b]) return false;
  if (!ok()) return false;
  // Both lists in one ordered walk: row i of a beside row i of b.
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_,
                         "SELECT x.data = y.data FROM r x JOIN r y ON y.list = ? AND y.pos = x.pos"
                         " WHERE x.list = ? ORDER BY x.pos",
                         -1, &st, nullptr) != SQLITE_OK)
    return false;
  sqlite3_bind_int(st, 1, b);
  sqlite3_bind_int(st, 2, a);
  bool same = true;
  std::int64_t n = 0;
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    ++n;
    if (sqlite3_column_int(st, 0) == 0) {
      same = false;
      break;
    }
  }
  sqlite3_finalize(st);
  return same && (rc == SQLITE_ROW || rc == SQLITE_DONE) && (!same || n == count_[a]);
}
