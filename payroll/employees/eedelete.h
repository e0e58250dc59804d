#pragma once

#include <cstdint>
#include <string>

#include "platform/dao/dao.h"

// Why the employee cannot be deleted, in the designed order of the checks
// (declarations registered for him, payroll lists, contracts of mandate or
// for specific work); empty when nothing holds him. Database failures pass to
// the caller.
std::string EmployeeDeletionRefusal(platform::dao::CdbDatabase& db, std::int32_t employeeId);

// Deletes the employee's row (the relations of ee take his opening data,
// employments, breaks, benefits, parameters, PIT-11 and PIT-40 with it). The
// checks run again under the write lock in the same transaction, so no
// payroll row or contract added meanwhile is orphaned. 1 deleted; 0 refused
// (the refusal in *refusal); database failures pass to the caller, rolled
// back.
int DeleteEmployee(platform::dao::CdbDatabase& db, std::int32_t employeeId, std::string* refusal);
