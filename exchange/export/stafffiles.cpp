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
  const dao::Variant& value = rs.FieldValue("struct");
  if (value.vt() == dao::VT_BINARY && value.bytes().size() == size) return value.bytes();
  return std::vector<std::uint8_t>(size, 0);
}

}  // namespace

std::vector<BlockField> Pit11BlockFields() {
  std::vector<BlockField> f;
  for (int b = 0; b < 4; ++b) f.push_back({BlockField::Number8, b});
  f.push_back({BlockField::Flag, 383});
  for (int b = 4; b < 8; ++b) f.push_back({BlockField::Flag, b});
  // The amounts at 160 to 200 are not carried.
  for (int o = 8; o <= 152; o += 8) f.push_back({BlockField::Amount, o});
  for (int o = 208; o <= 272; o += 8) f.push_back({BlockField::Amount, o});
  for (int o : {328, 336, 280, 288, 296, 304, 312, 320}) f.push_back({BlockField::Amount, o});
  f.push_back({BlockField::Text, 384, 16});
  f.push_back({BlockField::Text, 400, 31});
  f.push_back({BlockField::Text, 431, 81});
  return f;
}

std::vector<BlockField> Pit40BlockFields() {
  std::vector<BlockField> f;
  for (int b = 0; b < 6; ++b) f.push_back({BlockField::Flag, b});
  for (int o = 6; o <= 230; o += 8) f.push_back({BlockField::Amount, o});
  f.push_back({BlockField::Text, 337, 16});
  f.push_back({BlockField::Text, 353, 31});
  f.push_back({BlockField::Text, 275, 31});
  f.push_back({BlockField::Text, 306, 31});
  return f;
}

namespace {

ExportTableLayout Employees() {
  return LineLayout("ee.tsv", "ee", "id", [](dao::CdbRecordset& rs, TsvLine& line) {
    EeRec e;
    e.Read(rs);
    line.Number(GetLongFieldValue(rs, "id"));
    for (const std::string* text :
         {&e.nazwisko, &e.nazwisko_rod, &e.imie1, &e.imie2, &e.imie_ojca, &e.imie_matki})
      line.Text(*text);
    line.Date(e.data_urodz)
        .Text(e.miejsc_urodz)
        .Text(e.NIP)
        .Text(e.PESEL)
        .Flag(e.NIP_as_id != 0)
        .Text(e.dow_osob_nr)
        .Text(e.dow_osob_wydal)
        .Text(e.obywatelstwo)
        .Text(e.passport)
        .Text(e.zagr_id)
        .Integer(e.rodz_zagr_id)
        .Flag(e.male != 0);
    for (const std::string* text :
         {&e.kod_kraju,   &e.kraj,      &e.woj,         &e.powiat,    &e.gmina,     &e.ulica,
          &e.nr_domu,     &e.nr_lokalu, &e.miejscowosc, &e.kod_poczt, &e.poczta,    &e.skr_poczt,
          &e.tel,         &e.fax,       &e.email,       &e.us,        &e.bank_acct, &e.grupa,
          &e.oddzial_NFZ, &e.zawod,     &e.opis_zawodu, &e.education, &e.kinship})
      line.Text(*text);
    line.Date(e.last_badanie)
        .Date(e.last_szkolenie)
        .Date(e.next_badanie)
        .Date(e.next_szkolenie)
        .Memo(FieldText(rs, "notes"))
        .Integer(e.pal_sel)
        .Text(e.kraj_zagr_id);
  });
}

ExportTableLayout OpeningData() {
  return DeclaredLayout("ee_ini.tsv", "ee_ini", "PrimaryKey", OpeningColumns(),
                        [months = FileColumns(OpeningColumns().begin() + 3, OpeningColumns().end())](
                            dao::CdbRecordset& rs, TsvLine& line) {
                          line.Number(GetLongFieldValue(rs, "ee_id"));
                          PutYearMonth(line, GetShortFieldValue(rs, "zero_mth"));
                          PutColumns(rs, line, months);
                        });
}

ExportTableLayout Employments() {
  const FileColumns& c = EmploymentColumns();
  return DeclaredLayout("employmt.tsv", "employmt", "PrimaryKey", c,
                        [first = FileColumns(c.begin(), c.begin() + 3), rest = FileColumns(c.begin() + 4, c.end())](
                            dao::CdbRecordset& rs, TsvLine& line) {
                          PutColumns(rs, line, first);
                          line.Flag(GetShortFieldValue(rs, "annex") > 0);
                          PutColumns(rs, line, rest);
                        });
}

ExportTableLayout Leaves() { return {"leave.tsv", "leave", "from_date", LeaveColumns(), {}, {}, {}}; }

ExportTableLayout Benefits() { return {"benefit.tsv", "benefit", "pay_date", BenefitColumns(), {}, {}, {}}; }

ExportTableLayout EmployeeParameters() {
  return {"eeparms.tsv", "eeparms", "PrimaryKey", EmployeeParameterColumns(), {}, {}, {}};
}

ExportTableLayout Pit11() {
  ExportTableLayout l{"PIT11.tsv", "pit11", "PrimaryKey", {}, {}, {}, {}};
  l.line = [fields = Pit11BlockFields()](dao::CdbRecordset& rs, TsvLine& line) {
    line.Number(GetLongFieldValue(rs, "ee_id")).Number(GetShortFieldValue(rs, "yr"));
    PutBlockFields(ReadBlock(rs, kPit11Size), fields, line);
    line.Memo(FieldText(rs, "descr"));
  };
  return l;
}

ExportTableLayout Pit40() {
  ExportTableLayout l{"PIT40.tsv", "pit40", "PrimaryKey", {}, {}, {}, {}};
  l.line = [fields = Pit40BlockFields()](dao::CdbRecordset& rs, TsvLine& line) {
    line.Number(GetLongFieldValue(rs, "ee_id")).Number(GetShortFieldValue(rs, "yr"));
    PutBlockFields(ReadBlock(rs, kPit40Size), fields, line);
  };
  return l;
}

}  // namespace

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

