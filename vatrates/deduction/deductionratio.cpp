#include "vatrates/deduction/deductionratio.h"

#include "database/fields/fieldhelpers.h"
#include "platform/dao/dao.h"

namespace dao = platform::dao;

CRatio ReadDeductionRatio(dao::CdbDatabase& db, int year, std::uint8_t* purchaseFlag, int which) {
  if (purchaseFlag) *purchaseFlag = 0;
  dao::CdbRecordset rs = db.OpenRecordset("WspOdl", dao::dbOpenTable, dao::dbReadOnly);
  rs.SetIndex("Index1");
  rs.Seek("=", {dao::Variant::Short(static_cast<std::int16_t>(year))});
  if (rs.GetNoMatch()) return CRatio();
  std::int16_t ratio = 0;
  ReadFieldAsShort(rs, which ? "ratio2" : "ratio1", &ratio);
  if (purchaseFlag) {
    // The flag is byte 317 of the row's block, byte 72 of bin2.
    const std::vector<std::uint8_t>& bin2 = rs.FieldValue("bin2").bytes();
    if (bin2.size() == 128) *purchaseFlag = bin2[72] ? 1 : 0;
  }
  return CRatio(ratio);
}
