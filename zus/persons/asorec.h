#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/dates/packeddate.h"
#include "platform/dao/dao.h"

// A person cooperating with an owner, insured like him: table aso of the
// owner's database. Texts hold at most the characters noted.
struct AsoRec {
  std::int32_t id = 0;  // given by the database; the person ID of pu and obs
  std::string nazwisko;  // 30
  std::string imie1;     // 15
  std::string imie2;     // 15
  PackedDate dataUrodz = 0;
  std::string nip;         // 15
  std::string pesel;       // 11
  std::string kodKraju;    // 2
  std::string kraj;        // 24
  std::string woj;         // 24
  std::string powiat;      // 24
  std::string gmina;       // 24
  std::string ulica;       // 30
  std::string nrDomu;      // 7
  std::string nrLokalu;    // 4
  std::string miejscowosc;  // 30
  std::string kodPoczt;    // 6, "dd-ddd"
  std::string poczta;      // 30
  std::string skrPoczt;    // 5
  std::string tel;         // 12
  std::string fax;         // 12
  std::string email;       // 254
  std::string tytulUb;     // 6: the title's four digits, the pension-right and disability digits
  bool emeryt = false;
  bool rent = false;
  bool chorob = false;
  bool wypad = false;
  PackedDate dataSpol = 0;  // the insurances apply from
  // Preferential contributions for starters: never hers, a mark from elsewhere.
  bool pref = false;
  PackedDate dataKonc = 0;  // the cooperation ends on (0: not ended)

  bool operator==(const AsoRec&) const = default;

  // Every text cut to its capacity.
  void CutToFields();
  // Reads the current row (id too), texts cut to their capacities. Database
  // errors pass to the caller.
  void Read(platform::dao::CdbRecordset& rs);
  // Writes every column but id into a row in add or edit mode.
  void Write(platform::dao::CdbRecordset& rs) const;
};

// A new person as the insurance page starts him: all four insurances, from
// 31 December 1998, no preference.
AsoRec NewAsoRec();

// The owner's cooperating persons by surname, first name and birth date (the
// Polish order). False after a database error (shown).
bool LoadAsoList(std::int32_t ownerId, std::vector<AsoRec>& persons);
// Stores the person: added when id is 0 (id then receives the new key), else
// the row of id changed. False after a database error (shown).
bool SaveAsoRec(std::int32_t ownerId, AsoRec& person);
// Deletes the person with his ZUS settings and free periods (the declared
// cascade). False after a database error (shown).
bool DeleteAsoRec(std::int32_t ownerId, std::int32_t id);

// The ZUS account number of an owner as typed grows: two check digits get the
// bank part " 60000002 026", then 16 digits get a blank and the NIP's 10
// digits. The text unchanged otherwise (also when it did not grow).
std::string CompleteZusAccountNumber(const std::string& typed, const std::string& before, const std::string& nip);
// The check of an owner's ZUS account number: its message, empty when it
// passes (an empty number passes).
std::string CheckZusAccountText(const std::string& account, const std::string& nip);
