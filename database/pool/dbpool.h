#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/dao/dao.h"

// The application's database engine: every database of the program (the main
// database and the pool's firm and owner databases) is opened through it, so
// a transaction of its default workspace covers them all.
platform::dao::CdbDBEngine& GetDbEngine();

// The main database: opened once at start-up and closed at exit by the
// application, outside the pool. Null while it is not open.
platform::dao::CdbDatabase* GetMainDatabase();
void SetMainDatabase(const platform::dao::CdbDatabase& db);
// Closes the main database (exit, after CloseDatabasePool).
void CloseMainDatabase();

// The codes of a firm or owner database of another version than the
// program's (FormatDbErrorText turns them into the wrong-version text).
inline constexpr platform::dao::HRESULT kWrongFirmDbVersion =
    static_cast<platform::dao::HRESULT>(0x800A0E74u);
inline constexpr platform::dao::HRESULT kWrongOwnerDbVersion =
    static_cast<platform::dao::HRESULT>(0x800A0E75u);
// Their text: "Wersja bazy danych firmy jest niezgodna z wersją całej bazy. …"
// (właściciela for an owner).
std::string WrongDbVersionText(bool firm);
// The version marks the program works with (the database property TAG - 100).
inline constexpr int kFirmDbVersion = 72;
inline constexpr int kOwnerDbVersion = 57;

// One pooled open firm or owner database: the open database, the path as it
// was asked for, and the number of handles using it.
struct SharedDb {
  platform::dao::CdbDatabase db;
  std::string path;
  std::int16_t useCount = 0;
};

// A handle to a pooled firm or owner database. Opening counts the handle in;
// Release (or the destructor) counts it out, and the file stays open in the
// pool for the next request. A handle is not copied (a copy would be counted
// out twice); it moves. A handle outliving CloseDatabasePool keeps its record
// (closed) alive, so releasing it late touches no freed memory.
class DbRef {
 public:
  DbRef() = default;
  ~DbRef() { Release(); }
  DbRef(const DbRef&) = delete;
  DbRef& operator=(const DbRef&) = delete;
  DbRef(DbRef&& other) noexcept : shared_(std::move(other.shared_)) {}
  DbRef& operator=(DbRef&& other) noexcept;

  // Opens the database at path into this (empty) handle: a pooled record of
  // that exact path is shared; otherwise the unused records are closed and
  // the file is opened and its version mark checked (firm 72, owner 57).
  // Failures throw CdbException (kWrongFirmDbVersion, kWrongOwnerDbVersion
  // for another version); the handle then stays empty.
  void OpenPath(const std::string& path, bool firm);
  // The shared database; null for an empty handle.
  platform::dao::CdbDatabase* GetDatabase() const { return shared_ ? &shared_->db : nullptr; }
  void Release();
  bool IsEmpty() const { return shared_ == nullptr; }

 private:
  std::shared_ptr<SharedDb> shared_;
};

// Opens the firm's (owner's) database by ID into the handle through the pool.
void OpenFirmDatabase(DbRef& ref, std::int32_t firmId);
void OpenOwnerDatabase(DbRef& ref, std::int32_t ownerId);
// The same for a command: a database error is shown and gives false.
bool OpenFirmDatabaseShown(DbRef& ref, std::int32_t firmId);

// Closes every pooled database, whatever its use count; errors of closing
// are swallowed so that every file is closed (exit).
void CloseDatabasePool();

// False when the file is not open in the pool; true when it is open and has
// users; an unused open copy is closed and dropped at once and the answer is
// false, so the file can be compacted, repaired, replaced or deleted.
bool IsPooledDatabaseInUse(const std::string& path);

// For tests: the use count of the pooled record of the path, -1 when none.
int PooledUseCount(const std::string& path);
