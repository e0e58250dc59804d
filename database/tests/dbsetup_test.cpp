#include <gtest/gtest.h>

#include <filesystem>

#include "base/dates/clock.h"
#include "base/msgbox/msgbox_answers.h"
#include "base/scrambler/scrambler.h"
#include "database/folder/databaseini.h"
#include "database/folder/dbtag.h"
#include "database/folder/supervisor.h"
#include "database/folder/upgradedriver.h"
#include "database/schema/schemabuild.h"
#include "database/setup/dbsetup.h"
#include "database/testing/damagedscan.h"
#include "platform/dao/engine.h"
#include "platform/testing/tempdir.h"
#include "platform/win/profile.h"

namespace {

namespace dao = platform::dao;
namespace fs = std::filesystem;
using kalder::testing::ScopedEnv;
using kalder::testing::ScopedSandbox;
using kalder::testing::TempDir;
using kalder::testing::WriteFile;

class DbSetupTest : public ::testing::Test {
 protected:
  ScopedSandbox sandbox;
  ScopedEnv programDir{"KALDER_PROGRAM_DIR", std::string(KALDER_BINARY_DIR) + "/bin"};
  TempDir dir;
};

std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

// A new empty database made through the wizard's finish and the driver: the
// main database and new firm and owner databases copied from the templates
// hold every declared table and index.
TEST_F(DbSetupTest, NewEmptyDatabaseHoldsTheDeclaredSchema) {
  const std::string folder = dir.file("Nowa baza");
  auto previous = SetSetupWizardRunner([&](DbSetupState& state) {
    EXPECT_EQ(state.mode, DbSetupState::kNewEmpty);
    state.newFolder = folder + "//  ";
    return FinishDbSetup(state);
  });
  ScopedMsgBoxAnswers answers({IDYES});  // create the missing folder
  std::string chosen;
  const bool ok = UpgradeDatabase(chosen, false);
  SetSetupWizardRunner(previous);
  ASSERT_TRUE(ok) << answers.lastText();
  EXPECT_EQ(chosen, folder);
  ASSERT_EQ(answers.asked().size(), 1u);
  EXPECT_EQ(answers.asked()[0].text, "Podany katalog nie istnieje. Czy go utworzyć?");

  for (const char* sub : {"BUSINESS", "PERSON", "TEMPLATE", "USER/0"}) EXPECT_TRUE(fs::is_directory(folder + "/" + sub)) << sub;
  const std::string ini = GetDatabaseIniPath(folder);
  EXPECT_EQ(ReadDbGeneration(folder), kCurrentGeneration);
  EXPECT_EQ(ReadTemplateLevel(folder), kTemplateLevel);
  EXPECT_EQ(platform::win::GetPrivateProfileString("database", "id", "", ini).size(), 36u);
  EXPECT_EQ(platform::win::GetPrivateProfileString("backup", "full", "", ini), "")
      << "a new database was never archived";
  SupervisorValues installed;
  ASSERT_TRUE(ReadInitialSupervisorValues(installed));
  EXPECT_EQ(platform::win::GetPrivateProfileString("supervisor", "pwd", "", ini), installed.pwd);
  EXPECT_EQ(platform::win::GetPrivateProfileString("supervisor", "s", "", ini), installed.s);
  EXPECT_TRUE(fs::exists(folder + "/ee.pal"));
  EXPECT_TRUE(fs::exists(folder + "/iratest"));

  fs::copy_file(folder + "/FRM.MDB", folder + "/FRM0001.MDB");
  fs::copy_file(folder + "/WSL.MDB", folder + "/WSL0001.MDB");
  dao::CdbDBEngine engine;
  struct Case {
    const char* file;
    schema::DbKind kind;
  } cases[] = {{"MAIN.MDB", schema::DbKind::Main},
               {"FRM0001.MDB", schema::DbKind::Firm},
               {"WSL0001.MDB", schema::DbKind::Owner}};
  for (const auto& c : cases) {
    dao::CdbDatabase db = engine.OpenDatabase(folder + "/" + c.file);
    EXPECT_EQ(Join(schema::CompareWithSchema(db, schema::SchemaOf(c.kind))), "") << c.file;
  }
  // The currency table was seeded by the refresh.
  dao::CdbDatabase main = engine.OpenDatabase(folder + "/MAIN.MDB");
  EXPECT_GT(main.TableDefs["waluty"].GetRecordCount(), 10);
  // So were the mileage rates: 1,15 zł a km by a car over 900 cm³ from
  // 17.1.2023 (Dz.U. 2023 poz. 5, § 2).
  {
    dao::CdbRecordset b2 = main.OpenRecordset("SELECT STAWKA_2 FROM B2 WHERE DATA = ?", dao::dbOpenSnapshot,
                                              dao::dbReadOnly,
                                              {dao::Variant::Date(dao::OleDateFromParts(2023, 1, 17))});
    ASSERT_FALSE(b2.GetEOF());
    EXPECT_EQ(b2.FieldValue(0), dao::Variant::Currency(11500));
  }
  main.Close();
  // Every value the program shipped, made and seeded reads whole: the main
  // database beside the program, the templates and the databases of them.
  EXPECT_EQ(Join(DamagedValuesUnder(std::string(KALDER_BINARY_DIR) + "/bin")), "");
  EXPECT_EQ(Join(DamagedValuesUnder(folder)), "");
}

TEST_F(DbSetupTest, FinishRefusesUnfitFolders) {
  const std::string file = dir.file("file");
  WriteFile(file, "x");
  fs::create_directories(dir.file("nonempty/sub"));
  fs::create_directories(dir.file("nomain"));
  fs::create_directories(dir.file("withmain"));
  WriteFile(dir.file("withmain/Main.mdb"), "");
  struct Case {
    int mode;
    std::string folder;
    int answer;
    const char* text;  // empty: finishes
  } cases[] = {
      {DbSetupState::kConnect, " /\\", IDOK, "Trzeba podać katalog"},
      {DbSetupState::kConnect, dir.file("missing"), IDOK, "Podany katalog nie istnieje"},
      {DbSetupState::kConnect, dir.file("nomain"), IDOK, "W podanym katalogu nie ma bazy danych Kalderów"},
      {DbSetupState::kConnect, dir.file("withmain") + "\\", IDOK, ""},
      {DbSetupState::kNewEmpty, dir.file("nonempty"), IDOK, "Podany katalog jest niepusty.\nProszę podać inny - pusty."},
      {DbSetupState::kNewEmpty, dir.file("missing"), IDNO, "Podany katalog nie istnieje. Czy go utworzyć?"},
  };
  for (const auto& c : cases) {
    DbSetupState state;
    state.mode = c.mode;
    state.Folder() = c.folder;
    ScopedMsgBoxAnswers answers({c.answer});
    EXPECT_EQ(FinishDbSetup(state), std::string(c.text).empty()) << c.folder;
    EXPECT_EQ(answers.lastText(), c.text) << c.folder;
  }
  EXPECT_FALSE(fs::exists(dir.file("missing")));
}

TEST_F(DbSetupTest, ArchiveModesAreOfferedOnlyWithTheDataExchange) {
  EXPECT_TRUE(IsSetupModeOffered(DbSetupState::kConnect));
  EXPECT_TRUE(IsSetupModeOffered(DbSetupState::kNewEmpty));
  EXPECT_FALSE(IsSetupModeOffered(DbSetupState::kNewSample));
  EXPECT_FALSE(IsSetupModeOffered(DbSetupState::kNewFromArchive));
  ArchiveService service;
  service.readLabel = [](const std::string&, ArchiveLabel&) { return true; };
  service.importArchive = [](const std::string&, const std::string&, const ArchiveLabel&) { return true; };
  const ArchiveService previous = SetArchiveService(service);
  EXPECT_TRUE(IsSetupModeOffered(DbSetupState::kNewFromArchive));
  SetArchiveService(previous);
}

TEST_F(DbSetupTest, ArchiveLabelIsCheckedForKindAndVersion) {
  const std::string archive = dir.file("a.kdx");
  WriteFile(archive, "x");
  ArchiveLabel label;
  ArchiveService service;
  service.readLabel = [&](const std::string&, ArchiveLabel& out) {
    out = label;
    return true;
  };
  service.importArchive = [](const std::string&, const std::string&, const ArchiveLabel&) { return true; };
  const ArchiveService previous = SetArchiveService(service);
  struct Case {
    int kind;
    short version;
    bool accepted;
    const char* text;
  } cases[] = {
      {0, 33, true, ""},
      {1, 20, false, "Trzeba wskazać plik zawierający całą bazę danych. Wskazany plik zawiera tylko bazę danych firmy"},
      {2, 20, false,
       "Trzeba wskazać plik zawierający całą bazę danych. Wskazany plik zawiera tylko bazę danych właściciela"},
      {0, 34, false, "Do zaimportowania wskazanego pliku potrzebna jest nowsza wersja programu"},
  };
  for (const auto& c : cases) {
    label.kind = c.kind;
    label.version = c.version;
    label.texts[1] = "Jan";
    DbSetupState state;
    state.archivePath = archive;
    ScopedMsgBoxAnswers answers;
    EXPECT_EQ(AcceptSetupArchive(state), c.accepted);
    EXPECT_EQ(answers.lastText(), c.text);
    EXPECT_EQ(state.labelTexts[1], "Jan");
  }
  DbSetupState missing;
  missing.archivePath = dir.file("none.kdx");
  ScopedMsgBoxAnswers silent;
  EXPECT_FALSE(AcceptSetupArchive(missing));
  EXPECT_TRUE(silent.asked().empty());
  SetArchiveService(previous);
}

TEST(DbSetupText, FolderTextsAreTrimmedAndIniPathsCut) {
  EXPECT_EQ(TrimFolderText("/dane/baza/ \\\\ "), "/dane/baza");
  EXPECT_EQ(TrimFolderText("///"), "");
  EXPECT_EQ(FolderOfIniFile("/dane/baza/database.ini"), "/dane/baza");
}

// The installation's password is kept only as a salted one-way form that the
// login can verify, and its check value leaves logins off.
TEST(Supervisor, InstalledValuesHashThePasswordAndSwitchLoginsOff) {
  ScopedSandbox sandbox;
  ScopedEnv programDir("KALDER_PROGRAM_DIR", std::string(KALDER_BINARY_DIR) + "/bin");
  SupervisorValues v;
  ASSERT_TRUE(ReadInitialSupervisorValues(v));
  EXPECT_EQ(v.name.size(), 11u);
  EXPECT_EQ(v.pwd.rfind("K1$", 0), 0u);
  EXPECT_LT(v.pwd.size(), 100u);
  EXPECT_LT(v.s.size(), 100u);
  EXPECT_EQ(v.s, SupervisorCheckValue(v.pwd));

  const std::string stored = HashSupervisorPassword("Hasło 1");
  EXPECT_EQ(stored.size(), 48u);
  EXPECT_NE(stored, HashSupervisorPassword("Hasło 1"));  // salted
  EXPECT_TRUE(VerifySupervisorPassword(stored, "Hasło 1"));
  EXPECT_FALSE(VerifySupervisorPassword(stored, "Hasło 2"));
  EXPECT_FALSE(VerifySupervisorPassword("K1$broken", "Hasło 1"));
  EXPECT_FALSE(VerifySupervisorPassword("", ""));

  // An installation may put its own values into the configuration folder.
  WriteFile(sandbox.configDir() + "/supervisor.ini", "[supervisor]\nname=N\npwd=" + stored + "\ns=S\n");
  ASSERT_TRUE(ReadInitialSupervisorValues(v));
  EXPECT_EQ(v.pwd, stored);
}

// An older scrambled password leaves the database (the transfer archive)
// only under the salted hash; the holder's password still opens it, and the
// login stores the plain K1 form afterwards.
TEST(Supervisor, AScrambledPasswordHashedForTheArchiveStillVerifies) {
  const std::string scrambled = ScrambleString(7, "Tajne");
  const std::string hashed = HashScrambledPassword(scrambled);
  EXPECT_EQ(hashed.rfind("K1S$", 0), 0u);
  EXPECT_EQ(hashed.find(scrambled), std::string::npos);
  EXPECT_LT(SupervisorCheckValue(hashed).size(), 100u);
  EXPECT_TRUE(VerifyStoredPassword(hashed, "Tajne", 7));
  EXPECT_FALSE(VerifyStoredPassword(hashed, "Tajne", 8));
  EXPECT_FALSE(VerifyStoredPassword(hashed, "Jawne", 7));
  EXPECT_FALSE(IsHashedPassword(hashed));
}

}  // namespace
