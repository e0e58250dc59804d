#include "shell/users/rights.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "platform/dao/dao.h"
#include "shell/app/appstate.h"

namespace {

namespace dao = platform::dao;

std::int32_t LongField(dao::CdbRecordset& rs, const char* name) {
  std::int32_t value = 0;
  ReadFieldAsLong(rs, name, &value);
  return value;
}

// The sorted IDs of a table; false when it cannot be read (told).
bool ReadIds(dao::CdbDatabase& db, const char* table, std::vector<std::int32_t>& ids) {
  try {
    dao::CdbRecordset rs = db.OpenRecordset(table, dao::dbOpenTable, dao::dbReadOnly);
    rs.SetIndex("ID");
    for (; !rs.GetEOF(); rs.MoveNext()) ids.push_back(LongField(rs, "ID"));
    std::sort(ids.begin(), ids.end());
    return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

void PurgeClass(dao::CdbRecordset& rs, std::int16_t rightClass,
                const std::vector<std::int32_t>& ids) {
  rs.Seek(">=", {dao::Variant(rightClass)});
  if (rs.GetNoMatch()) return;
  while (!rs.GetEOF() && LongField(rs, "RIT_CLASS") == rightClass) {
    if (!std::binary_search(ids.begin(), ids.end(), LongField(rs, "RIT_OBJECT"))) rs.Delete();
    rs.MoveNext();
  }
}

}  // namespace

void PurgeOrphanRights() {
  dao::CdbDatabase* db = GetMainDatabase();
  if (!db) return;
  std::vector<std::int32_t> firms, owners;
  const bool haveFirms = ReadIds(*db, "Firma", firms);
  const bool haveOwners = ReadIds(*db, "Wsl", owners);
  for (const char* table : {"UsrXRit", "GrpXRit"}) {
    try {
      dao::CdbRecordset rs = db->OpenRecordset(table, dao::dbOpenTable);
      rs.SetIndex("PrimaryKey");
      if (haveFirms) PurgeClass(rs, 2, firms);
      if (haveOwners) PurgeClass(rs, 3, owners);
    } catch (const dao::CdbException& e) {
      ShowDaoError(e);
    }
  }
}
