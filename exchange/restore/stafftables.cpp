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

using K = ColumnKind;


void SetEmployee(RowContext& row) {
  const TsvFields& f = row.fields;
  EeRec e;
  std::string* const first[] = {&e.nazwisko, &e.nazwisko_rod, &e.imie1,
                                &e.imie2,    &e.imie_ojca,    &e.imie_matki};
  const int firstWidths[] = {30, 30, 15, 15, 15, 15};
  for (int i = 0; i < 6; ++i) *first[i] = f.Text(1 + i, firstWidths[i]);
  e.data_urodz = f.Date(7);
  e.miejsc_urodz = f.Text(8, 30);
  e.NIP = f.Text(9, 15);
  e.PESEL = f.Text(10, 11);
  e.NIP_as_id = f.Int(11) != 0 ? 1 : 0;
  e.dow_osob_nr = f.Text(12, 9);
  e.dow_osob_wydal = f.Text(13, 50);
  e.obywatelstwo = f.Text(14, 15);
  e.passport = f.Text(15, 11);
  e.zagr_id = f.Text(16, 50);
  e.rodz_zagr_id = static_cast<std::uint8_t>(f.Byte(17));
  e.male = f.Flag(18) ? 1 : 0;
  // Columns 19 to 41; the e-mail and the group as wide as the table keeps them.
  std::string* const address[] = {&e.kod_kraju,   &e.kraj,      &e.woj,         &e.powiat,
                                  &e.gmina,       &e.ulica,     &e.nr_domu,     &e.nr_lokalu,
                                  &e.miejscowosc, &e.kod_poczt, &e.poczta,      &e.skr_poczt,
                                  &e.tel,         &e.fax,       &e.email,       &e.us,
                                  &e.bank_acct,   &e.grupa,     &e.oddzial_NFZ, &e.zawod,
                                  &e.opis_zawodu, &e.education, &e.kinship};
  const int addressWidths[] = {2, 24, 24, 24, 24, 30, 7, 4, 30, 6, 30, 5,
                               12, 12, 254, 40, 40, 5, 3, 7, 50, 2, 2};
  for (int i = 0; i < 23; ++i) *address[i] = f.Text(19 + i, addressWidths[i]);
  e.last_badanie = f.Date(42);
  e.last_szkolenie = f.Date(43);
  e.next_badanie = f.Date(44);
  e.next_szkolenie = f.Date(45);
  e.kraj_zagr_id = f.Text(48, 2);

  dao::CdbRecordset& rs = *row.rs;
  SetFieldLong(rs, "id", f.Int(0));
  e.Write(rs);
  SetFieldByte(rs, "pal_sel", f.Byte(47));
  // An empty note leaves the new row's own.
  const std::string notes = f.Memo(46);
  if (!notes.empty()) SetFieldString(rs, "notes", notes);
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
  t.fieldCount = 51;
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
  t.fieldCount = 41;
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
  PayrollEntry p;
  p.PESEL = f.Text(2, 11);
  p.additional = f.Flag(3);
  std::string* const names[] = {&p.nazwisko, &p.imie,          &p.grp,        &p.tytul_ub,
                                &p.pay_code, &p.urlopowe_code, &p.premia_code};
  const int nameWidths[] = {30, 15, 1, 6, 2, 2, 2};
  for (int i = 0; i < 7; ++i) *names[i] = f.Text(4 + i, nameWidths[i]);
  for (int k = 0; k < 4; ++k) p.bonus_code[k] = f.Text(11 + k, 2);
  p.time =
      CFraction(static_cast<std::int16_t>(f.Short(15)), static_cast<std::uint16_t>(f.Short(16)));
  std::uint8_t* const days[] = {&p.job_days,       &p.req_days,      &p.dni_zwolnien, &p.dni_do_okresu,
                                &p.dni_rozliczone, &p.dni_pozostale, &p.dni_urlopu};
  for (int i = 0; i < 7; ++i) *days[i] = static_cast<std::uint8_t>(f.Byte(17 + i));
  p.tax_free = f.Flag(24);
  p.other_src = f.Flag(25);
  CAmount* const amounts[] = {
      &p.basic_salary, &p.urlopowe,     &p.premia_brutto,  &p.bonus[0],    &p.bonus[1],
      &p.bonus[2],     &p.bonus[3],     &p.poza_zus,       &p.sick_pay,    &p.zasilki_zus,
      &p.gross,        &p.income,       &p.cost,           &p.tax_base,    &p.tax_due,
      &p.zdrow_odl,    &p.zal,          &p.obniz_zal,      &p.podwyz_zal,  &p.zwrot,
      &p.dodatek1,     &p.dodatek2,     &p.zasil_rodzin,   &p.zasil_pieleg, &p.zdrow_potrac,
      &p.payment,      &p.podst_zus_inna, &p.podst_zus,    &p.podst_emeryt, &p.podst_zdrow};
  for (int i = 0; i < 30; ++i) *amounts[i] = f.Amount(26 + i);
  CRatio* const rates[] = {&p.rt_ee_emeryt, &p.rt_er_emeryt, &p.rt_ee_rent, &p.rt_er_rent,
                           &p.rt_chorob,    &p.rt_wypad,     &p.rt_fp,      &p.rt_fgsp,
                           &p.rt_zdrow,     &p.rt_zdrow_odl};
  for (int i = 0; i < 10; ++i) *rates[i] = CRatio(static_cast<std::int16_t>(f.Short(56 + i)));
  CAmount* const contributions[] = {&p.ee_emeryt, &p.ee_rent, &p.chorob, &p.zdrow, &p.er_emeryt,
                                    &p.er_rent,   &p.wypad,   &p.fp,     &p.fgsp};
  for (int i = 0; i < 9; ++i) *contributions[i] = f.Amount(66 + i);
  for (int k = 0; k < 4; ++k) p.bonus_descr[k] = f.Text(75 + k, 30);
  p.poza_zus_descr = f.Text(79, 30);
  p.dodatek1_descr = f.Text(80, 30);
  p.dodatek2_descr = f.Text(81, 30);
  p.dzieci = static_cast<std::uint8_t>(f.Byte(82));
  p.pieleg = static_cast<std::uint8_t>(f.Byte(83));
  p.oddz_nfz = f.Text(84, 3);
  p.ee_id = f.Int(85);
  p.rt_ee_ppk = CRatio(static_cast<std::int16_t>(f.Short(86)));
  p.rt_er_ppk = CRatio(static_cast<std::int16_t>(f.Short(87)));
  p.ee_ppk = f.Amount(88);
  p.er_ppk = f.Amount(89);
  p.dochod1 = f.Amount(90);
  p.staz = f.Flag(91);
  p.kl_sr = f.Amount(92);
  p.ulgi = static_cast<std::uint8_t>(f.Hex(93, 0xFF));
  p.cut2022 = f.Amount(94);
  p.dochod0 = f.Amount(95);
  p.unions = f.Amount(96);
  p.unions_rt = CRatio(static_cast<std::int16_t>(f.Short(97)));
  const int month = StoredMonth(f.Short(0), f.Byte(1));
  p.pomn_zal = f.Amount(99);
  if (f.found() > 98) {
    p.zasilki_macierz = f.Amount(98);
  } else if (CAmount() < p.zasilki_zus && p.ee_id != 0 && row.run.objectDb != nullptr) {
    // An archive of the time before the benefits' kinds were kept: the
    // maternity part as the absences of the month (restored before the
    // lists) name it, as the upgrade of a database takes it (by the month's
    // days alone, as the lists of that time paid them).
    const CAmount maternity =
        MaternityOfMonthAsEarlierVersions(*row.run.objectDb, p.ee_id, static_cast<std::uint16_t>(month));
    p.zasilki_macierz = p.zasilki_zus < maternity ? p.zasilki_zus : maternity;
  }
  // An archive made before the pay was split by kind knows no split.
  p.urlop_stale = f.Amount(100);
  p.umowa_pm = f.Amount(101);
  for (int k = 0; k < 4; ++k) {
    p.bonus_rodz[k] = static_cast<std::uint8_t>(f.Byte(102 + k));
    p.bonus_okres[k] = static_cast<std::int16_t>(f.Short(106 + k));
    p.bonus_ndu[k] = f.Flag(110 + k);
  }
  SetFieldShort(*row.rs, "mth", month);
  p.Write(*row.rs);
}

// A table whose key is the month of its first two columns.
TableLayout MonthTable(const char* file, const char* table, const char* noun, const char* monthField,
                       const FileColumns& columns) {
  TableLayout t = ObjectTable(file, table, noun, columns);
  const std::string field = monthField;
  t.setFields = [field](RowContext& row) {
    SetColumns(row);
    SetFieldShort(*row.rs, field, StoredMonth(row.fields.Short(0), row.fields.Byte(1)));
  };
  return t;
}

std::vector<TableLayout> MakeStaffRestoreLayouts() {
  std::vector<TableLayout> out;
  TableLayout employees = ObjectTable("ee.tsv", "ee", "pracowników", {});
  employees.fieldCount = 49;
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
  TableLayout payroll = ObjectTable("payroll.tsv", "payroll", "list płac", {});
  payroll.fieldCount = 114;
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
