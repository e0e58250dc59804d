#include "zus/health/healthcolumns.h"

#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"

namespace dao = platform::dao;

namespace healthcol {

bool StoreYearRow(std::int32_t ownerId, const std::string& table, int year,
                  const std::function<void(dao::CdbRecordset&)>& fill) {
  try {
    DbRef ref;
    OpenOwnerDatabase(ref, ownerId);
    const dao::Variant yr(static_cast<std::int16_t>(year));
    dao::CdbRecordset rs =
        ref.GetDatabase()->OpenRecordset("SELECT * FROM " + table + " WHERE yr = ?", dao::dbOpenDynaset, 0, {yr});
    if (rs.GetEOF()) {
      rs.AddNew();
      rs.SetField("yr", yr);
    } else {
      rs.Edit();
    }
    fill(rs);
    rs.Update();
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  return true;
}

}  // namespace healthcol
