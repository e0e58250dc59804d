#pragma once

#include <string>
#include <vector>

#include "exchange/export/blockfields.h"
#include "exchange/export/tablewriter.h"
#include "exchange/kdx/recordcolumns.h"
#include "exchange/kdx/progress.h"
#include "payroll/records/eerec.h"
#include "payroll/records/payrollentry.h"
#include "platform/dao/dao.h"

// The personnel and payroll of a firm in the transfer archive, in this
// order: ee.tsv, ee_ini.tsv, employmt.tsv, leave.tsv, benefit.tsv,
// eeparms.tsv, PIT11.tsv, PIT40.tsv, contract.tsv, payroll.tsv, payref.tsv,
// PIT4.tsv, PIT4_zal.tsv. A table without rows leaves no file. A database
// error ends the export of the firm, except in PIT4.tsv and PIT4_zal.tsv,
// which log it and go on.

namespace kdx {

// The stored PIT-11 and PIT-40 records of the years up to 2011 and the
// columns their parts take, in the files' order.
inline constexpr std::size_t kPit11Size = 512;
inline constexpr std::size_t kPit40Size = 384;
std::vector<BlockField> Pit11BlockFields();
std::vector<BlockField> Pit40BlockFields();

// The columns of contract.tsv: the employee, the document's date (its month
// and day), then the contract's columns.
const FileColumns& ContractColumns();
// The columns of ee_ini.tsv, employmt.tsv, leave.tsv, benefit.tsv,
// eeparms.tsv, payref.tsv, PIT4.tsv and PIT4_zal.tsv, for their writers and
// readers; the monthly files begin with the year and the month of the key.
const FileColumns& OpeningColumns();
const FileColumns& EmploymentColumns();
const FileColumns& LeaveColumns();
const FileColumns& BenefitColumns();
const FileColumns& EmployeeParameterColumns();
const FileColumns& PayoutReferenceColumns();
const FileColumns& Pit4Columns();
const FileColumns& AdvancePaidColumns();

// A line of ee.tsv: the employee's record with the row's key and note.
struct EmployeeLine : EeRec {
  std::int32_t id = 0;
  std::string notes;
};
const RecordColumns<EmployeeLine>& EmployeeColumns();

// A line of payroll.tsv: the payroll row with the year and month of its list.
struct PayrollLine : PayrollEntry {
  std::int16_t year = 0;
  std::uint8_t month = 0;
};
const RecordColumns<PayrollLine>& PayrollColumns();

// The tables in their order, each a layout (a table file as data).
const std::vector<ExportTableLayout>& StaffLayouts();

// Every file of StaffLayouts with the progress steps between them (ten).
void ExportEmployeesAndPayroll(platform::dao::CdbDatabase& db, const std::string& folder,
                               RunProgress& progress);

}  // namespace kdx
