#pragma once

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace bench {

// A baseline's connection: raw SQLite on a firm file at its best settings
// (a large page cache, memory-mapped reads), ended with SQLite's message
// when a statement cannot be prepared.
struct RawSqlite {
  sqlite3* db = nullptr;
  explicit RawSqlite(const std::string& path) {
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // The file's text indexes name the Polish collation; bytewise order
    // serves the baseline (it is no slower than ours).
    sqlite3_create_collation(db, "POLISH", SQLITE_UTF8, nullptr,
                             [](void*, int n1, const void* a, int n2, const void* b) {
                               const int c = std::memcmp(
                                   a, b, static_cast<std::size_t>(std::min(n1, n2)));
                               return c != 0 ? c : n1 - n2;
                             });
    sqlite3_exec(db, "PRAGMA cache_size=-16384; PRAGMA mmap_size=2147418112", nullptr, nullptr,
                 nullptr);
  }
  ~RawSqlite() { sqlite3_close_v2(db); }
  RawSqlite(const RawSqlite&) = delete;
  RawSqlite& operator=(const RawSqlite&) = delete;
  sqlite3_stmt* Prepare(const char* sql) const {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
      std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
      std::exit(6);
    }
    return st;
  }
  void Run(const char* sql) const {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
      std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
      std::exit(6);
    }
  }
};

}  // namespace bench
