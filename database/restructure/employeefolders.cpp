#include "database/restructure/employeefolders.h"

#include <algorithm>
#include <array>

#include "base/amount/amount.h"
#include "base/amount/ratio.h"
#include "base/app/appfiles.h"
#include "base/dates/month.h"
#include "base/files/fileerror.h"
#include "base/files/filefolders.h"
#include "base/notes/notesfile.h"
#include "database/fields/fieldhelpers.h"
#include "database/restructure/employmentfiles.h"
#include "database/restructure/pitfiles.h"
#include "database/restructure/recordlayout.h"
#include "platform/win/collate.h"

namespace dao = platform::dao;
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kEeData = 1024;
constexpr std::size_t kEeInit = 320;
constexpr std::size_t kEeInitEntry = 24;
constexpr std::size_t kEmployeeKey = 8;
constexpr std::size_t kNoteCharacters = 65535;

using K = LegacyKind;

// The fields of ee taken straight from eedata (the country code and e-mail
// are chosen apart).
const std::vector<LegacyField>& EeLayout() {
  static const std::vector<LegacyField> layout = {
      {0, K::Text, "nazwisko", 31},       {31, K::Text, "nazwisko_rod", 31},
      {62, K::Text, "imie1", 16},         {78, K::Text, "imie2", 16},
      {94, K::Text, "imie_ojca", 16},     {110, K::Text, "imie_matki", 16},
      {126, K::Date, "data_urodz"},       {130, K::Text, "miejsc_urodz", 31},
      {161, K::Text, "NIP", 16},          {177, K::Text, "PESEL", 12},
      {189, K::Text, "dow_osob_nr", 10},  {199, K::Text, "dow_osob_wydal", 51},
      {250, K::Text, "obywatelstwo", 16}, {267, K::Text, "kraj", 25},
      {292, K::Text, "woj", 25},          {317, K::Text, "powiat", 25},
      {342, K::Text, "gmina", 25},        {367, K::Text, "ulica", 31},
      {398, K::Text, "nr_domu", 8},       {406, K::Text, "nr_lokalu", 5},
      {411, K::Text, "miejscowosc", 31},  {442, K::Text, "kod_poczt", 7},
      {449, K::Text, "poczta", 31},       {480, K::Text, "skr_poczt", 6},
      {486, K::Text, "tel", 13},          {499, K::Text, "fax", 13},
      {543, K::Text, "us", 41},           {584, K::Text, "bank_acct", 41},
      {625, K::Text, "grupa", 2},         {627, K::Text, "oddzial_NFZ", 4},
      {631, K::Text, "zawod", 8},         {639, K::Text, "opis_zawodu", 51},
      {690, K::Text, "education", 3},     {693, K::Text, "kinship", 3},
      {696, K::Text, "kraj_zagr_id", 3},  {699, K::Date, "last_badanie"},
      {703, K::Date, "last_szkolenie"},   {707, K::Date, "next_badanie"},
      {711, K::Date, "next_szkolenie"},   {715, K::Text, "passport", 12},
      {732, K::Text, "zagr_id", 51},      {783, K::Byte, "rodz_zagr_id"},
      {1023, K::Byte, "pal_sel"},
  };
  return layout;
}

// At most the first n characters of UTF-8 text (a notes byte is one character).
void CutCharacters(std::string& text, std::size_t n) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (chars++ == n) {
      text.resize(i);
      return;
    }
  }
}

// The employee's notes, empty for none; false when unreadable (told).
bool ReadEmployeeNotes(const std::string& folder, std::string& notes) {
  NoteReadResult read = ReadNotesFile(folder);
  if (read.error) {
    ShowFileException(*read.error);
    return false;
  }
  notes = std::move(read.text);
  notes.resize(std::min(notes.size(), notes.find('\0')));
  CutCharacters(notes, kNoteCharacters);
  return true;
}

// The opening data into ee_ini; false when the file is unreadable or short
// (told).
bool ConvertEeInit(dao::CdbRecordset& eeIni, const std::string& folder, std::int32_t id) {
  const std::string path = FindFileNoCase(folder, "eeinit");
  if (!PathExists(path)) return true;
  std::array<unsigned char, kEeInit> r{};
  try {
    if (ReadLegacyHead(path, r.data(), r.size()) < kEeInit) {
      ShowFileDamagedMessage(path);
      return false;
    }
  } catch (const FileError& e) {
    ShowFileException(e);
    ShowFileDamagedMessage(path);
    return false;
  }
  const bool storedContributions = (r[291] & 1) != 0;
  MonthIndex zero;
  zero.Set(ReadLegacy<std::uint16_t>(r.data() + 288), r[290]);
  eeIni.AddNew();
  SetFieldLong(eeIni, "ee_id", id);
  SetFieldInt16(eeIni, "zero_mth", static_cast<std::int16_t>(zero.value));
  for (std::size_t n = 1; n <= 12; ++n) {
    const unsigned char* e = r.data() + (n - 1) * kEeInitEntry;
    const std::string s = std::to_string(n);
    const CAmount salary = CAmount::FromRaw(ReadLegacy<std::int64_t>(e + 2));
    const CRatio rate(ReadLegacy<std::int16_t>(e + 10));
    CAmount contributions = CAmount::FromRaw(ReadLegacy<std::int64_t>(e + 12));
    if (!storedContributions) contributions = MulAmountByRatio(salary, rate).Round(2);
    SetFieldByte(eeIni, ("job_days" + s).c_str(), e[0]);
    SetFieldByte(eeIni, ("req_days" + s).c_str(), e[1]);
    WriteFieldAmount(eeIni, ("salary" + s).c_str(), &salary);
    SetFieldInt16(eeIni, ("stopa_spol" + s).c_str(), rate.GetValue());
    WriteFieldAmount(eeIni, ("skladki" + s).c_str(), &contributions);
  }
  eeIni.Update();
  return true;
}

}  // namespace

