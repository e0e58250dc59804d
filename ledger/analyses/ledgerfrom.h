#pragma once

#include <cstdint>

#include "base/dates/packeddate.h"
#include "platform/dao/dao.h"

// A table of the firm's database in the order of one of its indexes.
inline platform::dao::CdbRecordset OpenTableOn(platform::dao::CdbDatabase& db, const char* table,
                                               const char* index) {
  platform::dao::CdbRecordset rs = db.OpenRecordset(table, platform::dao::dbOpenTable);
  rs.SetIndex(index);
  return rs;
}

// The firm's Ledger in the order of its dates (index "Master"), at the first
// row of start or later.
inline platform::dao::CdbRecordset OpenLedgerFrom(platform::dao::CdbDatabase& db, PackedDate start) {
  platform::dao::CdbRecordset ledger = OpenTableOn(db, "Ledger", "Master");
  ledger.Seek(">=", {platform::dao::Variant::Long(static_cast<std::int32_t>(start))});
  return ledger;
}
