#include "database/pool/dbpool.h"

#include <list>
#include <memory>
#include <optional>

#include "base/msgbox/msgbox.h"
#include "database/pool/dbhelpers.h"

namespace dao = platform::dao;

namespace {

// Newest first.
std::list<std::shared_ptr<SharedDb>>& Pool() {
  static std::list<std::shared_ptr<SharedDb>> pool;
  return pool;
}

std::optional<dao::CdbDatabase>& MainDb() {
  static std::optional<dao::CdbDatabase> db;
  return db;
}

void CloseQuietly(dao::CdbDatabase& db) {
  try {
    db.Close();
  } catch (const dao::CdbException&) {
  }
}

}  // namespace

dao::CdbDBEngine& GetDbEngine() {
  // A read a command keeps (CdbReadHold) is let go before a box waits for
  // the user.
  static const bool hooked = (SetBeforeMsgBox(&dao::ReleaseReadHolds), true);
  (void)hooked;
  static dao::CdbDBEngine engine;
  return engine;
}

dao::CdbDatabase* GetMainDatabase() {
  auto& db = MainDb();
  return db && db->IsOpen() ? &*db : nullptr;
}

void SetMainDatabase(const dao::CdbDatabase& db) { MainDb() = db; }

void CloseMainDatabase() {
  if (auto& db = MainDb()) CloseQuietly(*db);
  MainDb().reset();
}

DbRef& DbRef::operator=(DbRef&& other) noexcept {
  if (this != &other) {
    Release();
    shared_ = std::move(other.shared_);
  }
  return *this;
}

std::string WrongDbVersionText(bool firm) {
  const char* whose = firm ? "firmy" : "właściciela";
  return std::string("Wersja bazy danych ") + whose +
         " jest niezgodna z wersją całej bazy. Do czasu usunięcia tej rozbieżności operacja nie "
         "może być wykonana. Odtwórz właściwą wersję bazy danych " +
         whose + " lub skontaktuj się z hotline'm.";
}

void DbRef::OpenPath(const std::string& path, bool firm) {
  auto& pool = Pool();
  for (const auto& rec : pool) {
    if (rec->path == path) {
      // A pooled file is shared without a second version check.
      shared_ = rec;
      ++rec->useCount;
      return;
    }
  }
  for (auto it = pool.begin(); it != pool.end();) {
    if ((*it)->useCount <= 0) {
      CloseQuietly((*it)->db);
      it = pool.erase(it);
    } else {
      ++it;
    }
  }
  auto rec = std::make_shared<SharedDb>();
  rec->db = GetDbEngine().OpenDatabase(path, false, false);
  if (GetDbTag(rec->db) != (firm ? kFirmDbVersion : kOwnerDbVersion)) {
    CloseQuietly(rec->db);
    // With its text: messages that give the error's own text say it too.
    throw dao::CdbException(firm ? kWrongFirmDbVersion : kWrongOwnerDbVersion,
                            WrongDbVersionText(firm));
  }
  rec->path = path;
  rec->useCount = 1;
  shared_ = rec;
  pool.push_front(std::move(rec));
}

void DbRef::Release() {
  if (!shared_) return;
  --shared_->useCount;
  shared_.reset();
}

void OpenFirmDatabase(DbRef& ref, std::int32_t firmId) {
  ref.OpenPath(GetFirmDatabasePath(firmId), true);
}

bool OpenFirmDatabaseShown(DbRef& ref, std::int32_t firmId) {
  try {
    OpenFirmDatabase(ref, firmId);
    return true;
  } catch (const platform::dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

void OpenOwnerDatabase(DbRef& ref, std::int32_t ownerId) {
  ref.OpenPath(GetOwnerDatabasePath(ownerId), false);
}

void CloseDatabasePool() {
  auto& pool = Pool();
  while (!pool.empty()) {
    CloseQuietly(pool.front()->db);
    pool.pop_front();
  }
}

bool IsPooledDatabaseInUse(const std::string& path) {
  auto& pool = Pool();
  for (auto it = pool.begin(); it != pool.end(); ++it) {
    if ((*it)->path != path) continue;
    if ((*it)->useCount > 0) return true;
    CloseQuietly((*it)->db);
    pool.erase(it);
    return false;
  }
  return false;
}

int PooledUseCount(const std::string& path) {
  for (const auto& rec : Pool())
    if (rec->path == path) return rec->useCount;
  return -1;
}
