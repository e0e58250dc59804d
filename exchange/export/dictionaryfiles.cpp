/*
 * Writes contractors, tax offices, currencies, exchange rates, vehicle expense texts, income
 * sources, owners' shares, payroll figures and interest rates into files of the given folder. The
 * table exporters pair a column list with a function that fills a TsvLine from the current row,
 * and pass both to ExportTable in a layout that also names the file, the table and its index. The
 * calls on the line must follow the column list in order, because values are put by position.
 * Vehicle expense texts and interest rates bypass ExportTable and run their own loops. The column
 * lists are built at first use and kept, and no exporter here relies on another having run before
 * it.
 */
#include "exchange/export/dictionaryfiles.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "base/dates/packeddate.h"
#include "base/text/utf8.h"
#include "database/fields/fieldhelpers.h"
#include "exchange/export/tablewriter.h"
#include "exchange/kdx/codec.h"
#include "firms/taxoffice.h"
#include "payroll/records/parms.h"
#include "platform/win/codepage.h"
#include "platform/win/folders.h"

namespace kdx {

namespace dao = platform::dao;
namespace pw = platform::win;

namespace {

// Takes off spaces at both ends and nothing else, so tabs and line breaks stay. A text of spaces
// alone comes back empty.
std::string Trim(const std::string& s) {
  const std::size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  // The return above guarantees a character that is not a space, so the search from the end finds
  // one too. "  ab " has b = 2 and its last such character at 3, which gives a length of 2.
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Folds a to z alone, byte by byte. "Olej" equals "OLEJ", but in UTF-8 "ł" and "Ł" count as
// different. Texts of unequal byte length differ without a look at their characters.
bool SameIgnoringAsciiCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    // Small and capital ASCII letters lie 32 apart: 'b' is 98 and becomes 66, which is 'B'.
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

}  // namespace

std::string ContractorAddress(const std::string& address, const std::string& a1,
                              const std::string& a2) {
  // The comparison uses the lines as stored, before trimming. An address edited separately from
  // its two lines, or one with an empty line, fails it and travels unchanged.
  if (a1.empty() || a2.empty() || address != a1 + ", " + a2) return address;
  const std::string t1 = Trim(a1), t2 = Trim(a2);
  // "Polna 1" and "Lublin" give "Polna 1; Lublin". The separator needs text on both sides, so a
  // line of spaces beside "Lublin" gives just "Lublin".
  return t1 + (!t1.empty() && !t2.empty() ? "; " : "") + t2;
}

using K = ColumnKind;

// Twenty columns in the order in which ExportContractors puts its values. A column added in the
// middle shifts the ones behind it, for the reader as well, so additions belong at the end.
const FileColumns& ContractorColumns() {
  static const FileColumns columns = {
      {"NAZWA", K::Text, 255},
      {"NIP", K::Text, 15},
      {"VATN", K::Text, 15},
      {"REGON", K::Text, 14},
      {"Address", K::Text, 255},  // "a1; a2" for a stored "a1, a2" of its two lines
      {"NR_KONTA", K::Text, 40},
      {"UWAGI_1", K::Text, 70},
      {"UWAGI_2", K::Text, 70},
      {"Phone", K::Text, 20},
      {"EMail", K::Text, 254},  // 10
      {"Account", K::Text, 10},
      {"InvNote", K::Text, 255},
      {"InvSignatory", K::Text, 30},
      {"InvPriceLevel", K::Integer, 0, 16},
      {"InvDiscount", K::ScaledNumber},
      {"proc", K::Hex},
      {"", K::Text, 2},  // country: empty keeps the table's default
      // 18 to 20, which the designed file lacked: the address as stored
      // where column 5 rewrote it, and its two lines.
      {"", K::Text, 255},
      {"ADRES_1", K::Text, 60},
      {"ADRES_2", K::Text, 60},
  };
  return columns;
}

// Eight columns from the code to the second phone, then the five accounts in the order kCit, kVat,
// kPit, kJb, kInd, then the notes; ExportTaxOffices follows the same order.
const FileColumns& TaxOfficeColumns() {
  // The office's record: its code, name, address, phones, five accounts, notes.
  static const FileColumns columns = {{"", K::Text, 4},  {"", K::Text, 40}, {"", K::Text, 6},  {"", K::Text, 30},
                                      {"", K::Text, 30}, {"", K::Text, 7},  {"", K::Text, 12}, {"", K::Text, 12},
                                      {"", K::Text, 40}, {"", K::Text, 40}, {"", K::Text, 40}, {"", K::Text, 40},
                                      {"", K::Text, 40}, {"", K::Text, 60}};
  return columns;
}

const FileColumns& CurrencyColumns() {
  static const FileColumns columns = {{"", K::Text, 3}, {"name", K::Text, 127}, {"", K::Flag}};  // not active
  return columns;
}

// The rate and its log10 travel as two separate integers, just as the row holds them, so no
// decimal fraction is formed or rounded on the way.
const FileColumns& NbpRateColumns() {
  static const FileColumns columns = {
      {"dt", K::Date}, {"", K::Stored, 3}, {"", K::Integer}, {"log10", K::Integer, 0, 8}};
  return columns;
}

const FileColumns& IncomeSourceColumns() {
  static const FileColumns columns = {{"ID", K::Number},
                                      {"strNIP", K::Text, 13},
                                      {"strREGON", K::Text, 14},
                                      {"nazwa", K::Text, 30},
                                      {"strDzialRodzaj", K::Text, 50},
                                      {"strDzialMiejsce", K::Text, 30},
                                      {"", K::Flag},  // not a firm (bFirma inverted)
                                      {"bKsiega", K::Flag},
                                      {"data_rozpocz", K::Date},
                                      {"data_zakoncz", K::Date}};
  return columns;
}

const FileColumns& SuspensionColumns() {
  static const FileColumns columns = {{"zrd_id", K::Number}, {"from_date", K::Date},
                                      {"", K::Date}};  // thru_date, none for the open end
  return columns;
}

// One list serves both share tables. Their key fields have different names, so the first column
// stays unnamed and ExportOwnerShares receives the field name from its caller.
const FileColumns& OwnerShareColumns() {
  static const FileColumns columns = {{"", K::Number},  // the firm's or source's key
                                      {"WSL_ID", K::Number},
                                      {"", K::Date},  // the first month's first day, none open
                                      {"", K::Date},  // the last month's last day, none open
                                      {"LICZNIK", K::Number, 0, 16},
                                      {"MIANOWNIK", K::Number, 0, 16},
                                      {"PROCENT", K::Flag}};
  return columns;
}

void ExportContractors(dao::CdbDatabase& db, const std::string& folder) {
  ExportTableLayout layout{"kt.tsv", "Kontrahent", "PrimaryKey", ContractorColumns(), {}, {}, {}};
  layout.line = [](dao::CdbRecordset& rs, TsvLine& line) {
    for (const char* f : {"NAZWA", "NIP", "VATN", "REGON"}) line.Text(FieldText(rs, f));
    const std::string address = FieldText(rs, "Address");
    const std::string a1 = FieldText(rs, "ADRES_1"), a2 = FieldText(rs, "ADRES_2");
    // Kept beside the stored address because the two are compared again below. For "Polna 1,
    // Lublin" column 5 gets the rewritten form and column 18 the stored one; where nothing was
    // rewritten, column 18 stays empty.
    const std::string written = ContractorAddress(address, a1, a2);
    line.Text(written);
    for (const char* f : {"NR_KONTA", "UWAGI_1", "UWAGI_2", "Phone", "EMail", "Account",
                          "InvNote", "InvSignatory"})
      line.Text(FieldText(rs, f));
    // Starts at 0 so that a defined number goes out even if the read sets nothing.
    double discount = 0;
    ReadFieldDouble(rs, "InvDiscount", &discount);
    line.Integer(ShortFromVariant(rs.FieldValue("InvPriceLevel")))
        .ScaledNumber(discount)
        .Hex(static_cast<std::uint32_t>(LongFromVariant(rs.FieldValue("proc"))))
        .Text(FieldText(rs, "country"))
        .Text(written == address ? std::string() : address)
        .Text(a1)
        .Text(a2);
  };
  ExportTable(db, folder, layout);
}

void ExportTaxOffices(dao::CdbDatabase& db, const std::string& folder) {
  ExportTableLayout layout{"us.tsv", "US", "Index1", TaxOfficeColumns(), {}, {}, {}};
  layout.line = [](dao::CdbRecordset& rs, TsvLine& line) {
    // A new record for each row, so no value of the previous office can carry over.
    TaxOfficeRecord office;
    office.Read(rs);
    line.Text(office.Code()).Text(office.name).Text(office.PostalCode()).Text(office.Town());
    line.Text(office.Street()).Text(office.HouseNumber()).Text(office.Phone1());
    line.Text(office.Phone2());
    for (const auto a : {TaxOfficeRecord::kCit, TaxOfficeRecord::kVat, TaxOfficeRecord::kPit,
                         TaxOfficeRecord::kJb, TaxOfficeRecord::kInd})
      line.Text(office.AccountNumber(a));
    line.Text(office.Notes());
  };
  ExportTable(db, folder, layout);
}

void ExportCurrencies(dao::CdbDatabase& db, const std::string& folder) {
  ExportTableLayout layout{"waluty.tsv", "waluty", "symbol", CurrencyColumns(), {}, {}, {}};
  // The flag is the inverse of the active field: an active currency writes false. A reader has to
  // invert it again.
  layout.line = [](dao::CdbRecordset& rs, TsvLine& line) {
    line.Text(FieldText(rs, "symbol"), false)
        .Text(FieldText(rs, "name"), false)
        .Flag(!BoolFromVariant(rs.FieldValue("active")));
  };
  ExportTable(db, folder, layout);
}

void ExportNbpRates(dao::CdbDatabase& db, const std::string& folder) {
  ExportTableLayout layout{"nbp.tsv", "NBP", "dt", NbpRateColumns(), {}, {}, {}};
  layout.line = [](dao::CdbRecordset& rs, TsvLine& line) {
    line.Date(FieldDate(rs, "dt"))
        .Stored(FieldText(rs, "symbol"))
        .Integer(LongFromVariant(rs.FieldValue("rate")))
        .Integer(LongFromVariant(rs.FieldValue("log10")));
  };
  ExportTable(db, folder, layout);
}

// Drops repeats by comparing a text with the one written last, so the row order of the index
// matters. "Paliwo", "PALIWO", "Myjnia", "paliwo" give three lines, because the final one follows
// a different text. As last starts empty, empty texts at the very beginning are skipped too.
void ExportVehicleExpenseKinds(dao::CdbDatabase& db, const std::string& folder) {
  LazyTsvFile file(pw::JoinPath(folder, "w3_opis.txt"));
  dao::CdbRecordset rs = db.OpenRecordset("W3_opis", dao::dbOpenTable);
  rs.SetIndex("PrimaryKey");
  std::string last;
  for (; !rs.GetEOF(); rs.MoveNext()) {
    const std::string text = FieldText(rs, "opis");
    if (SameIgnoringAsciiCase(text, last)) continue;
    // The text leaves UTF-8 here and is handed over as finished Windows-1250 bytes on a line
    // without a column list.
    file.Write(TsvLine().Bytes(pw::FromUtf8(text, pw::CodePage::Windows1250)));
    last = text;
  }
  rs.Close();
  file.Close();
}

namespace {

// The first or last day of a share's month; 0 for the open ends and for
// months no date can show.
PackedDate ShareMonth(int year, int month, bool last) {
  // Checked before a date is built, since the row's numbers may be anything: month 0 or 13, or a
  // year such as 0, gives 0 instead of an invalid date.
  if (year < 1001 || year > 2200 || month < 1 || month > 12) return 0;
  // Both open ends are tested whichever end is asked for. The 1800 case is already caught by the
  // lower year limit above; 2050-12 lies within the limits and is caught here.
  if ((year == 1800 && month == 1) || (year == 2050 && month == 12)) return 0;
  return last ? PackedLastDayOfMonth(year, month) : MakePackedDate(year, month, 1);
}

}  // namespace

// 170 columns: two keys, 12 months of 8 series, then 6 series of 12 months. The two blocks are
// nested the other way round, and this order is the file's format, so the loops must not be
// merged.
const FileColumns& IncomeSourceYearColumns() {
  static const FileColumns columns = [] {
    // Month by month: column 3 is Income20_1, column 10 is Koszty_1 and column 11 is Income20_2.
    FileColumns c = {{"Zrd_ID", ColumnKind::Number}, {"year", ColumnKind::Number}};
    for (int m = 1; m <= 12; ++m)
      for (const char* p : {"Income20_", "IncomeX_", "Income1_", "Income2_", "Income3_",
                            "Income10_", "Przych_", "Koszty_"})
        c.push_back({p + std::to_string(m), ColumnKind::Amount});
    // Series by series: column 99 is Income6_1 and column 100 is Income6_2. The last series,
    // Income9_, fills 159 to 170, so its absence leaves the earlier positions alone.
    for (const char* p : {"Income6_", "Income7_", "Income8_", "pnpz", "knpz", "Income9_"})
      for (int m = 1; m <= 12; ++m) c.push_back({p + std::to_string(m), ColumnKind::Amount});
    return c;
  }();
  return columns;
}

// Writes three files one after the other. An error in one passes to the caller and the files after
// it are not written.
void ExportIncomeSources(dao::CdbDatabase& db, const std::string& folder) {
  ExportTableLayout sources{"zrd.tsv", "Zrd", "PrimaryKey", IncomeSourceColumns(), {}, {}, {}};
  sources.line = [](dao::CdbRecordset& rs, TsvLine& line) {
    line.Number(LongFromVariant(rs.FieldValue("ID")));
    for (const char* f : {"strNIP", "strREGON", "nazwa", "strDzialRodzaj", "strDzialMiejsce"})
      line.Text(FieldText(rs, f));
    line.Flag(!BoolFromVariant(rs.FieldValue("bFirma")))
        .Flag(BoolFromVariant(rs.FieldValue("bKsiega")))
        .Date(FieldDate(rs, "data_rozpocz"))
        .Date(FieldDate(rs, "data_zakoncz"));
  };
  ExportTable(db, folder, sources);
  ExportTableLayout suspensions{"suspensi.tsv", "suspensi", "PrimaryKey", SuspensionColumns(), {}, {}, {}};
  suspensions.line = [](dao::CdbRecordset& rs, TsvLine& line) {
    // The table marks a suspension without an end by 2200-12-31, which travels as date 0. An end
    // on another day goes out as it is.
    const PackedDate thru = FieldDate(rs, "thru_date");
    line.Number(LongFromVariant(rs.FieldValue("zrd_id")))
        .Date(FieldDate(rs, "from_date"))
        .Date(thru == MakePackedDate(2200, 12, 31) ? 0 : thru);
  };
  ExportTable(db, folder, suspensions);
  // This layout has no line function: the names in the column list are the table's field names and
  // serve to fetch the values.
  ExportTable(db, folder,
              {"zrd_stat.tsv", "ZrdStat", "PrimaryKey", IncomeSourceYearColumns(), {}, {}, {}});
}

void ExportOwnerShares(dao::CdbDatabase& db, const std::string& folder, const std::string& table,
                       const std::string& key) {
  ExportTableLayout layout{table + ".tsv", table, "Index1", OwnerShareColumns(), {}, {}, {}};
  // key is captured by copy, so the function held by the layout owns the field name.
  layout.line = [key](dao::CdbRecordset& rs, TsvLine& line) {
    const auto number = [&](const char* f) { return ShortFromVariant(rs.FieldValue(f)); };
    // Year and month are separate fields and become one date: the first day of the starting month,
    // the last day of the ending one. From 2023-04 to 2024-02 travels as 2023-04-01 and
    // 2024-02-29.
    line.Number(LongFromVariant(rs.FieldValue(key)))
        .Number(LongFromVariant(rs.FieldValue("WSL_ID")))
        .Date(ShareMonth(number("OD_ROK"), LongFromVariant(rs.FieldValue("OD_MSC")), false))
        .Date(ShareMonth(number("DO_ROK"), LongFromVariant(rs.FieldValue("DO_MSC")), true))
        .Number(number("LICZNIK"))
        .Number(number("MIANOWNIK"))
        .Flag(BoolFromVariant(rs.FieldValue("PROCENT")));
  };
  ExportTable(db, folder, layout);
}

// Ties each column to a member of ParmsRec, so one list can serve both directions. The order of
// the calls below is the order in the file; moving a line changes the format.
const RecordColumns<ParmsRec>& PayrollParmsColumns() {
  static const RecordColumns<ParmsRec> columns = [] {
    using P = ParmsRec;
    using K = ColumnKind;
    RecordColumns<P> c;
    const auto amounts = [&c](std::initializer_list<std::pair<const char*, CAmount P::*>> list) {
      for (const auto& [field, member] : list) c.Add({field, K::Amount}, member);
    };
    // A rate the row holds as null travels as 0.
    const auto rates = [&c](std::initializer_list<std::pair<const char*, CRatio P::*>> list) {
      // The setter stores the ratio it is given, so a rate that was null in the source database
      // comes back as 0 and not as null.
      for (const auto& [field, member] : list)
        c.Add({field, K::Integer}, [member](const P& p) { return (p.*member).IsNull() ? CRatio() : p.*member; },
              [member](P& p, CRatio r) { p.*member = r; });
    };
    c.Add({"from_date", K::Date}, &P::from_date);
    amounts({{"koszt_prac", &P::koszt_prac}, {"koszt_prac2", &P::koszt_prac2}, {"kwota_wolna", &P::kwota_wolna}});
    rates({{"rt_koszt_umow", &P::rt_koszt_umow},
           {"rt_koszt_autor", &P::rt_koszt_autor},
           {"rt_platnik", &P::rt_platnik},
           {"rt_ee_emeryt", &P::rt_ee_emeryt},
           {"rt_er_emeryt", &P::rt_er_emeryt},
           {"rt_ee_rent", &P::rt_ee_rent},
           {"rt_er_rent", &P::rt_er_rent},
           {"rt_chorob", &P::rt_chorob},
           {"rt_wypad", &P::rt_wypad},
           {"rt_zdrow", &P::rt_zdrow},
           {"rt_zdrow_odl", &P::rt_zdrow_odl},
           {"rt_fp", &P::rt_fp},
           {"rt_fgsp", &P::rt_fgsp}});
    c.Add({"obniz_zdrow", K::Flag}, &P::obniz_zdrow);
    amounts({{"max_podst_emeryt", &P::max_podst_emeryt},
             {"min_podst", &P::min_podst},
             {"min_podst_zdrow", &P::min_podst_zdrow},
             {"zasil_rodzin1", &P::zasil_rodzin1},
             {"zasil_rodzin2", &P::zasil_rodzin2},
             {"zasil_rodzin3", &P::zasil_rodzin3},
             {"zasil_pieleg", &P::zasil_pieleg},
             {"placa_min", &P::placa_min}});
    rates({{"rt_min_wynagr1", &P::rt_min_wynagr1},
           {"rt_min_wynagr2", &P::rt_min_wynagr2},
           {"rt_wynagr_chorob", &P::rt_wynagr_chorob}});
    c.Add({"zal_round", K::Integer}, &P::zal_round);
    rates({{"rt_ryczalt", &P::rt_ryczalt}});
    amounts({{"prog_ryczaltu", &P::prog_ryczaltu}, {"max_podst_chorob", &P::max_podst_chorob}});
    rates({{"ppk0_ee", &P::ppk0_ee},
           {"ppk0_er", &P::ppk0_er},
           {"ppk0_ee_min", &P::ppk0_ee_min},
           {"ppk1_ee_max", &P::ppk1_ee_max},
           {"ppk1_er_max", &P::ppk1_er_max}});
    return c;
  }();
  return columns;
}

void ExportPayrollParms(dao::CdbDatabase& db, const std::string& folder) {
  ExportTableLayout layout{"parms.tsv", "parms", "from_date", PayrollParmsColumns().columns(), {}, {}, {}};
  layout.line = [](dao::CdbRecordset& rs, TsvLine& line) {
    // The row passes through the payroll's own record, so reading the fields is left to ParmsRec
    // and the columns see its members alone.
    ParmsRec p;
    p.Read(rs);
    PayrollParmsColumns().Write(p, line);
  };
  ExportTable(db, folder, layout);
}

const FileColumns& InterestRateColumns() {
  static const FileColumns columns = {{"", ColumnKind::Date}, {"", ColumnKind::Number, 0, 16}};
  return columns;
}

// Decodes files of 6-byte entries, a four-byte date and then a two-byte rate, both with the low
// byte first. Entries keep the order of their file.
void ExportInterestRates(const std::string& databaseFolder, const std::string& folder) {
  for (const char* which : {"l", "t"}) {
    // Binary mode matters on Windows: text mode would turn a 13, 10 byte pair into one byte and
    // shift every entry behind it.
    std::ifstream in(pw::JoinPath(databaseFolder, std::string("irates") + which),
                     std::ios::binary);
    // A file that does not open is passed over without a message, and the other one is still
    // tried.
    if (!in) continue;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LazyTsvFile file(pw::JoinPath(folder, std::string("irates") + which + ".tsv"));
    // An incomplete entry at the end is dropped: 14 bytes give two entries and leave two bytes
    // unread.
    for (std::size_t at = 0; at + 6 <= bytes.size(); at += 6) {
      // Read as unsigned, because where char is signed a byte from 128 up would spread its sign
      // over the higher bits.
      const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
      // The top byte is converted before its shift, since as an int it could reach the sign bit.
      const PackedDate date = static_cast<PackedDate>(p[0] | p[1] << 8 | p[2] << 16) |
                              static_cast<PackedDate>(p[3]) << 24;
      // The rate is signed: bytes 44 and 1 give 300, bytes 156 and 255 give -100.
      const auto rate = static_cast<std::int16_t>(p[4] | p[5] << 8);
      file.Write(TsvLine(&InterestRateColumns()).Date(date).Number(rate));
    }
    file.Close();
  }
}

}  // namespace kdx
