/*
 * Moves employee records between table ee and memory and derives a few values from them. Two lists
 * tie column names to members, and reading and writing both loop over them, so a new text or date
 * column needs one entry there, while the flags, codes and e-mail are handled one by one. Load
 * finds one employee's row by id and fills the record through Read. The functions at the end work
 * from fields alone and touch no database.
 */
#include "payroll/records/eerec.h"

#include <iterator>

#include "base/dates/date.h"
#include "base/msgbox/msgbox.h"
#include "base/text/identifiers.h"
#include "base/text/utf8.h"
#include "base/validators/polishnumbers.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "firms/address.h"

namespace dao = platform::dao;

namespace {

// The width is the limit given to TextAt on reading and to CutToChars on writing, so it has to
// match the column's size.
struct EeTextField {
  const char* column;
  std::string EeRec::*member;
  std::size_t width;
};

// The texts of the record and their widths, in the record's order.
constexpr EeTextField kEeTexts[] = {
    {"nazwisko", &EeRec::nazwisko, 30},
    {"nazwisko_rod", &EeRec::nazwisko_rod, 30},
    {"imie1", &EeRec::imie1, 15},
    {"imie2", &EeRec::imie2, 15},
    {"imie_ojca", &EeRec::imie_ojca, 15},
    {"imie_matki", &EeRec::imie_matki, 15},
    {"miejsc_urodz", &EeRec::miejsc_urodz, 30},
    {"NIP", &EeRec::NIP, 15},
    {"PESEL", &EeRec::PESEL, 11},
    {"dow_osob_nr", &EeRec::dow_osob_nr, 9},
    {"dow_osob_wydal", &EeRec::dow_osob_wydal, 50},
    {"obywatelstwo", &EeRec::obywatelstwo, 15},
    {"kod_kraju", &EeRec::kod_kraju, 2},
    {"kraj", &EeRec::kraj, 24},
    {"woj", &EeRec::woj, 24},
    {"powiat", &EeRec::powiat, 24},
    {"gmina", &EeRec::gmina, 24},
    {"ulica", &EeRec::ulica, 30},
    {"nr_domu", &EeRec::nr_domu, 7},
    {"nr_lokalu", &EeRec::nr_lokalu, 4},
    {"miejscowosc", &EeRec::miejscowosc, 30},
    {"kod_poczt", &EeRec::kod_poczt, 6},
    {"poczta", &EeRec::poczta, 30},
    {"skr_poczt", &EeRec::skr_poczt, 5},
    {"tel", &EeRec::tel, 12},
    {"fax", &EeRec::fax, 12},
    {"us", &EeRec::us, 40},
    {"bank_acct", &EeRec::bank_acct, 40},
    {"grupa", &EeRec::grupa, 1},
    {"oddzial_NFZ", &EeRec::oddzial_NFZ, 3},
    {"zawod", &EeRec::zawod, 7},
    {"opis_zawodu", &EeRec::opis_zawodu, 50},
    {"education", &EeRec::education, 2},
    {"kinship", &EeRec::kinship, 2},
    {"passport", &EeRec::passport, 11},
    {"zagr_id", &EeRec::zagr_id, 50},
    {"kraj_zagr_id", &EeRec::kraj_zagr_id, 2},
};

struct EeDateField {
  const char* column;
  PackedDate EeRec::*member;
};

constexpr EeDateField kEeDates[] = {
    {"data_urodz", &EeRec::data_urodz},       {"last_badanie", &EeRec::last_badanie},
    {"last_szkolenie", &EeRec::last_szkolenie}, {"next_badanie", &EeRec::next_badanie},
    {"next_szkolenie", &EeRec::next_szkolenie},
};

// The e-mail column's width: a longer address is kept whole in memory.
constexpr std::size_t kEmailColumnWidth = 254;

}  // namespace

void EeRec::Read(dao::CdbRecordset& rs) {
  FieldOrdinals fields;
  Read(rs, fields);
}

