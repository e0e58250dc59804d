#pragma once

#include <vector>

#include "exchange/kdx/tablestep.h"

// A firm's employees and payroll as descriptions for the one table-restore
// engine (tablestep.h), in the order they are restored, with their progress
// (ten steps in all). Employees keep their IDs and every row naming one keeps
// it; the database's relations to ee refuse a row of an employee the archive
// lacks, which fails its file.

namespace kdx {

// ee.tsv first, then ee_ini, employmt, leave, benefit, eeparms, contract,
// pit11, PIT40, payroll, payref, PIT4, PIT4_zal.
const std::vector<TableLayout>& StaffRestoreLayouts();

// Runs them; a failure of ee.tsv ends the employees' restore there.
void RestoreEmployeesAndPayroll(RestoreContext& run);

}  // namespace kdx
