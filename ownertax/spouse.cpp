#include "ownertax/spouse.h"

#include <algorithm>

#include "base/text/identifiers.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "firms/blockfields.h"
#include "firms/ownerrecord.h"

namespace dao = platform::dao;

namespace {

// A text member, its column and the characters its field holds.
struct SpouseColumn {
  std::string SpouseRecord::*field;
  const char* column;
  std::size_t width;
  bool address;  // read only for an own address
};

constexpr SpouseColumn kColumns[] = {
    {&SpouseRecord::nip, "NIP", 15, false},
    {&SpouseRecord::lastName, "last_name", 30, false},
    {&SpouseRecord::firstName, "first_name", 15, false},
    {&SpouseRecord::pesel, "PESEL", 11, false},
    {&SpouseRecord::taxOffice, "tax_office", 50, false},
    {&SpouseRecord::countryCode, "kod_kraju", 2, false},
    {&SpouseRecord::country, "kraj", 40, true},
    {&SpouseRecord::voivodeship, "woj", 36, true},
    {&SpouseRecord::county, "powiat", 36, true},
    {&SpouseRecord::commune, "gmina", 36, true},
    {&SpouseRecord::town, "miejscowosc", 56, true},
    {&SpouseRecord::street, "ulica", 65, true},
    {&SpouseRecord::house, "nr_domu", 9, true},
    {&SpouseRecord::flat, "nr_lokalu", 10, true},
    {&SpouseRecord::postalCode, "kod_poczt", 8, true},
    {&SpouseRecord::postOffice, "poczta", 56, true},
};

void FillFromCooperatingRow(dao::CdbRecordset& rs, SpouseRecord& r) {
  ReadFieldString(rs, "NIP", &r.nip);
  ReadFieldString(rs, "PESEL", &r.pesel);
  ReadFieldString(rs, "nazwisko", &r.lastName);
  ReadFieldString(rs, "imie1", &r.firstName);
  ReadFieldString(rs, "kod_kraju", &r.countryCode);
  ReadFieldString(rs, "kraj", &r.country);
  ReadFieldString(rs, "woj", &r.voivodeship);
  ReadFieldString(rs, "powiat", &r.county);
  ReadFieldString(rs, "gmina", &r.commune);
  ReadFieldString(rs, "miejscowosc", &r.town);
  ReadFieldString(rs, "ulica", &r.street);
  ReadFieldString(rs, "nr_domu", &r.house);
  ReadFieldString(rs, "nr_lokalu", &r.flat);
  ReadFieldString(rs, "kod_poczt", &r.postalCode);
  ReadFieldString(rs, "poczta", &r.postOffice);
  CDate birth;
  GetDateField(rs, "data_urodz", birth);
  r.birthDate = birth.ToPacked();
  r.CutToFields();
}

// The owner whose NIP reduced to digits is the NIP: the rows of Wsl by its
// NIP index from the first with the NIP's first three characters on, while
// they begin with them. Database errors pass to the caller.
std::int32_t FindOwnerByNip(dao::CdbDatabase& db, const std::string& nip) {
  const std::string digits = DigitsOnly(nip);
  const std::string prefix = nip.substr(0, 3);
  dao::CdbRecordset wsl = db.OpenRecordset("Wsl", dao::dbOpenTable, dao::dbReadOnly);
  wsl.SetIndex("NIP");
  wsl.Seek(">=", {dao::Variant(prefix)});
  for (; !wsl.GetNoMatch() && !wsl.GetEOF(); wsl.MoveNext()) {
    std::string rowNip;
    ReadFieldString(wsl, "NIP", &rowNip);
    if (rowNip.compare(0, prefix.size(), prefix) != 0) break;
    if (DigitsOnly(rowNip) == digits) {
      std::int32_t id = 0;
      ReadFieldAsLong(wsl, "ID", &id);
      return id;
    }
  }
  return 0;
}

}  // namespace

void SpouseRecord::CutToFields() {
  for (const SpouseColumn& c : kColumns) this->*c.field = CutToBlockWidth(this->*c.field, c.width);
}

void SpouseRecord::ReadFromRecordset(dao::CdbRecordset& rs) {
  *this = SpouseRecord();
  for (const SpouseColumn& c : kColumns) {
    if (c.address && !HasOwnAddress()) continue;
    ReadFieldString(rs, c.column, &(this->*c.field));
    this->*c.field = CutToBlockWidth(this->*c.field, c.width);
  }
  CDate birth;
  GetDateField(rs, "birth_date", birth);
  birthDate = birth.ToPacked();
}

