/*
 * Moves each owner's legacy person data into that owner's database, one database pass per owner.
 * Within a pass the schema changes due before the data come first, then aso, obs and pu are filled
 * from the ASSOC folder and spouse from spouse.tsu, and the later schema changes follow. Persons
 * whose data file can't be used are collected on the way and written to a kept list, so that their
 * folders outlast the cleanup. The result of the pass then decides whether converted folders are
 * removed or the list is dropped.
 */
#include "database/restructure/ownerphase.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include "base/app/appfiles.h"
#include "base/files/fileerror.h"
#include "base/files/filefolders.h"
#include "base/notes/notesfile.h"
#include "database/fields/fieldhelpers.h"
#include "database/restructure/databasepass.h"
#include "database/restructure/leftovers.h"
#include "database/restructure/personfiles.h"
#include "database/restructure/recordlayout.h"
#include "database/upgrade/stepschema.h"
#include "platform/win/collate.h"
#include "platform/win/folders.h"

namespace dao = platform::dao;
namespace fs = std::filesystem;

namespace {

constexpr int kOldOwnerVersion = 19;
// The e-mail field, the last one read, covers bytes 395 to 638, so a full head of this size holds
// whatever ConvertAssocFolder takes from the record.
constexpr std::size_t kAsoRecord = 640;
constexpr int kSpouseRecord = 497;
constexpr std::size_t kPersonFolderName = 8;

using K = LegacyKind;

// The columns of aso taken straight from a person's record (the country code
// and e-mail are chosen apart).
const std::vector<LegacyField>& AsoLayout() {
  // An entry gives offset, kind, column and, for text, the width in bytes. The offset alone places
  // a field, not its position in the list: miejscowosc at 239 stands before ulica at 195.
  static const std::vector<LegacyField> layout = {
      {0, K::Text, "nazwisko", 31},      {31, K::Text, "imie1", 16},
      {47, K::Text, "imie2", 16},        {63, K::Date, "data_urodz"},
      {67, K::Text, "NIP", 16},          {83, K::Text, "PESEL", 12},
      {95, K::Text, "kraj", 25},         {120, K::Text, "woj", 25},
      {145, K::Text, "powiat", 25},      {170, K::Text, "gmina", 25},
      {239, K::Text, "miejscowosc", 31}, {195, K::Text, "ulica", 31},
      {226, K::Text, "nr_domu", 8},      {234, K::Text, "nr_lokalu", 5},
      {270, K::Text, "kod_poczt", 7},    {277, K::Text, "poczta", 31},
      {308, K::Text, "skr_poczt", 6},    {314, K::Text, "tel", 13},
      {327, K::Text, "fax", 13},         {371, K::Text, "tytul_ub", 7},
      {378, K::Flag, "emeryt"},          {379, K::Flag, "rent"},
      {380, K::Flag, "chorob"},          {381, K::Flag, "wypad"},
      {382, K::Flag, "zdrow"},           {383, K::Date, "data_spol"},
      {387, K::Date, "data_zdrow"},      {391, K::Flag, "pref"},
  };
  return layout;
}

const std::vector<LegacyField>& SpouseLayout() {
  static const std::vector<LegacyField> layout = {
      {0, K::Short, "from_year"},        {2, K::Text, "NIP", 16},
      {18, K::Text, "last_name", 31},    {49, K::Text, "first_name", 16},
      {65, K::Text, "PESEL", 12},        {77, K::Date, "birth_date"},
      {81, K::Text, "tax_office", 51},   {132, K::Text, "kod_kraju", 3},
      {135, K::Text, "kraj", 41},        {176, K::Text, "woj", 37},
      {213, K::Text, "powiat", 37},      {250, K::Text, "gmina", 37},
      {287, K::Text, "miejscowosc", 57}, {344, K::Text, "ulica", 66},
      {410, K::Text, "nr_domu", 10},     {420, K::Text, "nr_lokalu", 11},
      {431, K::Text, "kod_poczt", 9},    {440, K::Text, "poczta", 57},
  };
  return layout;
}

// The person folders of an owner's ASSOC folder, in name order (names of at
// most 8 characters).
std::vector<fs::path> PersonFolders(const std::string& assoc) {
  // A folder that can't be opened sets ec and ends the loop before its first step, so a missing
  // ASSOC gives an empty list and no exception.
  std::vector<fs::path> folders;
  std::error_code ec;
  for (fs::directory_iterator it(assoc, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code entryEc;
    // The entry has its own error code, so a failed check passes over that entry and the walk goes
    // on.
    if (it->is_directory(entryEc) && it->path().filename().string().size() <= kPersonFolderName)
      folders.push_back(it->path());
  }
  // Directory iteration promises no order, and the ids in aso are counted along this list; without
  // the sort the same folder could give different ids.
  std::sort(folders.begin(), folders.end());
  return folders;
}

// The cooperating persons of the folder into aso, obs and pu; the folders of
// persons skipped (shown) for a missing, unreadable or short data file.
std::vector<fs::path> ConvertAssocFolder(dao::CdbDatabase& db, const std::string& assoc) {
  dao::CdbRecordset aso = db.OpenRecordset("aso", dao::dbOpenTable);
  dao::CdbRecordset obs = db.OpenRecordset("obs", dao::dbOpenTable);
  dao::CdbRecordset pu = db.OpenRecordset("pu", dao::dbOpenTable);
  std::vector<fs::path> skipped;
  std::int32_t id = 0;
  // One buffer serves all persons. The length check below lets a record through only when it
  // filled the buffer, so no bytes of the previous person remain in it.
  std::array<unsigned char, kAsoRecord> r{};
  for (const fs::path& person : PersonFolders(assoc)) {
    const std::string file = FindFileNoCase(person.string(), "aso");
    try {
      if (ReadLegacyHead(file, r.data(), r.size()) < kAsoRecord) {
        ShowFileDamagedMessage(file);
        skipped.push_back(person);
        continue;
      }
    } catch (const FileError& e) {
      // A file error here costs just this person. Errors raised after this block, also those of
      // the notes and obs files, leave the function and fail the owner's whole pass.
      ShowFileException(e);
      skipped.push_back(person);
      continue;
    }
    // Counted after the checks, so skipped persons leave no gap: of folders A, B and C with B too
    // short, A gets 1 and C gets 2.
    ++id;
    // The two-letter code in the record wins. Without one, the country name at 95 gives PL when it
    // reads POLSKA in any case; another name leaves the code empty.
    std::string country = LegacyText(r.data() + 392, 2);
    if (country.empty() && platform::win::EqualsNoCasePl(LegacyText(r.data() + 95, 24), "POLSKA"))
      country = "PL";
    NoteReadResult notes = ReadNotesFile(person.string());
    if (notes.error) throw *notes.error;
    // Cuts the notes at the first zero byte. For "ab", a zero and "cd", find gives 2 and the text
    // becomes "ab"; with no zero byte find gives npos, and the minimum keeps the full size.
    notes.text.resize(std::min(notes.text.size(), notes.text.find('\0')));
    aso.AddNew();
    SetFieldLong(aso, "id", id);
    WriteLegacyFields(aso, r.data(), AsoLayout());
    SetFieldString(aso, "kod_kraju", country);
    // The field at 395 is used once its first byte is set; otherwise the shorter one at 340, of at
    // most 30 characters, is taken.
    SetFieldString(aso, "email",
                   r[395] != 0 ? LegacyText(r.data() + 395, 244) : LegacyText(r.data() + 340, 30));
    if (!notes.text.empty()) SetFieldString(aso, "notes", notes.text);
    aso.Update();
    // The rows of obs and pu refer to this id as parent_id, so the aso row has to be stored by
    // Update first.
    ConvertObsFile(obs, person.string(), id);
    ConvertPodstUbFile(pu, person.string(), id);
  }
  // DAO can't alter a table that is still open, and the caller applies further schema changes
  // after this function.
  pu.Close();
  obs.Close();
  aso.Close();
  return skipped;
}

void ConvertSpouseFile(dao::CdbDatabase& db, const std::string& personFolder) {
  dao::CdbRecordset spouse = db.OpenRecordset("spouse", dao::dbOpenTable);
  ForEachLegacyRecord(personFolder, "spouse.tsu", kSpouseRecord, [&](const unsigned char* r) {
    spouse.AddNew();
    WriteLegacyFields(spouse, r, SpouseLayout());
    spouse.Update();
  });
  spouse.Close();
}

}  // namespace

bool RestructureOwnerDatabases(const std::string& folder, const std::vector<int>& owners,
                               StepProgress& progress, std::vector<int>* leftAlone) {
  // Step 38 must exist in the schema with a part for owner databases, as both lookups are
  // dereferenced directly.
  const schema::FileChanges& changes = *schema::FindStepSchema(38)->Of(schema::DbKind::Owner);
  const auto pass = [&](int id, const std::string& path, const std::string& name) {
    // The folder name is the plain number, while the database name is padded to four digits: owner
    // 7 has PERSON/7 and WSL0007.MDB.
    const std::string person = FindFileNoCase(FindFileNoCase(folder, "PERSON"), std::to_string(id));
    const std::string assoc = FindFileNoCase(person, "ASSOC");
    const PassResult result =
        RunDatabasePass(path, name, kOldOwnerVersion, [&](dao::CdbDatabase& db) {
          schema::ApplyChangesBefore(db, changes);
          // The conversion runs first, as the argument, and its skipped folders become the list.
          // It is written inside the pass, so it is in place before RemoveConvertedFolders, which
          // is given nothing but the folder.
          WriteKeptList(assoc, ConvertAssocFolder(db, assoc));
          ConvertSpouseFile(db, person);
          schema::ApplyChangesAfter(db, changes);
        });
    // AlreadyConverted counts too: folders left by a run that ended between commit and removal are
    // cleared now. After other results the legacy files stay, and a list written by a pass that
    // failed later has to go.
    if (result == PassResult::Converted || result == PassResult::AlreadyConverted)
      RemoveConvertedFolders(assoc);
    else
      DropKeptList(assoc);
    return result;
  };
  return RunDatabasePasses(folder, owners, "WSL%04d.MDB", progress, leftAlone, pass);
}
