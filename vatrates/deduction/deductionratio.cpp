#include "vatrates/deduction/deductionratio.h"

#include "database/fields/fieldhelpers.h"
#include "platform/dao/dao.h"

namespace dao = platform::dao;

CRatio ReadDeductionRatio(dao::CdbDatabase& db, int year, std::uint8_t* purchaseFlag, int which) {
  if (purchaseFlag) *purchaseFlag = 0;
  // A statement of its own for the year's one row (year is the key): a
  // table recordset loaded the table's catalog detail for it.
  dao::CdbRecordset rs = db.OpenRecordset(which ? "SELECT ratio2, bin2 FROM WspOdl WHERE year = ?"
                                                : "SELECT ratio1, bin2 FROM WspOdl WHERE year = ?",
                                          dao::dbOpenForwardOnly, dao::dbReadOnly,
                                          {dao::Variant::Short(static_cast<std::int16_t>(year))});
  if (rs.GetEOF()) return CRatio();
  const std::int32_t ratio = LongFromVariant(rs.FieldValue(0));
  if (purchaseFlag) {
    // The flag is byte 317 of the row's block, byte 72 of bin2.
    const std::vector<std::uint8_t>& bin2 = rs.FieldValue(1).bytes();
    if (bin2.size() == 128) *purchaseFlag = bin2[72] ? 1 : 0;
  }
  return CRatio(static_cast<std::int16_t>(ratio));
}
