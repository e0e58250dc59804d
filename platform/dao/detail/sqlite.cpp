/*
 * Wraps SQLite prepared statements in a class that owns the handle, and turns SQLite failures into
 * DAO errors. Stmt prepares its text on construction; values are then bound, Step or Run executes
 * it, and columns are read while Step has a row. Failures end in ThrowSqliteMessage, which picks
 * the DAO error from the result code and, where that is too coarse, from the message text. Quote
 * and QuoteLiteral prepare names and texts for SQL that is built as a string.
 */
#include "platform/dao/detail/sqlite.h"

#include <sqlite3.h>

#include <cstring>

#include "platform/dao/daoconst.h"
#include "platform/dao/exception.h"

namespace platform::dao::detail {
namespace {

// The field name after the last '.' of a "table.field" list item.
std::string FieldOfConstraint(const std::string& msg) {
  // "NOT NULL constraint failed: Orders.Name" loses everything up to ": " and then the table,
  // leaving "Name". Of a list, the first item is kept; an item without a dot is returned whole.
  const auto colon = msg.find(": ");
  std::string rest = colon == std::string::npos ? msg : msg.substr(colon + 2);
  const auto comma = rest.find(',');
  if (comma != std::string::npos) rest.resize(comma);
  const auto dot = rest.rfind('.');
  return dot == std::string::npos ? rest : rest.substr(dot + 1);
}

// Messages of the layer's own triggers and CHECK constraints: "dao:<number>:<argument>".
bool ThrowTriggerMessage(const std::string& msg) {
  // Returns false when the shape doesn't fit and throws otherwise, so code after a call deals with
  // ordinary messages. In "dao:3421:conversion" the second colon is at index 8, giving number 3421
  // and argument "conversion". atoi gives 0 for a part that is no number, which is turned down.
  if (msg.compare(0, 4, "dao:") != 0) return false;
  const auto second = msg.find(':', 4);
  if (second == std::string::npos) return false;
  const int number = std::atoi(msg.substr(4, second - 4).c_str());
  if (number <= 0) return false;
  ThrowDaoError(number, msg.substr(second + 1));
}

}  // namespace

std::string FileArgument(sqlite3* db, int rc, const std::string& arg) {
  const int primary = rc & 0xFF;
  // These three codes concern the database file itself, so its path replaces the caller's
  // argument. In-memory and temporary databases have an empty file name and keep arg.
  if (!db || (primary != SQLITE_NOTADB && primary != SQLITE_CORRUPT && primary != SQLITE_CANTOPEN))
    return arg;
  const char* file = sqlite3_db_filename(db, "main");
  return file && *file ? std::string(file) : arg;
}

void ThrowSqlite(sqlite3* db, int rc, const std::string& arg) {
  ThrowSqliteMessage(rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc), FileArgument(db, rc, arg));
}

