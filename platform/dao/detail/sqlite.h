#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dao/variant.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform::dao::detail {

// Throws the database error that a failed SQLite call stands for: a busy or
// locked file as the locked-record error, constraint failures as the key,
// required, zero-length and size errors, the rest by their kind. arg names the
// file, table or statement for the description.
[[noreturn]] void ThrowSqlite(sqlite3* db, int rc, const std::string& arg = {});
[[noreturn]] void ThrowSqliteMessage(int rc, const std::string& msg, const std::string& arg = {});
// The argument of such an error: for a file that cannot be opened or read its
// path (never the statement that met it), else arg.
std::string FileArgument(sqlite3* db, int rc, const std::string& arg);

// One prepared statement; finalized with the object.
class Stmt {
 public:
  Stmt() = default;
  Stmt(sqlite3* db, std::string_view sql);
  ~Stmt();
  Stmt(Stmt&& other) noexcept
      : db_(other.db_), stmt_(other.stmt_), moreStatements_(other.moreStatements_) {
    other.stmt_ = nullptr;
  }
  Stmt& operator=(Stmt&& other) noexcept;
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;

  bool Valid() const { return stmt_ != nullptr; }
  // Whether text other than spaces, semicolons and comments followed the
  // first statement (which alone was prepared).
  bool HasMoreStatements() const { return moreStatements_; }
  sqlite3_stmt* get() const { return stmt_; }
  sqlite3* db() const { return db_; }

  // True while a row is ready; at the end (or on an error, which throws) the
  // statement is reset so it holds no lock.
  bool Step();
  // Runs the statement to its end and resets it.
  void Run();
  void Reset();
  void ClearBindings();

  void BindNull(int i);
  void BindInt(int i, std::int64_t v);
  void BindDouble(int i, double v);
  void BindText(int i, std::string_view v);
  // Without a copy: the text must stay as it is while the statement steps,
  // and be unbound or bound again before it goes.
  void BindTextInPlace(int i, std::string_view v);
  void BindBlob(int i, const void* data, std::size_t size);
  // A value by its own kind: Yes/No as -1/0, currency as its ten-thousandths,
  // dates as ISO text, bytes as a blob.
  void BindVariant(int i, const Variant& v);

  int ParameterCount() const;
  // The index of a named parameter (":name", "@name" or "$name"), 0 when absent.
  int ParameterIndex(std::string_view name) const;

  int ColumnCount() const;
  bool ColumnIsNull(int c) const;
  std::int64_t ColumnInt(int c) const;
  double ColumnDouble(int c) const;
  std::string_view ColumnText(int c) const;

 private:
  void Check(int rc);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
  bool moreStatements_ = false;
};

// Runs one or more statements without results (schema changes, transaction
// control); throws on failure.
void ExecSql(sqlite3* db, const std::string& sql);

// An SQL identifier in double quotes.
std::string Quote(std::string_view name);
// An SQL text literal in single quotes.
std::string QuoteLiteral(std::string_view text);

}  // namespace platform::dao::detail
