#pragma once

#include <cstdint>

#include "database/pool/dbpool.h"
#include "platform/dao/dao.h"

// The database whose pu and obs hold a person: the main one for the owner
// (person ID 0), the owner's own for a cooperating person. Opening errors
// throw CdbException for the caller to show.
class ZusPersonDb {
 public:
  ZusPersonDb(std::int32_t ownerId, std::int32_t personId);
  platform::dao::CdbDatabase& db() { return *db_; }
  // The parent_id of the person's rows.
  std::int32_t parent() const { return parent_; }

 private:
  std::int32_t parent_;
  DbRef ref_;
  platform::dao::CdbDatabase* db_ = nullptr;
};
