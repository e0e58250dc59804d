#include "base/app/databaseid.h"

#include <optional>

#include "base/app/appcontext.h"
#include "base/hash/crc32.h"
#include "platform/win/folders.h"
#include "platform/win/profile.h"

namespace {

std::optional<std::uint32_t>& CachedDatabaseId() {
  static std::optional<std::uint32_t> id;
  return id;
}

}  // namespace

std::uint32_t InitDatabaseId() {
  const std::string ini = platform::win::JoinPath(GetDatabaseFolder(), "database.ini");
  const std::string id = platform::win::GetPrivateProfileString("database", "id", "", ini);
  CachedDatabaseId() = UpdateCrc32(id.data(), id.size(), 0);
  return *CachedDatabaseId();
}

std::uint32_t GetDatabaseId() {
  if (!CachedDatabaseId()) return InitDatabaseId();
  return *CachedDatabaseId();
}