void ThrowSqliteMessage(int rc, const std::string& msg, const std::string& arg) {
  // The low byte is the primary code: SQLITE_CONSTRAINT_UNIQUE, 2067, becomes SQLITE_CONSTRAINT,
  // 19. The constraint branches compare the whole rc, so they match only when extended codes are
  // passed in.
  const int primary = rc & 0xFF;
  switch (primary) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      ThrowDaoError(err::kLockedOnSave);
    case SQLITE_CONSTRAINT:
      if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)
        ThrowDaoError(err::kDuplicateKey);
      if (rc == SQLITE_CONSTRAINT_NOTNULL) ThrowDaoError(err::kRequired, FieldOfConstraint(msg));
      if (rc == SQLITE_CONSTRAINT_CHECK) {
        // The layer's own rules are named "dao:<number>:<field>".
        if (const auto colon = msg.find(": "); colon != std::string::npos)
          ThrowTriggerMessage(msg.substr(colon + 2));
        ThrowDaoError(err::kValidationRule, FieldOfConstraint(msg));
      }
      // RAISE in a trigger delivers its text without a "failed: " prefix, so msg is parsed from
      // its start.
      ThrowTriggerMessage(msg);
      ThrowDaoError(err::kReserved, msg);
    case SQLITE_FULL:
      ThrowDaoError(err::kDiskFull);
    case SQLITE_IOERR:
      ThrowDaoError(err::kDiskError);
    case SQLITE_READONLY:
      ThrowDaoError(err::kReadOnly);
    case SQLITE_CANTOPEN:
      ThrowDaoError(err::kFileNotFound, arg);
    case SQLITE_NOTADB:
      ThrowDaoError(err::kUnrecognizedFormat, arg);
    case SQLITE_CORRUPT:
      ThrowDaoError(err::kCannotOpen, arg);
    case SQLITE_ERROR:
      // Errors set by SQL functions, such as ConvertFn's, arrive under this code and are tried
      // before SQLite's own wordings.
      if (ThrowTriggerMessage(msg)) break;
      if (msg.compare(0, 14, "no such table:") == 0)
        ThrowDaoError(err::kNoSuchTable, msg.substr(15));
      // SQLite can't resolve the name, and it is reported as a parameter without a value. Offset
      // 16 skips the prefix and its space.
      if (msg.compare(0, 15, "no such column:") == 0)
        ThrowDaoError(err::kTooFewParameters, msg.substr(16));
      if (msg.find("syntax error") != std::string::npos ||
          msg.find("incomplete input") != std::string::npos)
        ThrowDaoError(err::kSyntaxError, msg);
      ThrowDaoError(err::kReserved, msg);
    case SQLITE_TOOBIG:
      ThrowDaoError(err::kFieldTooSmall, arg);
    case SQLITE_MISMATCH:
      ThrowDaoError(err::kConversion, msg);
    default:
      break;
  }
  ThrowDaoError(err::kReserved, msg);
}

Stmt::Stmt(sqlite3* db, std::string_view sql) : db_(db) {
  const char* tail = nullptr;
  const int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                                    SQLITE_PREPARE_PERSISTENT, &stmt_, &tail);
  if (rc != SQLITE_OK) {
    stmt_ = nullptr;
    ThrowSqlite(db, rc, std::string(sql));
  }
  // SQLite reports success but gives no statement for text that is empty or holds only comments.
  if (!stmt_) ThrowDaoError(err::kSyntaxError, std::string(sql));  // no statement at all
  const char* end = sql.data() + sql.size();
  // Looks past the first statement for anything but blanks, semicolons and line comments: "SELECT
  // 1; -- done" leaves the flag alone, "SELECT 1; SELECT 2" sets it.
  while (tail && tail < end) {
    if (*tail == ' ' || *tail == '\t' || *tail == '\n' || *tail == '\r' || *tail == ';') {
      ++tail;
    } else if (*tail == '-' && tail + 1 < end && tail[1] == '-') {
      while (tail < end && *tail != '\n') ++tail;
    } else {
      moreStatements_ = true;
      break;
    }
  }
}

Stmt::~Stmt() { sqlite3_finalize(stmt_); }

// Clearing the source leaves one owner of the handle. Finalizing a null handle does nothing, so
// the emptied object can still be destroyed.
Stmt& Stmt::operator=(Stmt&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(stmt_);
    db_ = other.db_;
    stmt_ = other.stmt_;
    moreStatements_ = other.moreStatements_;
    other.stmt_ = nullptr;
  }
  return *this;
}

void Stmt::Check(int rc) {
  if (rc != SQLITE_OK) ThrowSqlite(db_, rc);
}

bool Stmt::Step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) {
    // The reset ends the run, so the next Step starts again from the first row. Bindings survive
    // it.
    sqlite3_reset(stmt_);
    return false;
  }
  // The message is copied before the reset, since later calls on the connection may overwrite it.
  const std::string msg = sqlite3_errmsg(db_);
  sqlite3_reset(stmt_);
  ThrowSqliteMessage(rc, msg, FileArgument(db_, rc, {}));
}

void Stmt::Run() {
  while (Step()) {
  }
}

void Stmt::Reset() { sqlite3_reset(stmt_); }

void Stmt::ClearBindings() { sqlite3_clear_bindings(stmt_); }

void Stmt::BindNull(int i) { Check(sqlite3_bind_null(stmt_, i)); }

void Stmt::BindInt(int i, std::int64_t v) { Check(sqlite3_bind_int64(stmt_, i, v)); }

