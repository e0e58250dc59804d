#pragma once

#include <cstdint>
#include <string>

#include "base/dates/packeddate.h"

class FieldOrdinals;
namespace platform::dao {
class CdbRecordset;
}

// One employee of a firm: a row of table ee of the firm's database without
// its id, notes and spare columns. Texts hold at most the widths of their
// columns (grupa one character); dates are PackedDate, 0 for none.
class EeRec {
 public:
  EeRec() = default;

  std::string nazwisko;      // 30
  std::string nazwisko_rod;  // 30
  std::string imie1;         // 15
  std::string imie2;         // 15
  std::string imie_ojca;     // 15
  std::string imie_matki;    // 15
  PackedDate data_urodz = 0;
  std::string miejsc_urodz;  // 30
  std::string NIP;           // 15
  std::string PESEL;         // 11
  std::uint8_t NIP_as_id = 0;
  std::string dow_osob_nr;     // 9
  std::string dow_osob_wydal;  // 50
  std::string obywatelstwo;    // 15
  std::uint8_t male = 0;
  std::string kod_kraju;    // 2
  std::string kraj;         // 24
  std::string woj;          // 24
  std::string powiat;       // 24
  std::string gmina;        // 24
  std::string ulica;        // 30
  std::string nr_domu;      // 7
  std::string nr_lokalu;    // 4
  std::string miejscowosc;  // 30
  std::string kod_poczt;    // 6
  std::string poczta;       // 30
  std::string skr_poczt;    // 5
  std::string tel;          // 12
  std::string fax;          // 12
  std::string us;           // 40
  std::string bank_acct;    // 40
  std::string grupa;        // 1
  std::string oddzial_NFZ;  // 3
  std::string zawod;        // 7
  std::string opis_zawodu;  // 50
  std::string education;    // 2
  std::string kinship;      // 2
  PackedDate last_badanie = 0;
  PackedDate last_szkolenie = 0;
  PackedDate next_badanie = 0;
  PackedDate next_szkolenie = 0;
  std::string passport;      // 11
  std::string zagr_id;       // 50
  std::uint8_t rodz_zagr_id = 0;
  std::string kraj_zagr_id;  // 2
  std::uint8_t pal_sel = 0;
  std::string email;  // whole

  // Fills the record from the current row of a recordset over ee (texts cut
  // to their widths). The id is the caller's to read. Database failures pass
  // to the caller.
  void Read(platform::dao::CdbRecordset& rs);
  // The same for a walk of many rows, its fields found once; with fields
  // of present columns only (FieldOrdinals), a statement of some columns
  // fills those alone.
  void Read(platform::dao::CdbRecordset& rs, FieldOrdinals& fields);
  // Every field but pal_sel into the current row the caller began with Edit or
  // AddNew (date 0 as null); the caller updates.
  void Write(platform::dao::CdbRecordset& rs) const;
  // The employee of the firm's database. Not found: "Nie znaleziono
  // pracownika" and false; a firm database that cannot be opened is shown and
  // gives false. Database errors of the table pass to the caller. On false the
  // record keeps what it held.
  bool Load(std::int32_t firmId, std::int32_t employeeId);

  // NIP_as_id set, or an invalid PESEL beside a valid NIP.
  bool UsesNipAsId() const;
  bool HasPolishCountryCode() const { return kod_kraju == "PL"; }
  // The one-line address: postal code and town, then the street line.
  std::string FormatAddress() const;
};

// The person's identifier in the ZUS files: "P" and the PESEL, else "N" and
// the NIP's digits, else "1" and the identity card, else "2" and the passport,
// else "P" alone.
std::string FormatZusPersonIdentifier(const EeRec& record);

// Past the age from which no Labour Fund and FGŚP contributions are due (60
// for a man, 55 for a woman, on the first day of the month); never before
// July 2009 or without a birth date.
bool IsPastLabourFundAge(bool male, PackedDate birthDate, int year, int month);