std::vector<fs::path> EmployeeKeyFolders(const std::string& employees) {
  std::vector<fs::path> folders;
  std::error_code ec;
  for (fs::directory_iterator it(employees, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code entryEc;
    if (it->is_directory(entryEc) && it->path().filename().string().size() <= kEmployeeKey)
      folders.push_back(it->path());
  }
  std::sort(folders.begin(), folders.end(), [](const fs::path& a, const fs::path& b) {
    return platform::win::ToUpperPl(a.filename().string()) <
           platform::win::ToUpperPl(b.filename().string());
  });
  return folders;
}

EmployeeFolders ConvertEmployeeFolders(dao::CdbDatabase& db, const std::string& firmFolder) {
  EmployeeFolders result;
  dao::CdbRecordset ee = db.OpenRecordset("ee", dao::dbOpenTable);
  dao::CdbRecordset eeIni = db.OpenRecordset("ee_ini", dao::dbOpenTable);
  dao::CdbRecordset employmt = db.OpenRecordset("employmt", dao::dbOpenTable);
  dao::CdbRecordset leave = db.OpenRecordset("leave", dao::dbOpenTable);
  dao::CdbRecordset benefit = db.OpenRecordset("benefit", dao::dbOpenTable);
  dao::CdbRecordset eeparms = db.OpenRecordset("eeparms", dao::dbOpenTable);
  dao::CdbRecordset pit11 = db.OpenRecordset("pit11", dao::dbOpenTable);
  dao::CdbRecordset pit40 = db.OpenRecordset("pit40", dao::dbOpenTable);
  dao::CdbRecordset contract = db.OpenRecordset("contract", dao::dbOpenTable);
  const EmploymentTables employment{employmt, leave, benefit, eeparms};
  const PitContractTables pits{pit11, pit40, contract};
  std::int32_t id = 0;
  std::array<unsigned char, kEeData> r{};
  for (const fs::path& employee : EmployeeKeyFolders(FindFileNoCase(firmFolder, "EMPLOYEE"))) {
    const std::string folder = employee.string();
    const std::string file = FindFileNoCase(folder, "eedata");
    r.fill(0);
    try {
      if (ReadLegacyHead(file, r.data(), r.size()) < kEeData) {
        ShowFileDamagedMessage(file);
        result.kept.push_back(employee);
        continue;
      }
    } catch (const FileError& e) {
      ShowFileException(e);
      result.kept.push_back(employee);
      continue;
    }
    result.keys[platform::win::ToUpperPl(employee.filename().string())] = ++id;
    // The slots whose last byte the old program cleared before use.
    for (std::size_t at : {291, 626, 630, 638, 689, 692, 695}) r[at] = 0;
    if (r[698] != 0) r[696] = r[697] = r[698] = 0;
    std::string country = LegacyText(r.data() + 727, 2);
    if (country.empty() && platform::win::EqualsNoCasePl(LegacyText(r.data() + 267, 24), "POLSKA"))
      country = "PL";
    std::string notes;
    const bool notesRead = ReadEmployeeNotes(folder, notes);
    ee.AddNew();
    SetFieldLong(ee, "id", id);
    WriteLegacyFields(ee, r.data(), EeLayout());
    WriteFieldBool(ee, "male", r[266] != 0);
    WriteFieldBool(ee, "NIP_as_id", (r[730] & 1) != 0);
    SetFieldString(ee, "kod_kraju", country);
    SetFieldString(ee, "email",
                   r[784] != 0 ? LegacyText(r.data() + 784, 238) : LegacyText(r.data() + 512, 30));
    if (!notes.empty()) SetFieldString(ee, "notes", notes);
    ee.Update();
    const bool opening = ConvertEeInit(eeIni, folder, id);
    const bool employments = ConvertEmploymentFiles(employment, folder, id);
    const bool pitFiles = ConvertPitAndContractFiles(pits, folder, id, r.data());
    if (!notesRead || !opening || !employments || !pitFiles) result.kept.push_back(employee);
  }
  contract.Close();
  pit40.Close();
  pit11.Close();
  eeparms.Close();
  benefit.Close();
  leave.Close();
  employmt.Close();
  eeIni.Close();
  ee.Close();
  return result;
}
