#include "exchange/export/userfiles.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "database/fields/fieldhelpers.h"
#include "exchange/export/tablewriter.h"
#include "exchange/kdx/exportdriver.h"
#include "exchange/kdx/secrets.h"
#include "exchange/kdx/settingstree.h"
#include "platform/win/folders.h"
#include "platform/win/profile.h"
#include "shell/users/currentuser.h"

namespace kdx {

namespace dao = platform::dao;
namespace fs = std::filesystem;
namespace pw = platform::win;

namespace {

constexpr std::size_t kIniValue = 255;

std::string Ini(const std::string& section, const std::string& key, const std::string& file,
                std::size_t limit = kIniValue) {
  return pw::GetPrivateProfileString(section, key, "", file, limit);
}

void Put(const char* section, const char* key, const std::string& value, const std::string& file) {
  pw::WritePrivateProfileString(section, key, value.c_str(), file);
}

std::string UserTransferFolder(const std::string& root, std::int32_t id) {
  const std::string users = pw::JoinPath(root, "user");
  std::error_code ec;
  fs::create_directory(users, ec);
  const std::string folder = pw::JoinPath(users, std::to_string(id));
  if (!fs::create_directory(folder, ec))
    throw ExportAbort{"Nie udało się utworzyć tymczasowego katalogu użytkownika\n" + folder};
  return folder;
}

void CopyIfThere(const std::string& from, const std::string& to) {
  std::error_code ec;
  if (fs::is_regular_file(from, ec)) fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
}

void CopySets(const std::string& userFolder, const std::string& to) {
  for (const char* name : {"bset", "pset"})
    CopyIfThere(pw::JoinPath(userFolder, name), pw::JoinPath(to, name));
}

void WriteTree(const std::string& outPath, const std::string& iniPath) {
  if (auto error = WriteSettingsTree(outPath, iniPath)) throw *error;
}

const char* ClassWord(int ritClass) {
  static const char* const kWords[] = {"", "app", "frm", "wsl"};
  return ritClass >= 0 && ritClass <= 3 ? kWords[ritClass] : nullptr;
}

using K = ColumnKind;

// The password column: written as stored, read as its bytes (width 0: whole).
RecordColumns<UserLine>& AddPassword(RecordColumns<UserLine>& c, int width) {
  return c.Own(
      {"PASSWORD", K::Stored, width}, [](const UserLine& u, TsvLine& line) { line.Stored(u.password); },
      [width](const TsvFields& f, int i, UserLine& u) {
        u.password = std::string(width > 0 ? f.Raw(i).substr(0, static_cast<std::size_t>(width)) : f.Raw(i));
      });
}

}  // namespace

const RecordColumns<UserLine>& UserColumns() {
  using U = UserLine;
  static const RecordColumns<U> columns = [] {
    RecordColumns<U> c;
    c.Add({"ID", K::Number}, &U::id).Add({"NAME", K::Text, 10}, &U::name).Add({"DESCR", K::Text, 50}, &U::description);
    AddPassword(c, 64).Add({"SARNET", K::Integer}, &U::sarnet);
    return c;
  }();
  return columns;
}

const RecordColumns<UserLine>& AdministratorColumns() {
  using U = UserLine;
  static const RecordColumns<U> columns = [] {
    RecordColumns<U> c;
    c.Add({"ID", K::Number}, &U::id)
        .Add({"", K::Stored}, &U::name)
        .Own({"", K::Text}, [](const U& u, TsvLine& line) { line.Text(u.description, false); },
             [](const TsvFields&, int, U&) {});
    AddPassword(c, 0);
    return c;
  }();
  return columns;
}

const FileColumns& GroupColumns() {
  static const FileColumns columns = {{"ID", K::Number}, {"NAME", K::Text, 10}, {"DESCR", K::Text, 50}};
  return columns;
}

const FileColumns& GroupMemberColumns() {
  static const FileColumns columns = {{"USR_ID", K::Number}, {"GRP_ID", K::Number}};
  return columns;
}

const FileColumns& RightColumns(bool users, int ritClass) {
  static const auto make = [](const char* holder, bool object) {
    FileColumns c = {{"RIT_OPTION", K::Number, 0, 16}};
    if (object) c.push_back({"RIT_OBJECT", K::Number});
    c.push_back({holder, K::Number});
    return c;
  };
  static const FileColumns kinds[2][2] = {{make("GRP_ID", true), make("GRP_ID", false)},
                                          {make("USR_ID", true), make("USR_ID", false)}};
  return kinds[users ? 1 : 0][ritClass == 1 ? 1 : 0];
}

void ExportUsers(dao::CdbDatabase& db, const std::string& databaseFolder,
                 const std::string& folder) {
  const std::string dbIni = pw::JoinPath(databaseFolder, "database.ini");
  const auto userFolder = [&](std::int32_t id) {
    return pw::JoinPath(pw::JoinPath(databaseFolder, "USER"), std::to_string(id));
  };
  LazyTsvFile users(pw::JoinPath(folder, "usr.tsv"));
  const std::string admin = UserTransferFolder(folder, 0);
  const std::string copy = pw::JoinPath(admin, "settings.ini");
  const std::string adminIni = pw::JoinPath(userFolder(0), "settings.ini");
  CopyIfThere(adminIni, copy);
  const SupervisorPassword supervisor =
      SupervisorForArchive(Ini("supervisor", "pwd", dbIni), Ini("supervisor", "s", dbIni));
  Put("Criteria", "Filter", supervisor.s, copy);
  Put("database", "id", Ini("database", "id", dbIni), copy);
  Put("database", "upd", Ini("database", "upd", dbIni, 15), copy);
  if (!Ini("upload", "server", dbIni).empty()) {
    Put("Witryna", "server", Ini("upload", "server", dbIni), copy);
    Put("Witryna", "dir", Ini("upload", "dir", dbIni), copy);
    // The portal's key must not travel readable.
    Put("Witryna", "key", SealForArchive(Ini("upload", "key", dbIni)).value_or(std::string()),
        copy);
    Put("Witryna", "chunked", Ini("upload", "chunked", dbIni, 15), copy);
    Put("Witryna", "secure", Ini("upload", "secure", dbIni, 15), copy);
  }
  WriteTree(pw::JoinPath(admin, "profile.tsv"), copy);
  std::error_code ec;
  fs::remove(copy, ec);
  const UserLine administrator{0, kAdminName, Ini("Settings", "UserName", adminIni), supervisor.pwd, 0};
  TsvLine first(&AdministratorColumns().columns());
  AdministratorColumns().Write(administrator, first);
  users.Write(first);
  CopySets(userFolder(0), admin);

  dao::CdbRecordset rs = db.OpenRecordset("Usr", dao::dbOpenTable);
  rs.SetIndex("PrimaryKey");
  int sarnet = -1;
  for (short i = 0; i < rs.Fields.GetCount(); ++i)
    if (rs.Fields[i].GetName() == "SARNET") sarnet = i;
  for (; !rs.GetEOF(); rs.MoveNext()) {
    const std::int32_t id = LongFromVariant(rs.FieldValue("ID"));
    const UserLine user{id, FieldText(rs, "NAME"), FieldText(rs, "DESCR"),
                        PasswordForArchive(FieldText(rs, "PASSWORD")),
                        sarnet >= 0 ? LongFromVariant(rs.FieldValue(sarnet)) : 0};
    TsvLine line(&UserColumns().columns());
    UserColumns().Write(user, line);
    users.Write(line);
    const std::string to = UserTransferFolder(folder, id);
    WriteTree(pw::JoinPath(to, "profile.tsv"), pw::JoinPath(userFolder(id), "settings.ini"));
    CopySets(userFolder(id), to);
  }
  rs.Close();
  users.Close();
}

void ExportGroups(dao::CdbDatabase& db, const std::string& folder) {
  ExportTable(db, folder, {"grp.tsv", "Grp", "PrimaryKey", GroupColumns(), {}, {}, {}});
}

void ExportGroupMembers(dao::CdbDatabase& db, const std::string& folder) {
  ExportTable(db, folder, {"usr_grp.tsv", "UsrXGrp", "PrimaryKey", GroupMemberColumns(), {}, {}, {}});
}

void ExportRights(dao::CdbDatabase& db, const std::string& folder, const std::string& prefix,
                  const std::string& table, const std::string& idColumn,
                  const std::vector<std::int32_t>& firmIds,
                  const std::vector<std::int32_t>& ownerIds) {
  dao::CdbRecordset rs = db.OpenRecordset(table, dao::dbOpenTable);
  rs.SetIndex("PrimaryKey");
  int fileClass = -1;
  std::unique_ptr<LazyTsvFile> file;
  for (; !rs.GetEOF(); rs.MoveNext()) {
    const int ritClass = ShortFromVariant(rs.FieldValue("RIT_CLASS"));
    const char* word = ClassWord(ritClass);
    if (!word) continue;
    if (ritClass != fileClass) {
      if (file) file->Close();
      // Made even when every row of the class is then left out.
      file = std::make_unique<LazyTsvFile>(pw::JoinPath(folder, prefix + "_" + word + ".tsv"));
      file->Create();
      fileClass = ritClass;
    }
    const std::int32_t option = ShortFromVariant(rs.FieldValue("RIT_OPTION"));
    const std::int32_t object = LongFromVariant(rs.FieldValue("RIT_OBJECT"));
    const std::int32_t holder = LongFromVariant(rs.FieldValue(idColumn));
    TsvLine line(&RightColumns(idColumn == "USR_ID", ritClass));
    if (ritClass == 1) {
      file->Write(line.Number(option).Number(holder));
      continue;
    }
    const auto& ids = ritClass == 2 ? firmIds : ownerIds;
    if (std::binary_search(ids.begin(), ids.end(), object)) file->Write(line.Number(option).Number(object).Number(holder));
  }
  if (file) file->Close();
  rs.Close();
}

}  // namespace kdx