namespace {

// The year and the month of a monthly file's key, then its columns.
FileColumns MonthColumns(FileColumns rest) {
  FileColumns c = {{"", K::Number}, {"", K::Number}};
  c.insert(c.end(), rest.begin(), rest.end());
  return c;
}

}  // namespace

const FileColumns& PayoutReferenceColumns() {
  static const FileColumns columns = MonthColumns({{"dw", K::Date}, {"mzp", K::Flag}, {"ppkmw", K::Flag}});
  return columns;
}

const FileColumns& Pit4Columns() {
  static const FileColumns columns = [] {
    FileColumns c;
    for (const char* f : {"p44", "p45", "p46", "p47", "p48", "pfron", "p50", "bonus"})
      c.push_back({f, K::Amount});
    for (int k = 1; k <= 8; ++k) {
      const std::string n = std::to_string(k);
      c.insert(c.end(), {ShortColumn("cnt" + n), {"pay" + n, K::Amount}, {"adv" + n, K::Amount}});
    }
    c.insert(c.end(), {{"first_name", K::Text, 15}, {"last_name", K::Text, 30}, {"explanation", K::Memo, 324}});
    return MonthColumns(c);
  }();
  return columns;
}

const FileColumns& AdvancePaidColumns() {
  static const FileColumns columns = MonthColumns({{"pay_date", K::Date}, ByteColumn("way")});
  return columns;
}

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
  const FileColumns rest(ContractColumns().begin() + 2, ContractColumns().end());
  l.line = [rest](dao::CdbRecordset& rs, TsvLine& line) {
    // The document's date is kept as its month and day.
    const auto month = static_cast<std::uint16_t>(GetShortFieldValue(rs, "doc_mth"));
    std::uint8_t day = 0;
    ReadFieldByte(rs, "doc_day", &day);
    line.Number(GetLongFieldValue(rs, "ee_id"))
        .Date(MakePackedDate(month / 12, month % 12 + 1, day));
    PutColumns(rs, line, rest);
  };
  return l;
}

ExportTableLayout PayrollRows() {
  return LineLayout("payroll.tsv", "payroll", "main", [](dao::CdbRecordset& rs, TsvLine& line) {
    PayrollEntry p;
    p.Read(rs);
    PutYearMonth(line, GetShortFieldValue(rs, "mth"));
    line.Text(p.PESEL).Flag(p.additional);
    for (const std::string* text :
         {&p.nazwisko, &p.imie, &p.grp, &p.tytul_ub, &p.pay_code, &p.urlopowe_code, &p.premia_code})
      line.Text(*text);
    for (const std::string& code : p.bonus_code) line.Text(code);
    line.Integer(p.time.numerator).Integer(p.time.denominator);
    for (std::uint8_t days : {p.job_days, p.req_days, p.dni_zwolnien, p.dni_do_okresu,
                              p.dni_rozliczone, p.dni_pozostale, p.dni_urlopu})
      line.Integer(days);
    line.Flag(p.tax_free).Flag(p.other_src);
    line.Amount(p.basic_salary).Amount(p.urlopowe).Amount(p.premia_brutto);
    for (const CAmount& bonus : p.bonus) line.Amount(bonus);
    for (const CAmount* a :
         {&p.poza_zus,     &p.sick_pay,     &p.zasilki_zus,  &p.gross,     &p.income,
          &p.cost,         &p.tax_base,     &p.tax_due,      &p.zdrow_odl, &p.zal,
          &p.obniz_zal,    &p.podwyz_zal,   &p.zwrot,        &p.dodatek1,  &p.dodatek2,
          &p.zasil_rodzin, &p.zasil_pieleg, &p.zdrow_potrac, &p.payment,   &p.podst_zus_inna,
          &p.podst_zus,    &p.podst_emeryt, &p.podst_zdrow})
      line.Amount(*a);
    for (const CRatio* r :
         {&p.rt_ee_emeryt, &p.rt_er_emeryt, &p.rt_ee_rent, &p.rt_er_rent, &p.rt_chorob, &p.rt_wypad,
          &p.rt_fp, &p.rt_fgsp, &p.rt_zdrow, &p.rt_zdrow_odl})
      line.Integer(r->GetValue());
    for (const CAmount* a : {&p.ee_emeryt, &p.ee_rent, &p.chorob, &p.zdrow, &p.er_emeryt,
                             &p.er_rent, &p.wypad, &p.fp, &p.fgsp})
      line.Amount(*a);
    for (const std::string& descr : p.bonus_descr) line.Text(descr);
    line.Text(p.poza_zus_descr)
        .Text(p.dodatek1_descr)
        .Text(p.dodatek2_descr)
        .Integer(p.dzieci)
        .Integer(p.pieleg)
        .Text(p.oddz_nfz)
        .Number(p.ee_id)
        .Integer(p.rt_ee_ppk.GetValue())
        .Integer(p.rt_er_ppk.GetValue())
        .Amount(p.ee_ppk)
        .Amount(p.er_ppk)
        .Amount(p.dochod1)
        .Flag(p.staz)
        .Amount(p.kl_sr)
        .Hex(p.ulgi)
        .Amount(p.cut2022)
        .Amount(p.dochod0)
        .Amount(p.unions)
        .Integer(p.unions_rt.GetValue())
        .Amount(p.zasilki_macierz)
        .Amount(p.pomn_zal)
        .Amount(p.urlop_stale)
        .Amount(p.umowa_pm);
    for (std::uint8_t kind : p.bonus_rodz) line.Integer(kind);
    for (std::int16_t period : p.bonus_okres) line.Integer(period);
    // Fields 111 to 114, which the designed file lacked: the mark each of the
    // four additions keeps with the row (bonus1_ndu to bonus4_ndu).
    for (bool ndu : p.bonus_ndu) line.Flag(ndu);
  });
}

