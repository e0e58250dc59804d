#include "zus/persons/asorec.h"

#include <algorithm>

#include "base/dates/date.h"
#include "base/text/identifiers.h"
#include "base/text/polishorder.h"
#include "base/text/utf8.h"
#include "base/validators/bankaccount.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "payroll/records/recordfields.h"

namespace dao = platform::dao;

namespace {

struct AsoText {
  std::string AsoRec::*field;
  const char* column;
  std::size_t width;
};

constexpr AsoText kTexts[] = {
    {&AsoRec::nazwisko, "nazwisko", 30}, {&AsoRec::imie1, "imie1", 15},       {&AsoRec::imie2, "imie2", 15},
    {&AsoRec::nip, "NIP", 15},           {&AsoRec::pesel, "PESEL", 11},       {&AsoRec::kodKraju, "kod_kraju", 2},
    {&AsoRec::kraj, "kraj", 24},         {&AsoRec::woj, "woj", 24},           {&AsoRec::powiat, "powiat", 24},
    {&AsoRec::gmina, "gmina", 24},       {&AsoRec::ulica, "ulica", 30},       {&AsoRec::nrDomu, "nr_domu", 7},
    {&AsoRec::nrLokalu, "nr_lokalu", 4}, {&AsoRec::miejscowosc, "miejscowosc", 30},
    {&AsoRec::kodPoczt, "kod_poczt", 6}, {&AsoRec::poczta, "poczta", 30},     {&AsoRec::skrPoczt, "skr_poczt", 5},
    {&AsoRec::tel, "tel", 12},           {&AsoRec::fax, "fax", 12},           {&AsoRec::email, "email", 254},
    {&AsoRec::tytulUb, "tytul_ub", 6},
};

struct AsoFlag {
  bool AsoRec::*field;
  const char* column;
};

constexpr AsoFlag kFlags[] = {{&AsoRec::emeryt, "emeryt"}, {&AsoRec::rent, "rent"}, {&AsoRec::chorob, "chorob"},
                              {&AsoRec::wypad, "wypad"},   {&AsoRec::pref, "pref"}};

dao::CdbDatabase& Db(DbRef& ref, std::int32_t ownerId) {
  OpenOwnerDatabase(ref, ownerId);
  return *ref.GetDatabase();
}

}  // namespace

void AsoRec::CutToFields() {
  for (const AsoText& t : kTexts) this->*t.field = CutToChars(this->*t.field, t.width);
}

void AsoRec::Read(dao::CdbRecordset& rs) {
  *this = AsoRec();
  ReadFieldAsLong(rs, "id", &id);
  for (const AsoText& t : kTexts) this->*t.field = ReadFieldText(rs, t.column, t.width);
  for (const AsoFlag& f : kFlags) this->*f.field = BoolFromVariant(rs.GetField(f.column));
  dataUrodz = ReadPackedDate(rs, "data_urodz");
  dataSpol = ReadPackedDate(rs, "data_spol");
  dataKonc = ReadPackedDate(rs, "data_konc");
}

void AsoRec::Write(dao::CdbRecordset& rs) const {
  for (const AsoText& t : kTexts) rs.SetField(t.column, TextToVariantOrNull(this->*t.field));
  for (const AsoFlag& f : kFlags) WriteFieldBool(rs, f.column, this->*f.field);
  WritePackedDate(rs, "data_urodz", dataUrodz);
  WritePackedDate(rs, "data_spol", dataSpol);
  WritePackedDate(rs, "data_konc", dataKonc);
}

AsoRec NewAsoRec() {
  AsoRec r;
  r.emeryt = r.rent = r.chorob = r.wypad = true;
  r.dataSpol = MakePackedDate(1998, 12, 31);
  return r;
}

bool LoadAsoList(std::int32_t ownerId, std::vector<AsoRec>& persons) {
  persons.clear();
  try {
    DbRef ref;
    dao::CdbRecordset rs = Db(ref, ownerId).OpenRecordset("SELECT * FROM aso", dao::dbOpenSnapshot);
    for (; !rs.GetEOF(); rs.MoveNext()) {
      persons.emplace_back();
      persons.back().Read(rs);
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    persons.clear();
    return false;
  }
  std::stable_sort(persons.begin(), persons.end(), [](const AsoRec& a, const AsoRec& b) {
    if (const int c = ComparePolishText(a.nazwisko, b.nazwisko)) return c < 0;
    if (const int c = ComparePolishText(a.imie1, b.imie1)) return c < 0;
    if (a.dataUrodz != b.dataUrodz) return a.dataUrodz < b.dataUrodz;
    return a.id < b.id;
  });
  return true;
}

bool SaveAsoRec(std::int32_t ownerId, AsoRec& person) {
  try {
    DbRef ref;
    dao::CdbRecordset rs = Db(ref, ownerId).OpenRecordset("aso", dao::dbOpenTable);
    rs.SetIndex("id");
    if (person.id == 0) {
      rs.AddNew();
    } else {
      rs.Seek("=", {dao::Variant(person.id)});
      if (rs.GetNoMatch()) dao::ThrowDaoError(dao::err::kNoCurrentRecord);
      rs.Edit();
    }
    person.Write(rs);
    rs.Update();
    if (person.id == 0) {
      rs.SetBookmark(rs.GetLastModified());
      ReadFieldAsLong(rs, "id", &person.id);
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  return true;
}

bool DeleteAsoRec(std::int32_t ownerId, std::int32_t id) {
  try {
    DbRef ref;
    Db(ref, ownerId).Execute("DELETE FROM aso WHERE id = ?", dao::dbFailOnError, {dao::Variant(id)});
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  return true;
}

std::string CompleteZusAccountNumber(const std::string& typed, const std::string& before, const std::string& nip) {
  if (typed.size() <= before.size()) return typed;
  if (typed.size() == 2) return typed + " 60000002 026";
  const std::string nipDigits = DigitsOnly(nip);
  if (DigitsOnly(typed).size() == 16 && nipDigits.size() == 10) return typed + " " + nipDigits;
  return typed;
}

std::string CheckZusAccountText(const std::string& account, const std::string& nip) {
  if (account.empty()) return {};
  std::string country;
  if (!ValidateIban(account, &country, nullptr, nullptr, false) || country != "PL")
    return "Numer rachunku ZUS jest niepoprawny";
  const std::string digits = DigitsOnly(account);
  if (digits.size() < 13 || digits.compare(2, 11, "60000002026") != 0)
    return "Cyfry na pozycjach 3-13 w numerze rachunku ZUS są nieprawidlowe";
  const std::string nipDigits = DigitsOnly(nip);
  if (!nip.empty() && (digits.size() < 10 || digits.compare(digits.size() - 10, 10, nipDigits) != 0))
    return "Końcówka numeru rachunku ZUS nie pokrywa się z NIP";
  return {};
}