void EeRec::Read(dao::CdbRecordset& rs, FieldOrdinals& f) {
  // A column the statement left out (f gives -1) stays as it was.
  for (const EeTextField& t : kEeTexts)
    if (const int c = f(rs, t.column); c >= 0) TextAt(rs, c, t.width, this->*t.member);
  for (const EeDateField& d : kEeDates)
    if (const int c = f(rs, d.column); c >= 0) this->*d.member = PackedDateAt(rs, c);
  for (const auto& [column, member] : {std::pair{"NIP_as_id", &EeRec::NIP_as_id}, std::pair{"male", &EeRec::male}})
    if (const int c = f(rs, column); c >= 0) this->*member = BoolAt(rs, c) ? 1 : 0;
  for (const auto& [column, member] :
       {std::pair{"rodz_zagr_id", &EeRec::rodz_zagr_id}, std::pair{"pal_sel", &EeRec::pal_sel}})
    if (const int c = f(rs, column); c >= 0) this->*member = ByteAt(rs, c);
  if (const int c = f(rs, "email"); c >= 0) TextAt(rs, c, email);
  f.RowDone();
}

// Columns not set here keep their old value after Edit and get the table's default after AddNew,
// so for a new row the caller must set the id itself.
void EeRec::Write(dao::CdbRecordset& rs) const {
  for (const EeTextField& f : kEeTexts) SetFieldString(rs, f.column, CutToChars(this->*f.member, f.width));
  for (const EeDateField& f : kEeDates) {
    // A packed 0 is no calendar day and is not converted; an empty CDate takes its place.
    const CDate date = (this->*f.member) ? CDate(this->*f.member) : CDate();
    WriteFieldDate(rs, f.column, &date);
  }
  WriteFieldBool(rs, "NIP_as_id", NIP_as_id != 0);
  WriteFieldBool(rs, "male", male != 0);
  SetFieldByte(rs, "rodz_zagr_id", rodz_zagr_id);
  // The cut applies to the row alone: after saving an address of 300 characters the member still
  // has all 300 and the table 254.
  SetFieldString(rs, "email", CutToChars(email, kEmailColumnWidth));
}

bool EeRec::Load(std::int32_t firmId, std::int32_t employeeId) {
  DbRef db;
  try {
    OpenFirmDatabase(db, firmId);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  dao::CdbRecordset rs = db.GetDatabase()->OpenRecordset("ee", dao::dbOpenTable, dao::dbReadOnly);
  // Seek needs a table-type recordset with a current index, so dbOpenTable and SetIndex must come
  // before it.
  rs.SetIndex("id");
  rs.Seek("=", {dao::Variant(employeeId)});
  if (rs.GetNoMatch()) {
    rs.Close();
    MsgBox("Nie znaleziono pracownika");
    return false;
  }
  // If Read throws halfway, just this temporary is half filled and the caller's record is
  // untouched.
  EeRec read;
  read.Read(rs);
  rs.Close();
  *this = std::move(read);
  return true;
}

// The flag decides alone when set. Otherwise a valid PESEL gives false whatever the NIP is, and so
// do two invalid numbers.
bool EeRec::UsesNipAsId() const {
  return NIP_as_id != 0 || (!IsValidPesel(PESEL) && IsValidNip(NIP, false));
}

std::string EeRec::FormatAddress() const {
  return JoinCommaSeparated(JoinPrefixedValue(kod_poczt, miejscowosc),
                            FormatStreetLine(ulica, nr_domu, nr_lokalu));
}

// The first field with any text wins without a validity check, and NIP_as_id plays no part. The
// NIP alone is stripped to digits: "123-456-78-90" gives "N1234567890".
std::string FormatZusPersonIdentifier(const EeRec& r) {
  if (!r.PESEL.empty()) return "P" + r.PESEL;
  if (!r.NIP.empty()) return "N" + DigitsOnly(r.NIP);
  if (!r.dow_osob_nr.empty()) return "1" + r.dow_osob_nr;
  if (!r.passport.empty()) return "2" + r.passport;
  return "P";
}

bool IsPastLabourFundAge(bool male, PackedDate birthDate, int year, int month) {
  // Months are counted as year * 12 + month: July 2009 is 24115, so June 2009 (24114) still gives
  // false.
  if (birthDate == 0 || year * 12 + month < 2009 * 12 + 7) return false;
  // For a man and July 2024 the limit is 1 July 1964: born that day he is past the age, born on 2
  // July he is not until August.
  return birthDate <= MakePackedDate(year - (male ? 60 : 55), month, 1);
}
