/*
 * Builds the descriptions that restore users, groups, memberships and rights into the main
 * database. Groups and memberships are plain column lists, rights add their class to each row, and
 * users are written by WriteUser itself. It adds the database row, then fills the user's folder
 * from the archive. For ID 0 it adds no row: the profile goes into that folder's settings.ini
 * first, and RestoreSupervisor then moves some of its values on to database.ini.
 */
#include "exchange/restore/usertables.h"

#include <filesystem>
#include <string>

#include "database/fields/fieldhelpers.h"
#include "documents/shared/joblog.h"
#include "exchange/export/userfiles.h"
#include "exchange/kdx/secrets.h"
#include "exchange/kdx/settingstree.h"
#include "exchange/kdx/tsvfile.h"
#include "platform/win/folders.h"
#include "platform/win/profile.h"

namespace kdx {

namespace dao = platform::dao;
namespace fs = std::filesystem;
namespace pw = platform::win;

namespace {


// Leaves setFields and writeRow unset; UsersLayout, whose rows need more than their columns, fills
// in writeRow afterwards.
TableLayout MainTable(const char* file, const char* table, const char* noun,
                      std::vector<ColumnLayout> columns) {
  TableLayout t;
  t.file = file;
  t.table = table;
  t.noun = noun;
  t.database = TargetDb::Main;
  t.columns = std::move(columns);
  return t;
}

// A missing key reads as an empty text, just like a key with an empty value.
std::string IniText(const char* section, const char* key, const std::string& file,
                    std::size_t limit = 255) {
  return pw::GetPrivateProfileString(section, key, "", file, limit);
}

void IniPut(const char* section, const char* key, const char* value, const std::string& file) {
  pw::WritePrivateProfileString(section, key, value, file);
}

// The values of database.ini the administrator's settings carry, moved out
// of them.
void RestoreSupervisor(const UserLine& administrator, const std::string& settings, RestoreContext& run) {
  const std::string dbIni = pw::JoinPath(run.databaseFolder, "database.ini");
  // As it came: a salted hash, or an older scramble the login rewrites.
  IniPut("supervisor", "pwd", administrator.password.c_str(), dbIni);
  // All three are read before the null writes below, which remove them from settings.ini. Filter
  // changes its name on the way and becomes s of the supervisor section.
  const std::string s = IniText("Criteria", "Filter", settings);
  const std::string id = IniText("database", "id", settings);
  const std::string upd = IniText("database", "upd", settings, 15);
  IniPut("supervisor", "s", s.c_str(), dbIni);
  IniPut("database", "id", id.c_str(), dbIni);
  IniPut("database", "upd", upd.c_str(), dbIni);
  IniPut("Criteria", "Filter", nullptr, settings);
  IniPut("database", "id", nullptr, settings);
  IniPut("database", "upd", nullptr, settings);
  // Without a server the other Witryna settings stay where they are and the upload section is not
  // touched. The test has to precede the loop, whose first pass removes the server.
  if (IniText("Witryna", "server", settings).empty()) return;
  for (const char* key : {"server", "dir", "key", "chunked", "secure"}) {
    std::string value = IniText("Witryna", key, settings);
    IniPut("Witryna", key, nullptr, settings);
    if (std::string(key) == "key") {
      // The portal's key travels sealed.
      const SealedValue sealed = OpenArchiveSecret(value, run.archiveSealed);
      // An unreadable key is reported but does not end the loop, so chunked and secure after it
      // still move.
      if (sealed.unreadable)
        JobLogProblem("Nie odtworzono %s – na tym stanowisku brak klucza, którym je zaszyfrowano",
                      "klucza witryny");
      value = sealed.plain;
    }
    IniPut("upload", key, value.c_str(), dbIni);
  }
}

// A user's row, or the administrator's values; then the user's folder.
void WriteUser(RowContext& row) {
  const TsvFields& f = row.fields;
  const std::int32_t id = f.Int(0);
  UserLine user;
  (id == 0 ? AdministratorColumns() : UserColumns()).Read(f, user);
  if (id != 0) {
    dao::CdbRecordset& rs = *row.rs;
    rs.AddNew();
    SetFieldLong(rs, "ID", id);
    rs.SetField("NAME", TextToVariantOrNull(user.name));
    rs.SetField("DESCR", TextToVariantOrNull(user.description));
    rs.SetField("PASSWORD", TextToVariantOrNull(user.password));
    SetFieldLong(rs, "SARNET", user.sarnet);
    rs.Update();
  }
  const std::string users = pw::JoinPath(row.run.databaseFolder, "USER");
  const std::string to = pw::JoinPath(users, std::to_string(id));
  std::error_code ec;
  fs::create_directories(to, ec);
  const std::string from = pw::JoinPath(pw::JoinPath(row.run.archiveFolder, "user"), std::to_string(id));
  const std::string settings = pw::JoinPath(to, "settings.ini");
  // A profile, bset or pset the archive lacks is skipped, and the rest of the folder is still
  // restored.
  if (const auto profile = FindArchiveFile(from, "profile.tsv"))
    ImportProfileSettings(*profile, settings);
  if (id == 0) RestoreSupervisor(user, settings, row.run);
  for (const char* name : {"bset", "pset"}) {
    if (const auto file = FindArchiveFile(from, name)) {
      // symlink_status does not follow links, so a symbolic link under either name is not copied.
      if (fs::is_regular_file(fs::symlink_status(*file, ec)))
        // The folder's mode, not the unpacked file's (the user's alone).
        if (fs::copy_file(*file, pw::JoinPath(to, name), fs::copy_options::overwrite_existing, ec))
          pw::SetNewFileMode(pw::JoinPath(to, name));
    }
  }
}

// The kind picks the table and the class picks the columns; both shape the file name and noun. For
// "grp" and 3 that is grp_wsl.tsv into GrpXRit, "praw grup do właścicieli". The class indexes
// kWords, so it must stay within 0 to 3; class 0 has an empty word, hence "grp_.tsv".
TableLayout Rights(const std::string& kind, int ritClass) {
  const bool users = kind == "usr";
  static const char* const kWords[] = {"", "app", "frm", "wsl"};
  const std::string holders = users ? "użytkowników" : "grup";
  const std::string noun = ritClass == 2   ? "praw " + holders + " do firm"
                           : ritClass == 3 ? "praw " + holders + " do właścicieli"
                                           : "ogólnych praw " + holders;
  TableLayout t;
  t.file = kind + "_" + kWords[ritClass] + ".tsv";
  t.table = users ? "UsrXRit" : "GrpXRit";
  t.noun = noun;
  t.database = TargetDb::Main;
  t.columns = RightColumns(users, ritClass);
  // The class is captured by value because this runs after Rights has returned. It comes from the
  // description, not from the line being read.
  t.setFields = [ritClass](RowContext& row) {
    SetColumns(row);
    SetFieldShort(*row.rs, "RIT_CLASS", ritClass);
    if (ritClass == 1) SetFieldLong(*row.rs, "RIT_OBJECT", 0);
  };
  return t;
}

}  // namespace

TableLayout UsersLayout() {
  TableLayout t = MainTable("usr.tsv", "Usr", "użytkowników", UserColumns().columns());
  t.writeRow = WriteUser;
  return t;
}

TableLayout GroupsLayout() { return MainTable("grp.tsv", "Grp", "grup użytkowników", GroupColumns()); }

TableLayout GroupMembersLayout() {
  return MainTable("usr_grp.tsv", "UsrXGrp", "przyporządkowań użytkowników do grup", GroupMemberColumns());
}

std::vector<TableLayout> RightsLayouts() {
  std::vector<TableLayout> out;
  for (const char* kind : {"usr", "grp"})
    for (int ritClass = 0; ritClass <= 3; ++ritClass) out.push_back(Rights(kind, ritClass));
  return out;
}

}  // namespace kdx