ExportTableLayout PayoutReferences() {
  const FileColumns& c = PayoutReferenceColumns();
  return DeclaredLayout("payref.tsv", "payref", "mr", c,
                        [rest = FileColumns(c.begin() + 2, c.end())](dao::CdbRecordset& rs, TsvLine& line) {
                          PutYearMonth(line, GetShortFieldValue(rs, "mr"));
                          PutColumns(rs, line, rest);
                        });
}

ExportTableLayout Pit4() {
  ExportTableLayout l{"PIT4.tsv", "pit4", "PrimaryKey", Pit4Columns(), {}, {}, {}};
  l.line = [rest = FileColumns(Pit4Columns().begin() + 2, Pit4Columns().end())](dao::CdbRecordset& rs,
                                                                                  TsvLine& line) {
    PutYearMonth(line, GetShortFieldValue(rs, "mth"));
    PutColumns(rs, line, rest);
  };
  return l;
}

ExportTableLayout AdvancesPaid() {
  const FileColumns& c = AdvancePaidColumns();
  return DeclaredLayout("PIT4_zal.tsv", "pit4_zal", "PrimaryKey", c,
                        [rest = FileColumns(c.begin() + 2, c.end())](dao::CdbRecordset& rs, TsvLine& line) {
                          PutYearMonth(line, GetShortFieldValue(rs, "mth"));
                          PutColumns(rs, line, rest);
                        });
}

// The tables whose database errors are logged and passed over, with their
// lines.
struct Handled {
  const char* file;
  const char* line;
};
constexpr Handled kHandled[] = {
    {"PIT4.tsv", "Nie wyeksportowano PIT-4"},
    {"PIT4_zal.tsv", "Nie wyeksportowano wpłat zaliczek za pracowników"}};

// Progress after a file: 1 after benefit, PIT40 and contract, 6 after payroll,
// 1 after PIT4_zal.
int StepsAfter(const std::string& file) {
  if (file == "benefit.tsv" || file == "PIT40.tsv" || file == "contract.tsv" ||
      file == "PIT4_zal.tsv")
    return 1;
  return file == "payroll.tsv" ? 6 : 0;
}

}  // namespace

const std::vector<ExportTableLayout>& StaffLayouts() {
  static const std::vector<ExportTableLayout> layouts = {
      Employees(),          OpeningData(), Employments(), Leaves(),    Benefits(),
      EmployeeParameters(), Pit11(),       Pit40(),       Contracts(), PayrollRows(),
      PayoutReferences(),   Pit4(),        AdvancesPaid()};
  return layouts;
}

void ExportEmployeesAndPayroll(dao::CdbDatabase& db, const std::string& folder,
                               RunProgress& progress) {
  for (const ExportTableLayout& layout : StaffLayouts()) {
    const Handled* handled = nullptr;
    for (const Handled& h : kHandled)
      if (layout.file == h.file) handled = &h;
    if (!handled) {
      ExportTable(db, folder, layout);
    } else {
      try {
        ExportTable(db, folder, layout);
      } catch (const dao::CdbException& e) {
        JobLogProblem("%s", handled->line);
        ShowExportDbError(e);
      }
    }
    progress.Step(StepsAfter(layout.file));
  }
}

}  // namespace kdx