void Stmt::BindDouble(int i, double v) { Check(sqlite3_bind_double(stmt_, i, v)); }

// SQLite copies the text, so v may go away after the call. Parameter numbers start at 1, while
// column numbers start at 0.
void Stmt::BindText(int i, std::string_view v) {
  Check(sqlite3_bind_text64(stmt_, i, v.data(), v.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
}

// SQLite keeps the pointer and copies nothing: the caller's buffer must stay alive and unchanged
// until the parameter is bound anew or the statement is finalized.
void Stmt::BindTextInPlace(int i, std::string_view v) {
  Check(sqlite3_bind_text64(stmt_, i, v.data(), v.size(), SQLITE_STATIC, SQLITE_UTF8));
}

void Stmt::BindBlob(int i, const void* data, std::size_t size) {
  static const char kEmpty = 0;
  // A null pointer would bind NULL, so an empty blob points at a dummy byte to stay a zero-length
  // blob.
  Check(sqlite3_bind_blob64(stmt_, i, size ? data : &kEmpty, size, SQLITE_TRANSIENT));
}

void Stmt::BindVariant(int i, const Variant& v) {
  switch (v.vt()) {
    case VT_EMPTY:
    case VT_NULL:
      BindNull(i);
      return;
    case VT_R4:
    case VT_R8:
      BindDouble(i, v.dblVal());
      return;
    case VT_DATE:
      // Dates are stored as ISO text, the form ArgDate reads back in the SQL functions.
      BindText(i, IsoTextFromOleDate(v.date()));
      return;
    case VT_BSTR:
      BindText(i, v.bstrVal());
      return;
    case VT_BINARY:
      BindBlob(i, v.bytes().data(), v.bytes().size());
      return;
    default:
      BindInt(i, v.intVal());  // integers, Yes/No (-1/0) and currency alike
      return;
  }
}

int Stmt::ParameterCount() const { return sqlite3_bind_parameter_count(stmt_); }

// SQLite's parameter names include their prefix, so the bare name is tried with each in turn. Real
// indexes start at 1, which leaves 0 for not found.
int Stmt::ParameterIndex(std::string_view name) const {
  std::string key;
  for (const char prefix : {':', '@', '$'}) {
    key.assign(1, prefix);
    key.append(name);
    if (const int i = sqlite3_bind_parameter_index(stmt_, key.c_str())) return i;
  }
  return 0;
}

int Stmt::ColumnCount() const { return sqlite3_column_count(stmt_); }

// Test for NULL before reading the column as another type, as SQLite leaves the reported type
// undefined after a conversion.
bool Stmt::ColumnIsNull(int c) const { return sqlite3_column_type(stmt_, c) == SQLITE_NULL; }

std::int64_t Stmt::ColumnInt(int c) const { return sqlite3_column_int64(stmt_, c); }

double Stmt::ColumnDouble(int c) const { return sqlite3_column_double(stmt_, c); }

// Text comes before the byte count, as the first call may convert the value. The view lasts until
// the next Step or Reset at the latest, so copy what must live longer. NULL reads as empty.
std::string_view Stmt::ColumnText(int c) const {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, c));
  return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, c)))
           : std::string_view();
}

void ExecSql(sqlite3* db, const std::string& sql) {
  char* errmsg = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &errmsg);
  // The message is read again from the connection by ThrowSqlite, so this copy is just released;
  // sqlite3_free accepts null.
  sqlite3_free(errmsg);
  if (rc != SQLITE_OK) ThrowSqlite(db, rc, sql);
}

// Wraps a name as an SQL identifier. A double quote inside is doubled so that it doesn't end the
// name early: a"b becomes "a""b".
std::string Quote(std::string_view name) {
  std::string out;
  out.reserve(name.size() + 2);
  out.push_back('"');
  for (const char c : name) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

// The same for a text value, with single quotes: it's becomes 'it''s'.
std::string QuoteLiteral(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out.push_back('\'');
  for (const char c : text) {
    if (c == '\'') out.push_back('\'');
    out.push_back(c);
  }
  out.push_back('\'');
  return out;
}

}  // namespace platform::dao::detail
