#include "jpk/v7/v7rowstore.h"

#include <sqlite3.h>
#include <unistd.h>

#include "jpk/common/jpktempfile.h"

namespace {

// A row's key: its list in the high bits, its position below, so that a
// list's rows are appended at the end of the table in order.
constexpr int kListShift = 40;
sqlite3_int64 KeyOf(int list, std::int64_t pos) {
  return (static_cast<sqlite3_int64>(list) << kListShift) + pos;
}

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
                 "PRAGMA locking_mode=EXCLUSIVE;"
                 "PRAGMA temp_store=FILE;"
                 "CREATE TABLE r (k INTEGER PRIMARY KEY, data BLOB);"
                 "CREATE TABLE s (k INTEGER PRIMARY KEY, data BLOB);") ||
      sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO r (k, data) VALUES (?, ?)", -1, &insert_,
                         nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db_, "SELECT data FROM r WHERE k = ?", -1, &select_, nullptr) !=
          SQLITE_OK)
    failed_ = true;
}

void V7RowStore::Begin() {
  if (inTransaction_ || !ok()) return;
  if (!Exec(db_, "BEGIN")) failed_ = true;
  inTransaction_ = true;
  pending_ = 0;
}

void V7RowStore::Commit() const {
  if (!inTransaction_) return;
  inTransaction_ = false;
  if (!Exec(db_, "COMMIT")) failed_ = true;
}

V7RowStore::~V7RowStore() {
  Commit();
  sqlite3_finalize(insert_);
  sqlite3_finalize(select_);
  if (db_) sqlite3_close(db_);
  if (!path_.empty()) ::unlink(path_.c_str());
}

bool V7RowStore::Put(List list, std::int64_t pos, const std::string& bytes, bool) {
  if (!ok()) return false;
  Begin();
  if (++pending_ >= 4096) {
    Commit();
    Begin();
  }
  sqlite3_reset(insert_);
  sqlite3_bind_int64(insert_, 1, KeyOf(list, pos));
  sqlite3_bind_blob(insert_, 2, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
  if (sqlite3_step(insert_) != SQLITE_DONE) failed_ = true;
  sqlite3_reset(insert_);
  return !failed_;
}

bool V7RowStore::Fetch(List list, std::int64_t pos, std::string& bytes) const {
  if (!ok()) return false;
  Commit();
  sqlite3_reset(select_);
  sqlite3_bind_int64(select_, 1, KeyOf(list, pos));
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
  Commit();
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT data FROM r WHERE k >= ? AND k < ? ORDER BY k", -1, &st,
                         nullptr) != SQLITE_OK)
    return false;
  sqlite3_bind_int64(st, 1, KeyOf(list, 0));
  sqlite3_bind_int64(st, 2, KeyOf(list + 1, 0));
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

bool V7RowStore::Place(List list, std::int64_t place, const SprzedazRow& row) {
  if (!Put(list, count_[list] + place, SerializeRow(row), false)) return false;
  ++placed_[list];
  placedCtrl_[list] += row.ControlTax();
  return true;
}

bool V7RowStore::Place(List list, std::int64_t place, const ZakupRow& row) {
  if (!Put(list, count_[list] + place, SerializeRow(row), false)) return false;
  ++placed_[list];
  placedCtrl_[list] += row.Tax();
  return true;
}