void SpouseRecord::WriteToRecordset(dao::CdbRecordset& rs) const {
  for (const SpouseColumn& c : kColumns) rs.SetField(c.column, TextToVariantOrNull(this->*c.field));
  // The column has a default; no code means Poland.
  if (countryCode.empty()) rs.SetField("kod_kraju", dao::Variant::Null());
  const CDate birth(birthDate);
  WriteFieldDate(rs, "birth_date", &birth);
}

bool LoadSpouseRecord(SpouseRecord& record, std::int32_t ownerId, int year) {
  record = SpouseRecord();
  try {
    DbRef ref;
    OpenOwnerDatabase(ref, ownerId);
    dao::CdbRecordset rs = ref.GetDatabase()->OpenRecordset(
        "SELECT * FROM spouse WHERE from_year <= ? ORDER BY from_year DESC", dao::dbOpenSnapshot, 0,
        {dao::Variant(static_cast<std::int16_t>(year))});
    if (!rs.GetEOF()) record.ReadFromRecordset(rs);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    record = SpouseRecord();
    return false;
  }
  return true;
}

bool SaveSpouseRecord(const SpouseRecord& record, std::int32_t ownerId, int year) {
  try {
    DbRef ref;
    OpenOwnerDatabase(ref, ownerId);
    dao::CdbRecordset rs = ref.GetDatabase()->OpenRecordset("spouse", dao::dbOpenTable);
    rs.SetIndex("from_year");
    rs.Seek("=", {dao::Variant(static_cast<std::int16_t>(year))});
    if (rs.GetNoMatch()) {
      rs.AddNew();
      SetFieldShort(rs, "from_year", year);
    } else {
      rs.Edit();
    }
    record.WriteToRecordset(rs);
    rs.Update();
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  return true;
}

std::int32_t FindSpouseOwner(const SpouseRecord& record) {
  dao::CdbDatabase* db = GetMainDatabase();
  if (!db) return 0;
  try {
    if (!record.nip.empty()) {
      if (const std::int32_t id = FindOwnerByNip(*db, record.nip)) return id;
    }
    if (!record.pesel.empty()) {
      dao::CdbRecordset rs = db->OpenRecordset("SELECT ID FROM Wsl WHERE PESEL = ? ORDER BY ID",
                                               dao::dbOpenSnapshot, 0, {dao::Variant(record.pesel)});
      if (!rs.GetEOF()) {
        std::int32_t id = 0;
        ReadFieldAsLong(rs, "ID", &id);
        return id;
      }
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
  return 0;
}

bool FillSpouseFromCooperating(std::int32_t ownerId, bool byNip, const std::string& key,
                               SpouseRecord& record) {
  try {
    DbRef ref;
    OpenOwnerDatabase(ref, ownerId);
    dao::CdbRecordset rs = ref.GetDatabase()->OpenRecordset(
        byNip ? "SELECT * FROM aso WHERE NIP = ? ORDER BY id" : "SELECT * FROM aso WHERE PESEL = ? ORDER BY id",
        dao::dbOpenSnapshot, 0, {dao::Variant(key)});
    if (rs.GetEOF()) return false;
    const std::string taxOffice = record.taxOffice;
    FillFromCooperatingRow(rs, record);
    record.taxOffice = taxOffice;
    return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

bool FillSpouseFromOwner(const std::string& nip, SpouseRecord& record) {
  dao::CdbDatabase* db = GetMainDatabase();
  if (!db) return false;
  std::int32_t id = 0;
  try {
    id = FindOwnerByNip(*db, nip);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  OwnerRecord owner;
  if (id == 0 || !owner.Load(id)) return false;
  record.nip = owner.Nip();
  record.pesel = owner.Pesel();
  record.lastName = owner.Surname();
  record.firstName = owner.FirstName();
  record.countryCode = owner.CountryCode();
  record.country = owner.Country();
  record.voivodeship = owner.Voivodeship();
  record.county = owner.District();
  record.commune = owner.Commune();
  record.town = owner.Town();
  record.street = owner.Street();
  record.house = owner.HouseNumber();
  record.flat = owner.FlatNumber();
  record.postalCode = owner.PostalCode();
  record.postOffice = owner.PostOffice();
  record.taxOffice = owner.TaxOffice();
  record.birthDate = owner.BirthDate();
  record.CutToFields();
  return true;
}

bool TaxpayerIdFields::Differs(const TaxpayerIdFields& other, bool compareFirstOnly) const {
  if (compareFirstOnly) {
    if (nip != other.nip) return true;
  } else {
    const std::string& mine = nip.empty() ? pesel : nip;
    const std::string& theirs = other.nip.empty() ? other.pesel : other.nip;
    if (mine != theirs) return true;
  }
  return firstName != other.firstName || lastName != other.lastName || birthDate != other.birthDate;
}

bool IsNipPeselEmpty(const TaxpayerIdFields& id) { return id.nip.empty() && id.pesel.empty(); }
