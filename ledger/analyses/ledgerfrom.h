#pragma once

#include <cstdint>

#include "base/dates/packeddate.h"
#include "platform/dao/dao.h"

// The firm's Ledger in the order of its dates (index "Master"), at the first
// row of start or later.
inline platform::dao::CdbRecordset OpenLedgerFrom(platform::dao::CdbDatabase& db, PackedDate start) {
  platform::dao::CdbRecordset ledger = db.OpenRecordset("Ledger", platform::dao::dbOpenTable);
  ledger.SetIndex("Master");
  ledger.Seek(">=", {platform::dao::Variant::Long(static_cast<std::int32_t>(start))});
  return ledger;
}
