#include "database/folder/dbtag.h"

#include <cstdint>

#include "platform/dao/daoconst.h"
#include "platform/dao/property.h"

short GetDbTag(platform::dao::CdbDatabase& db) {
  const short count = db.Properties.GetCount();
  for (short i = 0; i < count; ++i) {
    platform::dao::CdbProperty p = db.Properties[i];
    if (p.GetName() != "TAG") continue;
    std::int64_t value = 0;
    if (!p.GetValue().ToInt64(value)) return 0;
    return static_cast<short>(static_cast<std::int16_t>(value) % 100);
  }
  return 0;
}

bool HasDbTag(platform::dao::CdbDatabase& db) {
  const short count = db.Properties.GetCount();
  for (short i = 0; i < count; ++i)
    if (db.Properties[i].GetName() == "TAG") return true;
  return false;
}

void SetDbTag(platform::dao::CdbDatabase& db, bool exists, int version) {
  const auto value = platform::dao::Variant::Short(static_cast<std::int16_t>(version + 100));
  if (exists) {
    db.Properties["TAG"].SetValue(value);
    return;
  }
  db.Properties.Append(db.CreateProperty("TAG", platform::dao::dbInteger, value));
}
