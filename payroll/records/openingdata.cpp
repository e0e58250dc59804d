#include "payroll/records/openingdata.h"

#include <string>

#include "base/dates/month.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "payroll/records/recordfields.h"

namespace dao = platform::dao;

namespace {

std::string MonthColumn(const char* name, int i) { return name + std::to_string(i + 1); }

dao::CdbRecordset SeekOpeningData(DbRef& db, std::int32_t firmId, std::int32_t employeeId, int options) {
  dao::CdbRecordset rs = OpenFirmTable(db, firmId, "ee_ini", "PrimaryKey", options);
  rs.Seek("=", {dao::Variant(employeeId)});
  return rs;
}

}  // namespace

int OpeningDataMonths::Load(std::int32_t firmId, std::int32_t employeeId, OpeningDataMonths& out) {
  try {
    DbRef db;
    dao::CdbRecordset rs = SeekOpeningData(db, firmId, employeeId, dao::dbReadOnly);
    if (rs.GetNoMatch()) return 0;
    std::int16_t zero = 0;
    ReadFieldAsShort(rs, "zero_mth", &zero);
    const auto index = static_cast<std::uint16_t>(zero);
    out.year = static_cast<std::uint16_t>(index / 12);
    out.month = static_cast<std::uint8_t>(index % 12 + 1);
    for (int i = 0; i < 12; ++i) {
      OpeningDataMonth& m = out.months[i];
      ReadFieldByte(rs, MonthColumn("job_days", i), &m.jobDays);
      ReadFieldByte(rs, MonthColumn("req_days", i), &m.reqDays);
      GetAmountField(rs, MonthColumn("salary", i), m.salary);
      std::int16_t rate = 0;
      ReadFieldAsShort(rs, MonthColumn("stopa_spol", i), &rate);
      m.rate = CRatio(rate);
      GetAmountField(rs, MonthColumn("skladki", i), m.contributions);
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return -1;
  }
  return 1;
}

bool OpeningDataMonths::Save(std::int32_t firmId, std::int32_t employeeId) const {
  try {
    DbRef db;
    dao::CdbRecordset rs = SeekOpeningData(db, firmId, employeeId, 0);
    if (rs.GetNoMatch()) {
      rs.AddNew();
      SetFieldLong(rs, "ee_id", employeeId);
    } else {
      rs.Edit();
    }
    MonthIndex index;
    index.Set(year, month);
    SetFieldShort(rs, "zero_mth", index.value);
    for (int i = 0; i < 12; ++i) {
      const OpeningDataMonth& m = months[i];
      SetFieldByte(rs, MonthColumn("job_days", i), m.jobDays);
      SetFieldByte(rs, MonthColumn("req_days", i), m.reqDays);
      WriteFieldAmount(rs, MonthColumn("salary", i), &m.salary);
      SetFieldInt16(rs, MonthColumn("stopa_spol", i), m.rate.GetValue());
      WriteFieldAmount(rs, MonthColumn("skladki", i), &m.contributions);
    }
    rs.Update();
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  return true;
}
