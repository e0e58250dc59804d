#include "documents/sums/monthrows.h"

#include <algorithm>
#include <climits>

namespace dao = platform::dao;

LedgerStretch FindLedgerStretch(dao::CdbDatabase& db, PackedDate from, PackedDate to) {
  LedgerStretch s;
  s.from = from;
  s.to = to;
  // Over a subquery (SQLite flattens it), so typing the column needs no
  // catalog of Ledger loaded.
  dao::CdbRecordset ids = db.OpenRecordset(
      "SELECT r FROM (SELECT rowid AS r FROM Ledger WHERE DocDate BETWEEN ? AND ?)",
      dao::dbOpenForwardOnly, dao::dbReadOnly,
      {dao::Variant::Long(static_cast<std::int32_t>(from)),
       dao::Variant::Long(static_cast<std::int32_t>(to))});
  std::int64_t low = INT64_MAX, high = INT64_MIN;
  bool known = true;
  for (; known && !ids.GetEOF(); ids.MoveNext()) {
    std::int64_t r = 0;
    known = ids.FieldValue(0).ToInt64(r);
    low = std::min(low, r);
    high = std::max(high, r);
    ++s.count;
  }
  s.dense = known && s.count > 0 && high - low < 2 * s.count && high < (std::int64_t{1} << 53);
  if (s.dense) {
    s.low = low;
    s.high = high;
  }
  return s;
}

dao::CdbRecordset OpenLedgerStretch(dao::CdbDatabase& db, const LedgerStretch& s,
                                    const std::string& selectList) {
  const dao::Variant from = dao::Variant::Long(static_cast<std::int32_t>(s.from));
  const dao::Variant to = dao::Variant::Long(static_cast<std::int32_t>(s.to));
  if (s.dense)
    return db.OpenRecordset(
        "SELECT " + selectList +
            " FROM Ledger WHERE rowid BETWEEN ? AND ? AND DocDate BETWEEN ? AND ? ORDER BY rowid",
        dao::dbOpenForwardOnly, dao::dbReadOnly,
        {dao::Variant::Double(static_cast<double>(s.low)),
         dao::Variant::Double(static_cast<double>(s.high)), from, to});
  return db.OpenRecordset(
      "SELECT " + selectList +
          " FROM Ledger WHERE rowid IN (SELECT rowid FROM Ledger WHERE DocDate BETWEEN ? AND ?) "
          "ORDER BY rowid",
      dao::dbOpenForwardOnly, dao::dbReadOnly, {from, to});
}
