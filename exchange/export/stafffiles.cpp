/*
 * Describes the staff tables of the archive and exports them one after another. Each table has a
 * layout, which joins its file and table names to its columns; where the stored form differs from
 * the file's, the layout also has a function that builds the line, for instance from a binary
 * block or a month kept as one number. The column lists are built once, on first use, and their
 * order is the order of the fields in the file. StaffLayouts gathers the layouts, and
 * ExportEmployeesAndPayroll walks them, passing each to ExportTable and then moving the progress
 * on. Several line functions write the first columns by hand and take the rest from a fixed
 * position in the list, so the two must change together.
 */
#include "exchange/export/stafffiles.h"

#include <cstdint>

#include "database/fields/fieldhelpers.h"
#include "documents/shared/joblog.h"
#include "documents/shared/sharedrecords.h"
#include "exchange/export/blockfields.h"
#include "payroll/records/eerec.h"
#include "payroll/records/payrollentry.h"

namespace kdx {

namespace dao = platform::dao;

namespace {

using K = ColumnKind;

// The block of the row's column struct when it has exactly its size, else
// a cleared one (the row still travels, its keys kept).
std::vector<std::uint8_t> ReadBlock(dao::CdbRecordset& rs, std::size_t size) {
  // The block is decoded by fixed offsets, which hold only for a block of exactly this size; a
  // null, a different type and a wrong length all end in the cleared block.
  const dao::Variant& value = rs.FieldValue("struct");
  if (value.vt() == dao::VT_BINARY && value.bytes().size() == size) return value.bytes();
  return std::vector<std::uint8_t>(size, 0);
}

}  // namespace

// Gives 48 columns: 4 numbers, 5 flags, 36 amounts and 3 texts. Pit11 writes them between the
// employee's key and year and the description.
std::vector<BlockField> Pit11BlockFields() {
  std::vector<BlockField> f;
  for (int b = 0; b < 4; ++b) f.push_back({BlockField::Number8, b});
  // The flag at 383 stands among the first columns though its byte lies far behind them; the list
  // follows the table's order, not the block's.
  f.push_back({BlockField::Flag, 383});
  for (int b = 4; b < 8; ++b) f.push_back({BlockField::Flag, b});
  // The amounts at 160 to 200 are not carried.
  for (int o = 8; o <= 152; o += 8) f.push_back({BlockField::Amount, o});
  // Nine amounts, taken up again after the gap that the loop above leaves by ending at 152.
  for (int o = 208; o <= 272; o += 8) f.push_back({BlockField::Amount, o});
  // 328 and 336 come before 280 on purpose of column order; written as a rising loop, the eight
  // amounts would land in each other's columns.
  for (int o : {328, 336, 280, 288, 296, 304, 312, 320}) f.push_back({BlockField::Amount, o});
  f.push_back({BlockField::Text, 384, 16});
  f.push_back({BlockField::Text, 400, 31});
  f.push_back({BlockField::Text, 431, 81});
  return f;
}

// Gives 39 columns: 6 flags, 29 amounts (6 to 230 in steps of 8) and 4 texts. The bytes from 238
// to 274 give no column.
std::vector<BlockField> Pit40BlockFields() {
  std::vector<BlockField> f;
  for (int b = 0; b < 6; ++b) f.push_back({BlockField::Flag, b});
  for (int o = 6; o <= 230; o += 8) f.push_back({BlockField::Amount, o});
  // The texts fill 275 to 383 without a gap, but the two at 337 and 353 lead in the table.
  f.push_back({BlockField::Text, 337, 16});
  f.push_back({BlockField::Text, 353, 31});
  f.push_back({BlockField::Text, 275, 31});
  f.push_back({BlockField::Text, 306, 31});
  return f;
}

namespace {

// The row goes through an EmployeeLine, so the conversions declared in EmployeeColumns apply to
// it. The key and the notes are set after Read, so the line carries the row's own values whatever
// Read left in them.
ExportTableLayout Employees() {
  return DeclaredLayout("ee.tsv", "ee", "id", EmployeeColumns().columns(), [](dao::CdbRecordset& rs, TsvLine& line) {
    EmployeeLine e;
    e.Read(rs);
    e.id = GetLongFieldValue(rs, "id");
    e.notes = FieldText(rs, "notes");
    EmployeeColumns().Write(e, line);
  });
}

ExportTableLayout OpeningData() {
  // The first three columns (the key, the year, the month) are written by hand because zero_mth
  // holds year and month in one field. The slice from position 3 covers the other 60, so a column
  // put in before them would need this offset moved.
  return DeclaredLayout("ee_ini.tsv", "ee_ini", "PrimaryKey", OpeningColumns(),
                        [months = FileColumns(OpeningColumns().begin() + 3, OpeningColumns().end())](
                            dao::CdbRecordset& rs, TsvLine& line) {
                          line.Number(GetLongFieldValue(rs, "ee_id"));
                          PutYearMonth(line, GetShortFieldValue(rs, "zero_mth"));
                          PutColumns(rs, line, months);
                        });
}

// The fourth column is computed, not copied, so the list is cut around it: positions 0 to 2 go
// before the flag and positions 4 onward after it. The slices are copies kept in the line
// function, made once for the table and not for each row.
ExportTableLayout Employments() {
  const FileColumns& c = EmploymentColumns();
  return DeclaredLayout("employmt.tsv", "employmt", "PrimaryKey", c,
                        [first = FileColumns(c.begin(), c.begin() + 3), rest = FileColumns(c.begin() + 4, c.end())](
                            dao::CdbRecordset& rs, TsvLine& line) {
                          PutColumns(rs, line, first);
                          // The stored annex number is reduced to yes or no: 1 and 2 both set the
                          // flag, 0 and below leave it unset.
                          line.Flag(GetShortFieldValue(rs, "annex") > 0);
                          PutColumns(rs, line, rest);
                        });
}

// This table and the next two have no line function: each of their columns names a field of the
// table, so the column list alone describes the line.
ExportTableLayout Leaves() { return {"leave.tsv", "leave", "from_date", LeaveColumns(), {}, {}, {}}; }

ExportTableLayout Benefits() { return {"benefit.tsv", "benefit", "pay_date", BenefitColumns(), {}, {}, {}}; }

ExportTableLayout EmployeeParameters() {
  return {"eeparms.tsv", "eeparms", "PrimaryKey", EmployeeParameterColumns(), {}, {}, {}};
}

// The layout's column list stays empty because the values lie inside the row's binary block and
// not in fields of their own. The block fields are built once and kept in the line function.
ExportTableLayout Pit11() {
  ExportTableLayout l{"PIT11.tsv", "pit11", "PrimaryKey", {}, {}, {}, {}};
  l.line = [fields = Pit11BlockFields()](dao::CdbRecordset& rs, TsvLine& line) {
    line.Number(GetLongFieldValue(rs, "ee_id")).Number(GetShortFieldValue(rs, "yr"));
    PutBlockFields(ReadBlock(rs, kPit11Size), fields, line);
    line.Memo(FieldText(rs, "descr"));
  };
  return l;
}

// Works like Pit11, with its own block size and fields and no description at the end.
ExportTableLayout Pit40() {
  ExportTableLayout l{"PIT40.tsv", "pit40", "PrimaryKey", {}, {}, {}, {}};
  l.line = [fields = Pit40BlockFields()](dao::CdbRecordset& rs, TsvLine& line) {
    line.Number(GetLongFieldValue(rs, "ee_id")).Number(GetShortFieldValue(rs, "yr"));
    PutBlockFields(ReadBlock(rs, kPit40Size), fields, line);
  };
  return l;
}

}  // namespace

// Ties each column of ee.tsv to a member of EmployeeLine, so one declaration gives both the
// layout's column list and the values that Write puts out. The order of the Add calls is the order
// of the columns.
const RecordColumns<EmployeeLine>& EmployeeColumns() {
  static const RecordColumns<EmployeeLine> columns = [] {
    using E = EmployeeLine;
    RecordColumns<E> c;
    // The key stands apart from the fields that Read fills; Employees sets it from the row.
    c.Add({"id", K::Number}, &E::id);
    c.Add({"nazwisko", K::Text, 30}, &E::nazwisko)
        .Add({"nazwisko_rod", K::Text, 30}, &E::nazwisko_rod)
        .Add({"imie1", K::Text, 15}, &E::imie1)
        .Add({"imie2", K::Text, 15}, &E::imie2)
        .Add({"imie_ojca", K::Text, 15}, &E::imie_ojca)
        .Add({"imie_matki", K::Text, 15}, &E::imie_matki)
        .Add({"data_urodz", K::Date}, &E::data_urodz)
        .Add({"miejsc_urodz", K::Text, 30}, &E::miejsc_urodz)
        .Add({"NIP", K::Text, 15}, &E::NIP)
        .Add({"PESEL", K::Text, 11}, &E::PESEL)
        // Any number but 0 says yes, as the designed reader took it; written 1 or empty.
        .Add({"NIP_as_id", K::Integer, 0, 0}, [](const E& e) { return e.NIP_as_id != 0 ? 1 : 0; },
             [](E& e, int v) { e.NIP_as_id = v != 0 ? 1 : 0; })
        .Add({"dow_osob_nr", K::Text, 9}, &E::dow_osob_nr)
        .Add({"dow_osob_wydal", K::Text, 50}, &E::dow_osob_wydal)
        .Add({"obywatelstwo", K::Text, 15}, &E::obywatelstwo)
        .Add({"passport", K::Text, 11}, &E::passport)
        .Add({"zagr_id", K::Text, 50}, &E::zagr_id)
        .Add({"rodz_zagr_id", K::Integer}, &E::rodz_zagr_id)
        .Add({"male", K::Flag}, &E::male);
    // The e-mail and the group as wide as the table keeps them.
    const std::pair<const char*, std::string EeRec::*> texts[] = {
        {"kod_kraju", &E::kod_kraju},     {"kraj", &E::kraj},       {"woj", &E::woj},
        {"powiat", &E::powiat},           {"gmina", &E::gmina},     {"ulica", &E::ulica},
        {"nr_domu", &E::nr_domu},         {"nr_lokalu", &E::nr_lokalu}, {"miejscowosc", &E::miejscowosc},
        {"kod_poczt", &E::kod_poczt},     {"poczta", &E::poczta},   {"skr_poczt", &E::skr_poczt},
        {"tel", &E::tel},                 {"fax", &E::fax},         {"email", &E::email},
        {"us", &E::us},                   {"bank_acct", &E::bank_acct}, {"grupa", &E::grupa},
        {"oddzial_NFZ", &E::oddzial_NFZ}, {"zawod", &E::zawod},     {"opis_zawodu", &E::opis_zawodu},
        {"education", &E::education},     {"kinship", &E::kinship}};
    // Runs parallel to texts, 23 entries each: index 0 gives kod_kraju 2 characters, index 14
    // gives email 254. The loop is bounded by texts alone, so a name added there needs its width
    // at the same index here, or the loop reads past the end.
    const int widths[] = {2, 24, 24, 24, 24, 30, 7, 4, 30, 6, 30, 5, 12, 12, 254, 40, 40, 5, 3, 7, 50, 2, 2};
    for (std::size_t i = 0; i < std::size(texts); ++i) c.Add({texts[i].first, K::Text, widths[i]}, texts[i].second);
    // These follow the texts of the loop in the file, so a field added to the arrays above shifts
    // all of them by one.
    c.Add({"last_badanie", K::Date}, &E::last_badanie)
        .Add({"last_szkolenie", K::Date}, &E::last_szkolenie)
        .Add({"next_badanie", K::Date}, &E::next_badanie)
        .Add({"next_szkolenie", K::Date}, &E::next_szkolenie)
        .Add({"notes", K::Memo}, &E::notes)
        .Add({"pal_sel", K::Integer}, &E::pal_sel)
        .Add({"kraj_zagr_id", K::Text, 2}, &E::kraj_zagr_id);
    return c;
  }();
  return columns;
}

// Declares the 114 fields of a payroll line. A column is tied to its member either by a member
// pointer or by a small function that returns a reference, which is used for array elements and
// nested members. The groups below follow the file's order, which is why fields of one type come
// in several loops.
const RecordColumns<PayrollLine>& PayrollColumns() {
  static const RecordColumns<PayrollLine> columns = [] {
    using P = PayrollLine;
    RecordColumns<P> c;
    // The year and month have no column name because the table keeps them together in mth;
    // PayrollRows splits that number and fills both members.
    c.Add({"", K::Number}, &P::year).Add({"", K::Number}, &P::month);
    // The names differ here: the column basic carries the member additional.
    c.Add({"PESEL", K::Text, 11}, &P::PESEL).Add({"basic", K::Flag}, &P::additional);
    const std::pair<const char*, int> names[] = {{"nazwisko", 30}, {"imie", 15},         {"grp", 1},
                                                 {"tytul_ub", 6},  {"pay_code", 2},      {"urlopowe_code", 2},
                                                 {"premia_code", 2}};
    // Runs parallel to names, 7 entries each; a change in one array needs the same change at the
    // same index in the other.
    std::string PayrollEntry::* const nameMembers[] = {&P::nazwisko, &P::imie,          &P::grp,
                                                       &P::tytul_ub, &P::pay_code,      &P::urlopowe_code,
                                                       &P::premia_code};
    for (std::size_t i = 0; i < std::size(names); ++i)
      c.Add({names[i].first, K::Text, names[i].second}, nameMembers[i]);
    // The index is captured by value because the function is kept in the static list long after
    // the loop ends. Taking p as auto& and returning auto& lets one function serve both a constant
    // entry and one being filled. The four additions return in later groups (amount, description,
    // kind, period, mark), each a loop of its own.
    for (std::size_t k = 0; k < 4; ++k)
      c.Add({"bonus" + std::to_string(k + 1) + "_code", K::Text, 2},
            [k](auto& p) -> auto& { return p.bonus_code[k]; });
    // The two halves of the fraction lie inside the member time, which a plain pointer to a member
    // of the entry cannot reach.
    c.Add({"tpn", K::Integer}, [](auto& p) -> auto& { return p.time.numerator; })
        .Add({"tpd", K::Integer}, [](auto& p) -> auto& { return p.time.denominator; });
    // All seven members are of one type, std::uint8_t, which is what lets them share a loop; a
    // member of another type needs its own Add.
    for (const auto& [field, member] :
         std::initializer_list<std::pair<const char*, std::uint8_t PayrollEntry::*>>{
             {"job_days", &P::job_days},
             {"req_days", &P::req_days},
             {"dni_zwolnien", &P::dni_zwolnien},
             {"dni_do_okresu", &P::dni_do_okresu},
             {"dni_rozliczone", &P::dni_rozliczone},
             {"dni_pozostale", &P::dni_pozostale},
             {"dni_urlopu", &P::dni_urlopu}})
      c.Add({field, K::Integer}, member);
    c.Add({"tax_free", K::Flag}, &P::tax_free).Add({"other_src", K::Flag}, &P::other_src);
    c.Add({"basic_salary", K::Amount}, &P::basic_salary)
        .Add({"urlopowe", K::Amount}, &P::urlopowe)
        .Add({"premia_brutto", K::Amount}, &P::premia_brutto);
    for (std::size_t k = 0; k < 4; ++k)
      c.Add({"bonus" + std::to_string(k + 1), K::Amount}, [k](auto& p) -> auto& { return p.bonus[k]; });
    for (const auto& [field, member] : std::initializer_list<std::pair<const char*, CAmount PayrollEntry::*>>{
             {"poza_zus", &P::poza_zus},         {"sick_pay", &P::sick_pay},
             {"zasilki_zus", &P::zasilki_zus},   {"gross", &P::gross},
             {"income", &P::income},             {"cost", &P::cost},
             {"tax_base", &P::tax_base},         {"tax_due", &P::tax_due},
             {"zdrow_odl", &P::zdrow_odl},       {"zal", &P::zal},
             {"obniz_zal", &P::obniz_zal},       {"podwyz_zal", &P::podwyz_zal},
             {"zwrot", &P::zwrot},               {"dodatek1", &P::dodatek1},
             {"dodatek2", &P::dodatek2},         {"zasil_rodzin", &P::zasil_rodzin},
             {"zasil_pieleg", &P::zasil_pieleg}, {"zdrow_potrac", &P::zdrow_potrac},
             {"payment", &P::payment},           {"podst_zus_inna", &P::podst_zus_inna},
             {"podst_zus", &P::podst_zus},       {"podst_emeryt", &P::podst_emeryt},
             {"podst_zdrow", &P::podst_zdrow}})
      c.Add({field, K::Amount}, member);
    // The ratios are declared as integers, unlike the amounts before and after them, and stand
    // between the two groups of amounts in the file.
    for (const auto& [field, member] : std::initializer_list<std::pair<const char*, CRatio PayrollEntry::*>>{
             {"rt_ee_emeryt", &P::rt_ee_emeryt},
             {"rt_er_emeryt", &P::rt_er_emeryt},
             {"rt_ee_rent", &P::rt_ee_rent},
             {"rt_er_rent", &P::rt_er_rent},
             {"rt_chorob", &P::rt_chorob},
             {"rt_wypad", &P::rt_wypad},
             {"rt_fp", &P::rt_fp},
             {"rt_fgsp", &P::rt_fgsp},
             {"rt_zdrow", &P::rt_zdrow},
             {"rt_zdrow_odl", &P::rt_zdrow_odl}})
      c.Add({field, K::Integer}, member);
    // A second loop over amounts, kept apart from the first because the ten ratios lie between
    // them; merging the two would move fields 57 to 75.
    for (const auto& [field, member] : std::initializer_list<std::pair<const char*, CAmount PayrollEntry::*>>{
             {"ee_emeryt", &P::ee_emeryt},
             {"ee_rent", &P::ee_rent},
             {"chorob", &P::chorob},
             {"zdrow", &P::zdrow},
             {"er_emeryt", &P::er_emeryt},
             {"er_rent", &P::er_rent},
             {"wypad", &P::wypad},
             {"fp", &P::fp},
             {"fgsp", &P::fgsp}})
      c.Add({field, K::Amount}, member);
    for (std::size_t k = 0; k < 4; ++k)
      c.Add({"bonus" + std::to_string(k + 1) + "_descr", K::Text, 30},
            [k](auto& p) -> auto& { return p.bonus_descr[k]; });
    // From here on the fields are added singly, as their types alternate and loops by type would
    // change their order.
    c.Add({"poza_zus_descr", K::Text, 30}, &P::poza_zus_descr)
        .Add({"dodatek1_descr", K::Text, 30}, &P::dodatek1_descr)
        .Add({"dodatek2_descr", K::Text, 30}, &P::dodatek2_descr)
        .Add({"dzieci", K::Integer}, &P::dzieci)
        .Add({"pieleg", K::Integer}, &P::pieleg)
        .Add({"oddz_nfz", K::Text, 3}, &P::oddz_nfz)
        .Add({"ee_id", K::Number}, &P::ee_id)
        .Add({"rt_ee_ppk", K::Integer}, &P::rt_ee_ppk)
        .Add({"rt_er_ppk", K::Integer}, &P::rt_er_ppk)
        .Add({"ee_ppk", K::Amount}, &P::ee_ppk)
        .Add({"er_ppk", K::Amount}, &P::er_ppk)
        .Add({"dochod1", K::Amount}, &P::dochod1)
        .Add({"staz", K::Flag}, &P::staz)
        .Add({"kl_sr", K::Amount}, &P::kl_sr)
        .Add({"ulgi", K::Hex}, &P::ulgi)
        .Add({"cut2022", K::Amount}, &P::cut2022)
        .Add({"dochod0", K::Amount}, &P::dochod0)
        .Add({"unions", K::Amount}, &P::unions)
        .Add({"unions_rt", K::Integer}, &P::unions_rt)
        // Absent in an archive of the time before the benefits' kinds were
        // kept: its reader takes the maternity part from the absences.
        .Add({"zasilki_macierz", K::Amount}, &P::zasilki_macierz)
        .Add({"pomn_zal", K::Amount}, &P::pomn_zal)
        // An archive made before the pay was split by kind knows no split.
        .Add({"urlop_stale", K::Amount}, &P::urlop_stale)
        .Add({"umowa_pm", K::Amount}, &P::umowa_pm);
    // The kinds are fields 103 to 106 and the periods 107 to 110: all four of one group come
    // before the next, not addition by addition.
    for (std::size_t k = 0; k < 4; ++k)
      c.Add({"bonus" + std::to_string(k + 1) + "_rodz", K::Integer}, [k](auto& p) -> auto& { return p.bonus_rodz[k]; });
    for (std::size_t k = 0; k < 4; ++k)
      c.Add({"bonus" + std::to_string(k + 1) + "_okres", K::Integer},
            [k](auto& p) -> auto& { return p.bonus_okres[k]; });
    // Fields 111 to 114, which the designed file lacked: the mark each of the
    // four additions keeps with the row.
    for (std::size_t k = 0; k < 4; ++k)
      c.Add({"bonus" + std::to_string(k + 1) + "_ndu", K::Flag}, [k](auto& p) -> auto& { return p.bonus_ndu[k]; });
    return c;
  }();
  return columns;
}

// Three leading columns and five for each of 12 months, 63 in all. The five of month m start at
// field 4 + 5(m - 1): month 1 at field 4, month 12 at field 59. The first three must stay in
// front, as OpeningData takes the rest from position 3.
const FileColumns& OpeningColumns() {
  static const FileColumns columns = [] {
    FileColumns c = {{"ee_id", K::Number}, {"", K::Number}, {"", K::Number}};  // zero_mth's year and month
    for (int m = 1; m <= 12; ++m) {
      const std::string n = std::to_string(m);
      c.push_back(ByteColumn("job_days" + n));
      c.push_back(ByteColumn("req_days" + n));
      c.push_back({"salary" + n, K::Amount});
      c.push_back(ShortColumn("stopa_spol" + n));
      c.push_back({"skladki" + n, K::Amount});
    }
    return c;
  }();
  return columns;
}

// The fourth column has no name because Employments works it out from annex. It must stay at
// position 3, as that function cuts the list on either side of it.
const FileColumns& EmploymentColumns() {
  static const FileColumns columns = {{"ee_id", K::Number},
                                      {"from_date", K::Date},
                                      {"thru_date", K::Date},
                                      // Only whether the row is an annex: the import numbers them again.
                                      {"", K::Flag},
                                      {"indef", K::Flag},
                                      ShortColumn("tpn"),
                                      {"tpd", K::Number},
                                      {"wynagr", K::Amount},
                                      {"premia", K::Amount},
                                      {"pay_code", K::Text, 2},
                                      {"stanowisko", K::Text, 70},
                                      {"date_signed", K::Date},
                                      {"staz", K::Flag}};
  return columns;
}

// Columns need no name apart from the table's own field here, so a renamed field has to be renamed
// in this list as well.
const FileColumns& LeaveColumns() {
  static const FileColumns columns = {{"ee_id", K::Number},        {"from_date", K::Date},
                                      {"thru_date", K::Date},      {"typ", K::Text, 3},
                                      {"kod_choroby", K::Text, 3}, ShortColumn("pay_rate"),
                                      {"amt", K::Amount},          {"podstawa", K::Amount},
                                      ByteColumn("opieka")};
  return columns;
}

const FileColumns& BenefitColumns() {
  static const FileColumns columns = {{"ee_id", K::Number},   {"pay_date", K::Date}, {"from_date", K::Date},
                                      {"thru_date", K::Date}, {"gross", K::Amount},  {"tax", K::Amount},
                                      {"comment", K::Text, 60}};
  return columns;
}

// 48 columns, in groups of one type where the table's order allows it. Leading are the employee,
// the date the parameters hold from and the insurance title code.
const FileColumns& EmployeeParameterColumns() {
  static const FileColumns columns = [] {
    FileColumns c = {{"ee_id", K::Number}, {"from_date", K::Date}, {"tytul_ub", K::Text, 6}};
    for (const char* f : {"odl_koszty", "odl_wolna", "prog", "dzieci1", "dzieci2", "dzieci3", "pieleg"})
      c.push_back(ByteColumn(f));
    for (const char* f :
         {"assoc", "chorob", "uz_emeryt", "uz_rent", "uz_chorob", "uz_wypad", "uz_zdrow", "fp", "fgsp"})
      c.push_back({f, K::Flag});
    c.insert(c.end(), {{"addend1", K::Amount},
                       {"addend2", K::Amount},
                       {"addend1_descr", K::Text, 30},
                       {"addend2_descr", K::Text, 30}});
    // Here the amount, description and code of one addition stand side by side, unlike in the
    // payroll line, where each property is a group of four. bonus1 takes fields 24 to 26 and
    // bonus4 fields 33 to 35.
    for (int k = 1; k <= 4; ++k) {
      const std::string b = "bonus" + std::to_string(k);
      c.insert(c.end(), {{b, K::Amount}, {b + "_descr", K::Text, 30}, {b + "_code", K::Text, 2}});
    }
    c.insert(c.end(), {{"n0pit", K::Flag},
                       {"b17_75", K::Flag},
                       {"ppk", K::Flag},
                       ShortColumn("ppk0_ee"),
                       ShortColumn("ppk1_ee"),
                       ShortColumn("ppk1_er"),
                       {"not_kl_sr", K::Flag},
                       {"ulgi", K::Hex, 0, 8},
                       {"no_cut", K::Flag},
                       {"unions", K::Amount},
                       ShortColumn("unions_rt"),
                       ByteColumn("dziel_wolna"),
                       {"nie_zal", K::Flag}});
    return c;
  }();
  return columns;
}

// A list made with MonthKeyColumns belongs to a layout made with MonthKeyLayout, which is told the
// field that holds the month: mr for payref, mth for pit4 and pit4_zal. Only the columns after the
// month are named here.
const FileColumns& PayoutReferenceColumns() {
  static const FileColumns columns = MonthKeyColumns({{"dw", K::Date}, {"mzp", K::Flag}, {"ppkmw", K::Flag}});
  return columns;
}

// After the month come 8 amounts, then 8 groups of a count, a pay and an advance, then the two
// names and the explanation: 35 columns.
const FileColumns& Pit4Columns() {
  static const FileColumns columns = [] {
    FileColumns c;
    for (const char* f : {"p44", "p45", "p46", "p47", "p48", "pfron", "p50", "bonus"})
      c.push_back({f, K::Amount});
    // The loop writes cnt1, pay1, adv1, then cnt2, pay2, adv2 and so on, so the three values of
    // one group stay together.
    for (int k = 1; k <= 8; ++k) {
      const std::string n = std::to_string(k);
      c.insert(c.end(), {ShortColumn("cnt" + n), {"pay" + n, K::Amount}, {"adv" + n, K::Amount}});
    }
    c.insert(c.end(), {{"first_name", K::Text, 15}, {"last_name", K::Text, 30}, {"explanation", K::Memo, 324}});
    return MonthKeyColumns(c);
  }();
  return columns;
}

const FileColumns& AdvancePaidColumns() {
  static const FileColumns columns = MonthKeyColumns({{"pay_date", K::Date}, ByteColumn("way")});
  return columns;
}

// The second column, the document's date, has no name because the table keeps it in two fields.
// Contracts writes the first two columns by hand and takes the list from position 2, so those two
// must stay in front.
const FileColumns& ContractColumns() {
  static const FileColumns columns = [] {
    FileColumns c = {{"ee_id", K::Number}, {"", K::Date}, {"number", K::Number},
                     {"bill_date", K::Date}, {"from_date", K::Date}, {"thru_date", K::Date}};
    for (const char* f : {"dzielo", "w_zakladzie", "copyright", "art22pkt9ust5", "wyzsza_stawka",
                          "ryczalt", "resident"})
      c.push_back({f, K::Flag});
    for (const char* f : {"doc_amt", "bill_amt", "podst_emeryt", "podst_chorob"})
      c.push_back({f, K::Amount});
    for (const char* f : {"rt_ee_emeryt", "rt_er_emeryt", "rt_ee_rent", "rt_er_rent", "rt_chorob",
                          "rt_wypad", "rt_zdrow", "rt_zdrow_odl", "rt_fp", "rt_fgsp", "rt_cost"})
      c.push_back(ShortColumn(f));
    for (const char* f : {"cost", "tax_due", "bonus1", "bonus2"}) c.push_back({f, K::Amount});
    // The employee's PPK payment closes the list, apart from er_ppk, so that the 53 columns before
    // it keep their places.
    c.insert(c.end(), {{"bonus1_descr", K::Text, 30},
                       {"bonus2_descr", K::Text, 30},
                       {"zdrow_potrac", K::Amount},
                       ByteColumn("zal_round"),
                       {"tytul_ub", K::Text, 6},
                       {"miejsce", K::Text, 30},
                       {"miejsce_rku", K::Text, 30},
                       {"subject1", K::Text, 70},
                       {"subject2", K::Text, 70},
                       {"subject3", K::Text, 70},
                       {"nazwisko", K::Text, 30},
                       {"imie", K::Text, 15},
                       ShortColumn("rt_ee_ppk"),
                       ShortColumn("rt_er_ppk"),
                       {"er_ppk", K::Amount},
                       {"kl_sr", K::Amount},
                       {"ulgi", K::Hex, 0, 8},
                       {"cut2022", K::Amount},
                       {"pomn_zal", K::Amount},
                       {"cert_rez", K::Flag},
                       ShortColumn("rt_umowa"),
                       // The employee's PPK payment, which the designed file lacked.
                       {"ee_ppk", K::Amount}});
    return c;
  }();
  return columns;
}

namespace {

ExportTableLayout Contracts() {
  ExportTableLayout l{"contract.tsv", "contract", "browse", ContractColumns(), {}, {}, {}};
  // A copy of the list without its first two columns, made once and captured by value, so it lives
  // as long as the layout.
  const FileColumns rest(ContractColumns().begin() + 2, ContractColumns().end());
  l.line = [rest](dao::CdbRecordset& rs, TsvLine& line) {
    // The document's date is kept as its month and day.
    const auto month = static_cast<std::uint16_t>(GetShortFieldValue(rs, "doc_mth"));
    // Set to 0 first so that the date is built from a known value even if ReadFieldByte leaves the
    // day as it was.
    std::uint8_t day = 0;
    ReadFieldByte(rs, "doc_day", &day);
    line.Number(GetLongFieldValue(rs, "ee_id"))
        .Date(MakePackedDate(month / 12, month % 12 + 1, day));
    PutColumns(rs, line, rest);
  };
  return l;
}

// Each row is read into a PayrollLine and written through PayrollColumns, so the accessors
// declared there decide what goes into the file.
ExportTableLayout PayrollRows() {
  return DeclaredLayout("payroll.tsv", "payroll", "main", PayrollColumns().columns(),
                        [](dao::CdbRecordset& rs, TsvLine& line) {
                          PayrollLine p;
                          p.Read(rs);
                          // Split as in Contracts: 24299 gives the year 2024 and the remainder 11,
                          // so month 12. Both members are set before Write, which takes the first
                          // two columns from them.
                          const auto month = static_cast<std::uint16_t>(GetShortFieldValue(rs, "mth"));
                          p.year = static_cast<std::int16_t>(month / 12);
                          p.month = static_cast<std::uint8_t>(month % 12 + 1);
                          PayrollColumns().Write(p, line);
                        });
}

ExportTableLayout PayoutReferences() {
  return MonthKeyLayout("payref.tsv", "payref", "mr", "mr", PayoutReferenceColumns());
}

ExportTableLayout Pit4() { return MonthKeyLayout("PIT4.tsv", "pit4", "PrimaryKey", "mth", Pit4Columns()); }

ExportTableLayout AdvancesPaid() {
  return MonthKeyLayout("PIT4_zal.tsv", "pit4_zal", "PrimaryKey", "mth", AdvancePaidColumns());
}

// The tables whose database errors are logged and passed over, with their
// lines.
struct Handled {
  // Compared with the layout's file name, so it must match it letter for letter; otherwise an
  // error in that table is no longer caught.
  const char* file;
  // The message for the job log, in the user's language.
  const char* line;
};
constexpr Handled kHandled[] = {
    {"PIT4.tsv", "Nie wyeksportowano PIT-4"},
    {"PIT4_zal.tsv", "Nie wyeksportowano wpłat zaliczek za pracowników"}};

// Progress after a file: 1 after benefit, PIT40 and contract, 6 after payroll,
// 1 after PIT4_zal.
int StepsAfter(const std::string& file) {
  // A complete run adds 10 steps: 1 for each of these four files and 6 for payroll. The files are
  // known by name, so renaming one in its layout without changing it here silently drops its steps
  // to 0.
  if (file == "benefit.tsv" || file == "PIT40.tsv" || file == "contract.tsv" ||
      file == "PIT4_zal.tsv")
    return 1;
  return file == "payroll.tsv" ? 6 : 0;
}

}  // namespace

// The order here is the order of export, and with it the order in which progress moves. Building
// the list inside the function makes the column lists it draws on come into being when first
// needed, whatever the order in which source files are initialised.
const std::vector<ExportTableLayout>& StaffLayouts() {
  static const std::vector<ExportTableLayout> layouts = {
      Employees(),          OpeningData(), Employments(), Leaves(),    Benefits(),
      EmployeeParameters(), Pit11(),       Pit40(),       Contracts(), PayrollRows(),
      PayoutReferences(),   Pit4(),        AdvancesPaid()};
  return layouts;
}

// Runs through all the layouts in order. A database error in PIT4 or PIT4_zal is reported and the
// run goes on; in any other table it leaves this function, and the tables after it are not
// exported.
void ExportEmployeesAndPayroll(dao::CdbDatabase& db, const std::string& folder,
                               RunProgress& progress) {
  for (const ExportTableLayout& layout : StaffLayouts()) {
    const Handled* handled = nullptr;
    for (const Handled& h : kHandled)
      if (layout.file == h.file) handled = &h;
    // Without an entry in kHandled the table is exported with no catch around it, so the caller
    // gets the error.
    if (!handled) {
      ExportTable(db, folder, layout);
    } else {
      // Only database exceptions are caught. Another kind of failure, such as an error in writing
      // the file, ends the run for these two tables as well.
      try {
        ExportTable(db, folder, layout);
      } catch (const dao::CdbException& e) {
        JobLogProblem("%s", handled->line);
        ShowExportDbError(e);
      }
    }
    // Reached after a reported error too, so the progress still comes to its full count when
    // PIT4_zal fails. For most files the step is 0.
    progress.Step(StepsAfter(layout.file));
  }
}

}  // namespace kdx
