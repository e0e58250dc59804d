#pragma once

#include <cstdint>
#include <string>

#include "platform/dao/dao.h"

// An employee folder's employments ("employmt", plain records of 128 bytes,
// at most 128), absences ("leave.tsu"), benefits ("beneft??.tsu" but those
// whose two last characters read as 0, in name order) and payroll parameters
// ("eeparms.tsu") of generation 38 into the rows of the employee id. A
// missing file adds nothing. False when employmt could not be read (told);
// a record-file or database error passes on.
struct EmploymentTables {
  platform::dao::CdbRecordset& employmt;
  platform::dao::CdbRecordset& leave;
  platform::dao::CdbRecordset& benefit;
  platform::dao::CdbRecordset& eeparms;
};
bool ConvertEmploymentFiles(const EmploymentTables& tables, const std::string& folder,
                            std::int32_t id);
