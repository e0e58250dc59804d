#include "platform/testing/foreignwrite.h"

#include <sqlite3.h>

namespace kalder::testing {

std::string WriteAsAnotherProgram(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    const std::string error = db ? sqlite3_errmsg(db) : "cannot open";
    sqlite3_close(db);
    return error;
  }
  sqlite3_busy_timeout(db, 5000);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
  char* message = nullptr;
  const int rc = sqlite3_exec(db, ("PRAGMA ignore_check_constraints=ON; " + sql).c_str(), nullptr,
                              nullptr, &message);
  std::string error = rc == SQLITE_OK ? "" : (message ? message : "error");
  sqlite3_free(message);
  sqlite3_close(db);
  return error;
}

}  // namespace kalder::testing
