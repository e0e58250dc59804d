#include "exchange/restore/stafftables.h"

#include <cstdint>
#include <memory>
#include <string>

#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "exchange/export/stafffiles.h"
#include "exchange/restore/firmtables.h"
#include "payroll/records/eerec.h"
#include "payroll/records/leave.h"
#include "payroll/records/monthreduction.h"
#include "payroll/records/payrollentry.h"

namespace kdx {

namespace dao = platform::dao;

namespace {

void SetEmployee(RowContext& row) {
  EmployeeLine e;
  EmployeeColumns().Read(row.fields, e);
  dao::CdbRecordset& rs = *row.rs;
  SetFieldLong(rs, "id", e.id);
  e.Write(rs);
  SetFieldByte(rs, "pal_sel", e.pal_sel);
  // An empty note leaves the new row's own.
  if (!e.notes.empty()) SetFieldString(rs, "notes", e.notes);
}

// A contract and its annexes: the first line of an employee is a contract,
// a following one marked an annex takes the next number.
TableLayout Employments() {
  TableLayout t = ObjectTable("employmt.tsv", "employmt", "umów o pracę", EmploymentColumns());
  struct Run {
    std::int32_t employee = 0;
    int annex = 0;
  };
  auto runs = std::make_shared<FileState<Run>>();
  t.setFields = [runs](RowContext& row) {
    // The numbering moves only for a line read whole.
    CheckColumns(row.layout, row.fields);
    Run& run = runs->At(row);
    const std::int32_t employee = row.fields.Int(0);
    if (employee != run.employee) {
      run.employee = employee;
      run.annex = 0;
    } else {
      run.annex = row.fields.Flag(3) ? run.annex + 1 : 0;
    }
    SetColumns(row);
    SetFieldShort(*row.rs, "annex", run.annex);
  };
  t.progress = 1;
  return t;
}

TableLayout Contracts() {
  TableLayout t = ObjectTable("contract.tsv", "contract", "umów o dzieło i zleceń", ContractColumns());
  // The contract's date is kept as its month and day.
  t.setFields = [](RowContext& row) {
    SetColumns(row);
    const PackedDate date = row.fields.Date(1);
    SetFieldShort(*row.rs, "doc_mth", date == 0 ? 0 : StoredMonth(PackedYear(date), PackedMonth(date)));
    SetFieldByte(*row.rs, "doc_day", date == 0 ? 0 : PackedDay(date));
  };
  return t;
}

dao::Variant Block(const TsvFields& f, int first, const std::vector<BlockField>& fields,
                   std::size_t size) {
  std::vector<std::uint8_t> record(size, 0);
  TakeBlockFields(f, first, fields, record);
  dao::Variant v;
  MakeBinaryVariant(v, record.data(), static_cast<std::int32_t>(record.size()));
  return v;
}

// Old PIT-11s numbered from 0 within one employee and year.
TableLayout OldPit11() {
  TableLayout t = ObjectTable("pit11.tsv", "pit11", "starych PIT-11", {});
  // The employee, the year, the record's columns and the description.
  t.fieldCount = 3 + static_cast<int>(Pit11BlockFields().size());
  struct Run {
    std::int32_t employee = 0;
    int year = 0;
    int nr = 0;
  };
  auto runs = std::make_shared<FileState<Run>>();
  auto fields = std::make_shared<const std::vector<BlockField>>(Pit11BlockFields());
  t.setFields = [runs, fields](RowContext& row) {
    const TsvFields& f = row.fields;
    // Read whole before the numbering moves.
    const std::int32_t employee = f.Int(0);
    const int year = static_cast<std::int16_t>(f.Short(1));
    const dao::Variant block = Block(f, 2, *fields, kPit11Size);
    Run& run = runs->At(row);
    if (employee != run.employee || year != run.year) {
      run = {employee, year, 0};
    }
    dao::CdbRecordset& rs = *row.rs;
    SetFieldLong(rs, "ee_id", employee);
    SetFieldShort(rs, "yr", year);
    SetFieldByte(rs, "nr", run.nr++);
    rs.SetField("struct", block);
    SetFieldString(rs, "descr", f.Memo(50));
  };
  return t;
}

TableLayout OldPit40() {
  TableLayout t = ObjectTable("PIT40.tsv", "pit40", "starych PIT-40", {});
  // The employee, the year and the record's columns.
  t.fieldCount = 2 + static_cast<int>(Pit40BlockFields().size());
  auto fields = std::make_shared<const std::vector<BlockField>>(Pit40BlockFields());
  t.setFields = [fields](RowContext& row) {
    SetFieldLong(*row.rs, "ee_id", row.fields.Int(0));
    SetFieldShort(*row.rs, "yr", row.fields.Short(1));
    row.rs->SetField("struct", Block(row.fields, 2, *fields, kPit40Size));
  };
  t.progress = 1;
  return t;
}

// A payroll row through the payroll's own record; zus follows its rule.
void SetPayrollRow(RowContext& row) {
  const TsvFields& f = row.fields;
  PayrollLine p;
  PayrollColumns().Read(f, p);
  const int month = StoredMonth(p.year, p.month);
  if (f.found() <= FieldOf(PayrollColumns().columns(), "zasilki_macierz") && CAmount() < p.zasilki_zus &&
      p.ee_id != 0 && row.run.objectDb != nullptr) {
    // An archive of the time before the benefits' kinds were kept: the
    // maternity part as the absences of the month (restored before the
    // lists) name it, as the upgrade of a database takes it (by the month's
    // days alone, as the lists of that time paid them).
    const CAmount maternity =
        MaternityOfMonthAsEarlierVersions(*row.run.objectDb, p.ee_id, static_cast<std::uint16_t>(month));
    p.zasilki_macierz = p.zasilki_zus < maternity ? p.zasilki_zus : maternity;
  }
  SetFieldShort(*row.rs, "mth", month);
  p.Write(*row.rs);
}

std::vector<TableLayout> MakeStaffRestoreLayouts() {
  std::vector<TableLayout> out;
  TableLayout employees = ObjectTable("ee.tsv", "ee", "pracowników", EmployeeColumns().columns());
  employees.setFields = SetEmployee;
  out.push_back(std::move(employees));
  TableLayout opening = ObjectTable("ee_ini.tsv", "ee_ini", "danych początkowych pracowników",
                                    OpeningColumns());
  opening.setFields = [](RowContext& row) {
    SetColumns(row);
    SetFieldShort(*row.rs, "zero_mth", StoredMonth(row.fields.Short(1), row.fields.Byte(2)));
  };
  out.push_back(std::move(opening));
  out.push_back(Employments());
  TableLayout leave = ObjectTable("leave.tsv", "leave", "przerw", LeaveColumns());
  leave.setFields = [](RowContext& row) {
    // Whom a care benefit is for sets its yearly limit: a kind the program
    // does not know would be counted under another's. Other absences do not
    // read the column, and are not left out for it.
    if (IsCareBenefitCode(row.fields.Text(3, 3))) row.fields.Int(8, 0, kCareKinds - 1);
    SetColumns(row);
  };
  out.push_back(std::move(leave));
  out.push_back(ObjectTable("benefit.tsv", "benefit", "wypłat ZUS", BenefitColumns()));
  TableLayout parameters =
      ObjectTable("eeparms.tsv", "eeparms", "parametrów pracowników", EmployeeParameterColumns());
  parameters.progress = 1;
  out.push_back(std::move(parameters));
  out.push_back(Contracts());
  out.push_back(OldPit11());
  out.push_back(OldPit40());
  TableLayout payroll = ObjectTable("payroll.tsv", "payroll", "list płac", PayrollColumns().columns());
  payroll.setFields = SetPayrollRow;
  payroll.progress = 6;
  out.push_back(std::move(payroll));
  out.push_back(MonthTable("payref.tsv", "payref", "ustawień list płac", "mr", PayoutReferenceColumns()));
  out.push_back(MonthTable("PIT4.tsv", "pit4", "PIT-4", "mth", Pit4Columns()));
  TableLayout advances =
      MonthTable("PIT4_zal.tsv", "pit4_zal", "wpłat zaliczek za pracowników", "mth", AdvancePaidColumns());
  advances.progress = 1;
  out.push_back(std::move(advances));
  return out;
}

}  // namespace

const std::vector<TableLayout>& StaffRestoreLayouts() {
  static const std::vector<TableLayout> layouts = MakeStaffRestoreLayouts();
  return layouts;
}

void RestoreEmployeesAndPayroll(RestoreContext& run) {
  const std::vector<TableLayout>& layouts = StaffRestoreLayouts();
  // Nothing of the employees' data is restored without them.
  if (!RunTableStep(layouts.front(), run)) return;
  for (std::size_t i = 1; i < layouts.size(); ++i) RunTableStep(layouts[i], run);
  // An archive of before the rows and bills kept their reduction of the
  // advance holds none of them (the first item of a month with one takes it
  // whole): what each took then, as the upgrade of a database gives it.
  if (run.objectDb == nullptr) return;
  try {
    if (run.workspace) run.workspace->BeginTrans();
    if (!HoldsStoredReductions(*run.objectDb)) FillStoredReductions(*run.objectDb);
    if (run.workspace) run.workspace->CommitTrans();
  } catch (const platform::dao::CdbException& e) {
    if (run.workspace) run.workspace->Rollback();
    JobLogProblem("Nie ustalono pomniejszeń zaliczek list płac i rachunków");
    if (GetImportShowErrors()) ShowDaoError(e);
  }
}

}  // namespace kdx
