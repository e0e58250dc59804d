#include "payroll/ui/employees/eetablebro.h"

#include "database/pool/dbhelpers.h"
#include "payroll/records/recordfields.h"

namespace dao = platform::dao;

bool EmployeeTableBro::InRange() {
  try {
    return rs_.IsOpen() && IsEmployeeRow(rs_, employeeId_);
  } catch (const dao::CdbException&) {
    return false;
  }
}

bool EmployeeTableBro::IsPositionValid() { return InRange() || GoFirst(); }

bool EmployeeTableBro::GoFirst() {
  try {
    rs_.Seek(">=", {dao::Variant(employeeId_)});
  } catch (const dao::CdbException&) {
    return false;
  }
  return InRange();
}

bool EmployeeTableBro::GoLast() {
  try {
    rs_.Seek("<", {dao::Variant(employeeId_ + 1)});
  } catch (const dao::CdbException&) {
    return false;
  }
  return InRange();
}

bool EmployeeTableBro::GoNext() { return StepWithin(rs_, true, [this] { return InRange(); }); }

bool EmployeeTableBro::GoPrev() { return StepWithin(rs_, false, [this] { return InRange(); }); }
