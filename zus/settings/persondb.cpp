#include "zus/settings/persondb.h"

#include "database/pool/dbhelpers.h"

namespace dao = platform::dao;

ZusPersonDb::ZusPersonDb(std::int32_t ownerId, std::int32_t personId) : parent_(personId ? personId : ownerId) {
  if (personId) {
    OpenOwnerDatabase(ref_, ownerId);
    db_ = ref_.GetDatabase();
  } else {
    db_ = GetMainDatabase();
    if (!db_) dao::ThrowDaoError(dao::err::kFileNotFound, "MAIN.MDB");
  }
}