bool V7RowStore::AppendPlaced(List list, std::int64_t span) {
  if (!ok()) return false;
  const std::int64_t placed = placed_[list];
  const CAmount ctrl = placedCtrl_[list];
  placed_[list] = 0;
  placedCtrl_[list] = CAmount();
  if (placed != span) {
    // Gaps: the placed rows go through a table of their own and come back
    // in order (a walk of a table is not disturbed by writes into another).
    Commit();
    sqlite3_stmt* move = nullptr;
    sqlite3_stmt* walk = nullptr;
    bool moved =
        Exec(db_, "DELETE FROM s") &&
        sqlite3_prepare_v2(db_,
                           "INSERT INTO s (k, data) SELECT k, data FROM r WHERE k >= ? AND k < ?",
                           -1, &move, nullptr) == SQLITE_OK;
    if (moved) {
      sqlite3_bind_int64(move, 1, KeyOf(list, count_[list]));
      sqlite3_bind_int64(move, 2, KeyOf(list + 1, 0));
      moved = sqlite3_step(move) == SQLITE_DONE;
    }
    sqlite3_finalize(move);
    DropPlaced(list);
    moved = moved && sqlite3_prepare_v2(db_, "SELECT data FROM s WHERE k >= ? ORDER BY k", -1,
                                        &walk, nullptr) == SQLITE_OK;
    if (!moved) {
      sqlite3_finalize(walk);
      failed_ = true;
      return false;
    }
    sqlite3_bind_int64(walk, 1, KeyOf(list, count_[list]));
    std::int64_t pos = count_[list];
    int rc;
    while ((rc = sqlite3_step(walk)) == SQLITE_ROW) {
      const auto* p = static_cast<const char*>(sqlite3_column_blob(walk, 0));
      const int n = sqlite3_column_bytes(walk, 0);
      if (!Put(list, pos++, std::string(p, static_cast<std::size_t>(n)), false)) break;
    }
    if (rc != SQLITE_DONE) failed_ = true;
    sqlite3_finalize(walk);
    Commit();
    if (!Exec(db_, "DELETE FROM s")) failed_ = true;
    if (failed_) return false;
  }
  count_[list] += placed;
  ctrl_[list] += ctrl;
  return true;
}

void V7RowStore::DropPlaced(List list) {
  placed_[list] = 0;
  placedCtrl_[list] = CAmount();
  if (!ok()) return;
  Commit();
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "DELETE FROM r WHERE k >= ? AND k < ?", -1, &st, nullptr) !=
      SQLITE_OK) {
    failed_ = true;
    return;
  }
  sqlite3_bind_int64(st, 1, KeyOf(list, count_[list]));
  sqlite3_bind_int64(st, 2, KeyOf(list + 1, 0));
  if (sqlite3_step(st) != SQLITE_DONE) failed_ = true;
  sqlite3_finalize(st);
}

bool V7RowStore::Append(List list, const SprzedazRow& row) {
  if (!Put(list, count_[list], SerializeRow(row), false)) return false;
  ++count_[list];
  ctrl_[list] += row.ControlTax();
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
  ctrl_[list] += row.ControlTax() - old.ControlTax();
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
    tax = r.ControlTax();
  } else {
    ZakupRow r;
    if (!Get(list, pos, r)) return false;
    tax = r.Tax();
  }
  Commit();
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "DELETE FROM r WHERE k = ?", -1, &st, nullptr) != SQLITE_OK)
    return false;
  sqlite3_bind_int64(st, 1, KeyOf(list, pos));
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
  placed_[list] = 0;
  placedCtrl_[list] = CAmount();
  if (!ok()) return;
  Commit();
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "DELETE FROM r WHERE k >= ? AND k < ?", -1, &st, nullptr) !=
      SQLITE_OK)
    return;
  sqlite3_bind_int64(st, 1, KeyOf(list, 0));
  sqlite3_bind_int64(st, 2, KeyOf(list + 1, 0));
  if (sqlite3_step(st) != SQLITE_DONE) failed_ = true;
  sqlite3_finalize(st);
}

bool V7RowStore::MoveList(List from, List to) {
  Clear(to);
  if (!ok()) return false;
  Commit();
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "UPDATE r SET k = k - ? + ? WHERE k >= ? AND k < ?", -1, &st,
                         nullptr) != SQLITE_OK)
    return false;
  sqlite3_bind_int64(st, 1, KeyOf(from, 0));
  sqlite3_bind_int64(st, 2, KeyOf(to, 0));
  sqlite3_bind_int64(st, 3, KeyOf(from, 0));
  sqlite3_bind_int64(st, 4, KeyOf(from + 1, 0));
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
  Commit();
  // Both lists in one ordered walk: row i of a beside row i of b.
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_,
                         "SELECT x.data = y.data FROM r x JOIN r y ON y.k = x.k - ? + ?"
                         " WHERE x.k >= ? AND x.k < ? ORDER BY x.k",
                         -1, &st, nullptr) != SQLITE_OK)
    return false;
  sqlite3_bind_int64(st, 1, KeyOf(a, 0));
  sqlite3_bind_int64(st, 2, KeyOf(b, 0));
  sqlite3_bind_int64(st, 3, KeyOf(a, 0));
  sqlite3_bind_int64(st, 4, KeyOf(a + 1, 0));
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
