#pragma once

#include <cstdint>
#include <string>

#include "base/dates/packeddate.h"
#include "platform/dao/dao.h"

// The owner's spouse for a joint return: rows of table spouse of the owner's
// database, each applying from its tax year until a later row.

// One spouse's data; all empty means no spouse. Each text holds at most the
// characters of its field (the sizes below less the terminator).
struct SpouseRecord {
  std::string nip;         // 15
  std::string lastName;    // 30
  std::string firstName;   // 15
  std::string pesel;       // 11
  PackedDate birthDate = 0;
  std::string taxOffice;   // 50
  std::string countryCode;  // 2; "!-" the owner's own address
  std::string country;     // 40
  std::string voivodeship;  // 36
  std::string county;      // 36
  std::string commune;     // 36
  std::string town;        // 56
  std::string street;      // 65
  std::string house;       // 9
  std::string flat;        // 10
  std::string postalCode;  // 8
  std::string postOffice;  // 56

  static constexpr const char* kSameAddress = "!-";

  bool operator==(const SpouseRecord&) const = default;
  bool IsEmpty() const { return nip.empty() && pesel.empty(); }
  bool HasOwnAddress() const { return countryCode != kSameAddress; }
  // Every text cut to its field.
  void CutToFields();

  // Empties the record and reads the current row, each column cut to its
  // field; the address from kraj on only for an own address. Database
  // errors pass to the caller.
  void ReadFromRecordset(platform::dao::CdbRecordset& rs);
  // Writes every column of the row in edit or add mode.
  void WriteToRecordset(platform::dao::CdbRecordset& rs) const;
};

// The spouse row in force in the tax year (the last whose from_year is not
// after it); an empty record when there is none. False after a database
// error (shown).
bool LoadSpouseRecord(SpouseRecord& record, std::int32_t ownerId, int year);
// Stores the record as the row of the year (added, or the year's row
// changed); earlier and later rows stay. False after a database error
// (shown), nothing changed.
bool SaveSpouseRecord(const SpouseRecord& record, std::int32_t ownerId, int year);

// The owner (row of Wsl) who is the spouse: the one whose NIP, reduced to
// digits, is the spouse's NIP, else the first whose PESEL is the spouse's;
// 0 when none (or after a database error, shown).
std::int32_t FindSpouseOwner(const SpouseRecord& record);

// The spouse's data from the owner's cooperating persons (table aso of the
// owner's database) with the NIP (byNip) or the PESEL: the identity, address
// and birth date; false when none is found or the table fails (shown).
bool FillSpouseFromCooperating(std::int32_t ownerId, bool byNip, const std::string& key,
                               SpouseRecord& record);
// The same from the owner whose NIP is the NIP (the tax office too).
bool FillSpouseFromOwner(const std::string& nip, SpouseRecord& record);

// The identity of a person that the return editions keep.
struct TaxpayerIdFields {
  std::string nip;
  std::string pesel;
  std::string firstName;
  std::string lastName;
  PackedDate birthDate = 0;

  void Assign(const TaxpayerIdFields& other) { *this = other; }
  // With compareFirstOnly the NIPs are compared, else each one's NIP (or its
  // PESEL without a NIP); then the names and the birth dates.
  bool Differs(const TaxpayerIdFields& other, bool compareFirstOnly) const;
};

bool IsNipPeselEmpty(const TaxpayerIdFields& id);
