#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <map>

#include "base/dates/clock.h"
#include "base/msgbox/msgbox_answers.h"
#include "base/settings/machineini.h"
#include "base/settings/settingsreport.h"
#include "database/folder/databaseini.h"
#include "database/folder/upgradechain.h"
#include "database/folder/upgradedriver.h"
#include "database/schema/schemabuild.h"
#include "platform/testing/tempdir.h"
#include "platform/win/profile.h"
#include "platform/win/shell.h"

namespace {

using kalder::testing::ReadFile;
using kalder::testing::ScopedEnv;
using kalder::testing::ScopedSandbox;
using kalder::testing::TempDir;
using kalder::testing::WriteFile;

// Records the programs started through the shell instead of starting them.
class ShellRecorder {
 public:
  ShellRecorder() {
    previous_ = platform::win::SetShellHandler([this](const std::string&, const std::string& file,
                                                      const std::string& params, const std::string&) {
      calls.push_back(std::filesystem::path(file).filename().string() + " " + params);
      return platform::win::kShellOk;
    });
  }
  ~ShellRecorder() { platform::win::SetShellHandler(previous_); }
  std::vector<std::string> calls;

 private:
  platform::win::ShellHandler previous_;
};

// A database folder of a given generation with an empty main database; the
// wizard runner and the update check are recorded.
class UpgradeDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRunner_ = SetSetupWizardRunner([this](DbSetupState& state) {
      wizardStates.push_back(state);
      return wizardAnswer ? wizardAnswer(state) : false;
    });
    previousUpdate_ = SetUpdateCheckHandler([this] { ++updateChecks; });
  }
  void TearDown() override {
    SetSetupWizardRunner(previousRunner_);
    SetUpdateCheckHandler(previousUpdate_);
  }

  std::string MakeFolder(int generation) {
    const std::string folder = dir.file("db");
    std::filesystem::create_directories(folder);
    if (generation >= 0) WriteDbGeneration(folder, generation);
    schema::CreateDatabaseFile(folder + "/MAIN.MDB", schema::MainSchema());
    return folder;
  }
  static void WriteArchiveDate(const std::string& folder, int daysAgo, const char* key = "full") {
    PackedDate d = GetToday().ToPacked();
    PackedDateAddDays(d, -daysAgo);
    const std::string value = std::string(key) == "kdx"
                                  ? GetToday().ToIsoString()
                                  : std::to_string(PackedYear(d)) + "," + std::to_string(PackedMonth(d)) + "," +
                                        std::to_string(PackedDay(d));
    platform::win::WritePrivateProfileString("backup", key, value.c_str(), GetDatabaseIniPath(folder));
  }

  ScopedSandbox sandbox;
  ScopedEnv programDir{"KALDER_PROGRAM_DIR", std::string(KALDER_BINARY_DIR) + "/bin"};
  TempDir dir;
  ShellRecorder shell;
  std::vector<DbSetupState> wizardStates;
  std::function<bool(DbSetupState&)> wizardAnswer;
  int updateChecks = 0;

 private:
  SetupWizardRunner previousRunner_;
  UpdateCheckHandler previousUpdate_;
};

// Fake steps for every generation from 40 up; each records the generation
// database.ini holds when it starts.
std::map<int, UpgradeStep> FakeSteps(const std::string& folder, std::vector<int>& seen, int failAt = 0) {
  std::map<int, UpgradeStep> steps;
  for (int g = 11; g < kCurrentGeneration; ++g) {
    steps[g] = [&seen, folder, g, failAt](const std::string& f) {
      EXPECT_EQ(f, folder);
      seen.push_back(ReadDbGeneration(f));
      EXPECT_TRUE(IsDbModifying(f));
      return g != failAt;
    };
  }
  return steps;
}

TEST_F(UpgradeDriverTest, NoFolderOpensTheWizardAndCancelEndsTheProgram) {
  std::string folder;
  EXPECT_FALSE(UpgradeDatabase(folder, false));
  ASSERT_EQ(wizardStates.size(), 1u);
  EXPECT_EQ(wizardStates[0].mode, DbSetupState::kNewEmpty);
  EXPECT_EQ(wizardStates[0].newFolder, sandbox.dataDir() + "/Kalder/Dane");
  EXPECT_EQ(GetMachineIniString("main", "database", "none"), "none");
}

TEST_F(UpgradeDriverTest, WizardStartsInConnectModeForAKnownFolderOrWhenAsked) {
  const std::string good = MakeFolder(kCurrentGeneration);
  struct Case {
    std::string folder;
    bool ask;
  } cases[] = {{dir.file("nothing-here"), false}, {good, true}};
  for (auto& c : cases) {
    wizardStates.clear();
    std::string folder = c.folder;
    EXPECT_FALSE(UpgradeDatabase(folder, c.ask));
    ASSERT_EQ(wizardStates.size(), 1u);
    EXPECT_EQ(wizardStates[0].mode, DbSetupState::kConnect);
    EXPECT_EQ(wizardStates[0].existingFolder, c.folder);
  }
}

// The machine's folder whose database.ini is no regular file (a pipe, a
// device, a folder, a link of this account's own to a pipe): the start says
// which and why, and does not offer the wizard as for a folder without one.
// Asked to choose a database, the user may still go to another.
TEST_F(UpgradeDriverTest, ADatabaseIniThatIsNoFileIsNamedAtTheStart) {
  const std::string folder = MakeFolder(-1);
  const std::string ini = GetDatabaseIniPath(folder);
  const std::string pipe = dir.file("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string untouched = "; program go nie używa i niczego w nim nie zmienia.";
  struct Case {
    const char* what;
    std::function<bool()> make;
    std::string told;
  };
  const Case cases[] = {
      {"a pipe", [&] { return ::mkfifo(ini.c_str(), 0600) == 0; },
       "Plik " + ini + " nie jest zwykłym plikiem" + untouched},
      {"a device", [&] { return ::mknod(ini.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0; },
       "Plik " + ini + " nie jest zwykłym plikiem" + untouched},
      {"a folder", [&] { return ::mkdir(ini.c_str(), 0700) == 0; },
       "Plik " + ini + " jest katalogiem, a nie zwykłym plikiem" + untouched},
      {"a link to a pipe", [&] { return ::symlink(pipe.c_str(), ini.c_str()) == 0; },
       "Plik " + ini + " jest dowiązaniem symbolicznym (do " + pipe +
           "), a nie zwykłym plikiem tego katalogu" + untouched},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(ini);
    if (!c.make()) {
      EXPECT_EQ(std::string(c.what), "a device") << c.what;  // only mknod needs a right
      continue;
    }
    wizardStates.clear();
    std::string chosen = folder;
    {
      ScopedMsgBoxAnswers answers;
      EXPECT_FALSE(UpgradeDatabase(chosen, false)) << c.what;
      EXPECT_TRUE(wizardStates.empty()) << c.what;
      EXPECT_EQ(answers.lastText(),
                "Nie można otworzyć bazy danych w katalogu " + folder + ".\n" + c.told)
          << c.what;
    }
    ScopedMsgBoxAnswers answers;
    EXPECT_FALSE(UpgradeDatabase(chosen, true)) << c.what;
    EXPECT_EQ(wizardStates.size(), 1u) << c.what;
    EXPECT_TRUE(answers.asked().empty()) << c.what;
  }
}

TEST_F(UpgradeDriverTest, WizardChoiceIsStoredAsTheMachinesFolder) {
  const std::string chosen = MakeFolder(kCurrentGeneration);
  wizardAnswer = [&](DbSetupState& s) {
    s.existingFolder = chosen;
    return true;
  };
  std::string folder;
  ScopedMsgBoxAnswers answers;
  ASSERT_TRUE(UpgradeDatabase(folder, true));
  EXPECT_EQ(folder, chosen);
  EXPECT_EQ(GetMachineIniString("main", "database", ""), chosen);
  EXPECT_TRUE(answers.asked().empty()) << answers.lastText();
}

TEST_F(UpgradeDriverTest, RefusesGenerationsItCannotServe) {
  struct Case {
    int generation;  // -1: no key at all
    const char* text;
    int answer;
    int updateChecks;
  } cases[] = {
      {-1, "Wersja bazy danych jest za stara", IDOK, 0},
      {10, "Wersja bazy danych jest za stara", IDOK, 0},
      {kCurrentGeneration + 1,
       "Ta wersja programu jest przeznaczona do obsługi starszych baz danych", IDNO, 0},
      {kCurrentGeneration + 3,
       "Ta wersja programu jest przeznaczona do obsługi starszych baz danych", IDYES, 1},
      {28, "Baza danych służyła do testów", IDOK, 0},
      {39, "Baza danych służyła do testów", IDOK, 0},
  };
  for (const auto& c : cases) {
    TempDir local;
    const std::string folder = local.file("db");
    std::filesystem::create_directories(folder);
    WriteFile(GetDatabaseIniPath(folder), c.generation < 0 ? "[database]\n" : "[database]\ngen=" + std::to_string(c.generation) + "\n");
    const std::string before = ReadFile(GetDatabaseIniPath(folder));
    updateChecks = 0;
    ScopedMsgBoxAnswers answers({c.answer});
    std::string f = folder;
    EXPECT_FALSE(UpgradeDatabase(f, false)) << c.generation;
    ASSERT_EQ(answers.asked().size(), 1u) << c.generation;
    EXPECT_EQ(answers.asked()[0].text.rfind(c.text, 0), 0u) << answers.asked()[0].text;
    EXPECT_EQ(updateChecks, c.updateChecks) << c.generation;
    EXPECT_EQ(ReadFile(GetDatabaseIniPath(folder)), before);
    EXPECT_TRUE(shell.calls.empty());
  }
}

TEST_F(UpgradeDriverTest, GenerationWithoutItsStepsIsRefusedUnchanged) {
  const std::string folder = MakeFolder(62);
  WriteArchiveDate(folder, 0);
  const std::string before = ReadFile(GetDatabaseIniPath(folder));
  ScopedUpgradeSteps none({});
  ScopedMsgBoxAnswers answers;
  std::string f = folder;
  EXPECT_FALSE(UpgradeDatabase(f, false));
  ASSERT_EQ(answers.asked().size(), 1u);
  EXPECT_NE(answers.lastText().find("nie potrafi jeszcze zmodyfikować bazy danych w wersji 62"), std::string::npos);
  EXPECT_EQ(ReadFile(GetDatabaseIniPath(folder)), before);
  EXPECT_TRUE(shell.calls.empty());
}

// Every generation a folder of an earlier release may be at has its entry,
// whose last write leads on towards the current one.
TEST(UpgradeChain, EveryGenerationBeforeTheCurrentHasItsEntry) {
  for (int g = kOldestGeneration; g < kCurrentGeneration; ++g) {
    const ChainEntry* e = FindChainEntry(g);
    ASSERT_NE(e, nullptr) << g;
    if (e->testDatabase) continue;
    ASSERT_FALSE(e->writes.empty()) << g;
    EXPECT_GT(e->writes.back(), g);
    EXPECT_LE(e->writes.back(), kCurrentGeneration) << g;
  }
  EXPECT_EQ(FindChainEntry(kCurrentGeneration), nullptr);
}

// A folder at a generation the chain has no entry for (a chain whose step
// writes the current generation past the two before it) is refused as one
// whose steps are missing, before anything is asked or written; the
// generation before the gap still goes up.
TEST_F(UpgradeDriverTest, GenerationWithoutAChainEntryIsRefusedUnchanged) {
  const int from = kCurrentGeneration - 3;
  std::vector<ChainEntry> chain;
  for (int g = kOldestGeneration; g <= from; ++g) chain.push_back(*FindChainEntry(g));
  chain.back().writes = {kCurrentGeneration};
  ScopedUpgradeChain gap(chain);
  for (const int generation : {kCurrentGeneration - 2, kCurrentGeneration - 1}) {
    TempDir local;
    const std::string folder = local.file("db");
    std::filesystem::create_directories(folder);
    WriteDbGeneration(folder, generation);
    WriteArchiveDate(folder, 0);
    const std::string before = ReadFile(GetDatabaseIniPath(folder));
    std::vector<int> seen;
    ScopedUpgradeSteps steps(FakeSteps(folder, seen));
    ScopedMsgBoxAnswers answers;
    std::string f = folder;
    EXPECT_FALSE(UpgradeDatabase(f, false)) << generation;
    ASSERT_EQ(answers.asked().size(), 1u) << generation;
    EXPECT_EQ(answers.lastText(),
              "Ta wersja programu nie potrafi jeszcze zmodyfikować bazy danych w wersji " +
                  std::to_string(generation) +
                  ".\nBaza danych nie została zmieniona. Proszę utworzyć lub podłączyć inną bazę.");
    EXPECT_TRUE(seen.empty()) << generation;
    EXPECT_EQ(ReadFile(GetDatabaseIniPath(folder)), before);
    EXPECT_TRUE(shell.calls.empty());
  }
  const std::string folder = MakeFolder(from);
  WriteArchiveDate(folder, 0);
  std::vector<int> seen;
  ScopedUpgradeSteps steps(FakeSteps(folder, seen));
  ScopedMsgBoxAnswers answers({IDYES, IDOK});
  std::string f = folder;
  ASSERT_TRUE(UpgradeDatabase(f, false));
  EXPECT_EQ(seen, (std::vector<int>{from}));
  EXPECT_EQ(ReadDbGeneration(folder), kCurrentGeneration);
}

// Without an archive of today the archiver is started and the program ends.
TEST_F(UpgradeDriverTest, OldOrMissingArchiveStartsTheArchiver) {
  struct Case {
    int daysAgo;  // -1: none
    const char* says;
  } cases[] = {{-1, "Nie zrobiono jej jeszcze ani razu"},
               {1, "Ostatnią zrobiono wczoraj, więc trzeba zrobić nową teraz."},
               {3, "Ostatnią zrobiono 3 dni temu, więc trzeba zrobić nową teraz."}};
  for (const auto& c : cases) {
    TempDir local;
    const std::string folder = local.file("db");
    std::filesystem::create_directories(folder);
    WriteDbGeneration(folder, 62);
    if (c.daysAgo >= 0) WriteArchiveDate(folder, c.daysAgo);
    std::vector<int> seen;
    ScopedUpgradeSteps steps(FakeSteps(folder, seen));
    ScopedMsgBoxAnswers answers;
    shell.calls.clear();
    std::string f = folder;
    EXPECT_FALSE(UpgradeDatabase(f, false));
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text.rfind("Baza danych wymaga zmiany struktury.", 0), 0u);
    EXPECT_NE(answers.asked()[0].text.find(c.says), std::string::npos) << answers.asked()[0].text;
    EXPECT_EQ(answers.asked()[0].type & MB_ICONMASK, MB_ICONINFORMATION);
    ASSERT_EQ(shell.calls.size(), 1u);
    EXPECT_EQ(shell.calls[0], "backup \"" + folder + "\" a");
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(ReadDbGeneration(folder), 62);
  }
}

// An archive date of database.ini that does not read is told once as a
// setting not read, and the question says the last archive's day is not
// known: neither a number of days nor that none was ever made. A readable
// date of today still counts.
TEST_F(UpgradeDriverTest, AnArchiveDateThatDoesNotReadIsToldAndNotTakenForNone) {
  const std::string today = GetToday().ToIsoString();
  const struct {
    const char* key;
    const char* value;
    const char* says;  // in the archive question
    const char* reason;
  } cases[] = {
      {"full", "2026,12,3 0", "Ostatnią zrobiono nie wiadomo kiedy, więc trzeba zrobić nową teraz.",
       "to nie jest data (rok,miesiąc,dzień)"},
      {"full", "2026,12,30x", "Ostatnią zrobiono nie wiadomo kiedy, więc trzeba zrobić nową teraz.",
       "to nie jest data (rok,miesiąc,dzień)"},
      {"kdx", "2026-12-29T25:99", "Ostatnią zrobiono nie wiadomo kiedy, więc trzeba zrobić nową teraz.",
       "to nie jest data (RRRR-MM-DD)"},
      {"kdx", "+2026-12-29", "Ostatnią zrobiono nie wiadomo kiedy, więc trzeba zrobić nową teraz.",
       "to nie jest data (RRRR-MM-DD)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    ForgetSettingsReports();
    TempDir local;
    const std::string folder = local.file("db");
    std::filesystem::create_directories(folder);
    WriteDbGeneration(folder, 62);
    platform::win::WritePrivateProfileString("backup", c.key, c.value, GetDatabaseIniPath(folder));
    std::vector<int> seen;
    ScopedUpgradeSteps steps(FakeSteps(folder, seen));
    ScopedMsgBoxAnswers answers;
    shell.calls.clear();
    std::string f = folder;
    EXPECT_FALSE(UpgradeDatabase(f, false));
    ASSERT_EQ(answers.asked().size(), 2u);
    EXPECT_EQ(answers.asked()[0].text,
              "Niektórych ustawień nie można odczytać, więc program używa zamiast nich wartości domyślnych:\n\n" +
                  GetDatabaseIniPath(folder) + ", sekcja [backup], klucz " + c.key + ": „" + c.value + "” – " +
                  c.reason);
    EXPECT_NE(answers.asked()[1].text.find(c.says), std::string::npos) << answers.asked()[1].text;
    EXPECT_EQ(answers.asked()[1].text.find("ani razu"), std::string::npos);
    ASSERT_EQ(shell.calls.size(), 1u);
    EXPECT_TRUE(seen.empty());
  }
  // An export of today beside an archive date that does not read: today's.
  ForgetSettingsReports();
  const std::string folder = MakeFolder(62);
  platform::win::WritePrivateProfileString("backup", "full", "2026,12,3 0", GetDatabaseIniPath(folder));
  platform::win::WritePrivateProfileString("backup", "kdx", today.c_str(), GetDatabaseIniPath(folder));
  std::vector<int> seen;
  ScopedUpgradeSteps steps(FakeSteps(folder, seen));
  ScopedMsgBoxAnswers answers({IDOK, IDNO});
  std::string f = folder;
  EXPECT_FALSE(UpgradeDatabase(f, false));
  ASSERT_EQ(answers.asked().size(), 2u);
  EXPECT_NE(answers.asked()[1].text.find("Czy zrobiłeś taką kopię?"), std::string::npos);
  ForgetSettingsReports();
}

// gen is one reading: a whole number ("+66" is 66, readable), else none.
TEST_F(UpgradeDriverTest, TheGenerationIsReadOneWay) {
  const struct {
    const char* text;
    int generation;
    bool readable;
  } cases[] = {{"66", 66, true}, {"+66", 66, true}, {" 66 ", 66, true}, {"66x", 0, false}, {"", 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string folder = MakeFolder(-1);
    platform::win::WritePrivateProfileString("database", "gen", c.text, GetDatabaseIniPath(folder));
    EXPECT_EQ(ReadDbGeneration(folder), c.generation);
    EXPECT_EQ(HasReadableGeneration(folder), c.readable);
  }
}

TEST_F(UpgradeDriverTest, TodaysArchiveAskedWithYesAndNo) {
  const std::string folder = MakeFolder(62);
  WriteArchiveDate(folder, 5);
  WriteArchiveDate(folder, 0, "kdx");  // an export of all data made today counts
  std::vector<int> seen;
  ScopedUpgradeSteps steps(FakeSteps(folder, seen));
  {
    ScopedMsgBoxAnswers answers({IDNO});
    std::string f = folder;
    EXPECT_FALSE(UpgradeDatabase(f, false));
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_NE(answers.asked()[0].text.find("Czy zrobiłeś taką kopię?"), std::string::npos);
    EXPECT_EQ(answers.asked()[0].type & (MB_TYPEMASK | MB_ICONMASK | MB_DEFMASK),
              MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON2);
    EXPECT_EQ(shell.calls.size(), 1u);
  }
  {
    ScopedMsgBoxAnswers answers({IDYES, IDCANCEL});
    std::string f = folder;
    EXPECT_FALSE(UpgradeDatabase(f, false));
    ASSERT_EQ(answers.asked().size(), 2u);
    EXPECT_EQ(answers.asked()[1].text,
              "Żeby modyfikacja bazy danych się powiodła, konieczne jest, by nie był uruchomiony (na "
              "żadnym stanowisku w sieci) żaden program, który korzysta z tej bazy. Pozamykaj "
              "wszystkie takie programy zanim naciśniesz <OK>.");
    EXPECT_TRUE(seen.empty());
  }
  {
    ScopedMsgBoxAnswers answers({IDYES, IDOK});
    std::string f = folder;
    EXPECT_TRUE(UpgradeDatabase(f, false));
    EXPECT_EQ(seen, (std::vector<int>{62, 63, 64, 65, 66, 67, 68, 69, 70, 71}));
    EXPECT_EQ(ReadDbGeneration(folder), kCurrentGeneration);
    EXPECT_FALSE(IsDbModifying(folder));
    EXPECT_EQ(ReadTemplateLevel(folder), kTemplateLevel);
    EXPECT_EQ(shell.calls.size(), 1u);
  }
}

// A folder connected to in the wizard whose upgrade waits (for the archive
// the archiver makes now, for the other programs to close, or to go on after
// a step that failed) becomes the machine's folder, so the next start comes
// back to it without the wizard; one the program refuses does not.
TEST_F(UpgradeDriverTest, AConnectedFolderWhoseUpgradeWaitsIsKept) {
  const struct {
    const char* name;
    int generation;
    int archiveDaysAgo;
    std::deque<int> answers;
    int failAt;  // the step that fails, 0 none
    bool kept;
  } cases[] = {
      {"Nie to the archive question", 62, 0, {IDNO}, 0, true},
      {"no archive of today", 62, 3, {IDOK}, 0, true},
      {"Anuluj to closing the other programs", 62, 0, {IDYES, IDCANCEL}, 0, true},
      {"a step that fails", 62, 0, {IDYES, IDOK, IDOK}, 63, true},
      {"a test database", 28, 0, {IDOK}, 0, false},
      {"a newer database", kCurrentGeneration + 1, 0, {IDNO}, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(SetMachineIniString("main", "database", ""));
    TempDir local;
    const std::string chosen = local.file("db");
    std::filesystem::create_directories(chosen);
    WriteDbGeneration(chosen, c.generation);
    WriteArchiveDate(chosen, c.archiveDaysAgo);
    std::vector<int> seen;
    ScopedUpgradeSteps steps(FakeSteps(chosen, seen, c.failAt));
    wizardStates.clear();
    wizardAnswer = [&](DbSetupState& st) {
      st.mode = DbSetupState::kConnect;
      st.existingFolder = chosen;
      return true;
    };
    {
      ScopedMsgBoxAnswers answers(c.answers);
      std::string folder;
      EXPECT_FALSE(UpgradeDatabase(folder, false));
    }
    EXPECT_EQ(wizardStates.size(), 1u);
    EXPECT_EQ(GetMachineIniString("main", "database", ""), c.kept ? chosen : "");
    if (!c.kept) continue;
    // The next start: the folder kept, the archive question again.
    ScopedMsgBoxAnswers again({IDNO});
    std::string folder = GetMachineIniString("main", "database", "");
    EXPECT_FALSE(UpgradeDatabase(folder, false));
    EXPECT_EQ(wizardStates.size(), 1u) << "no wizard at the next start";
    ASSERT_FALSE(again.asked().empty());
    EXPECT_EQ(again.asked()[0].text.rfind("Baza danych wymaga zmiany struktury.", 0), 0u);
  }
}

// gen is written after every step, generations without a step of their own
// are passed by writing the next number, and a step that writes two numbers
// writes both.
TEST_F(UpgradeDriverTest, ChainWritesTheGenerationAfterEveryStep) {
  const std::string folder = MakeFolder(47);
  WriteArchiveDate(folder, 0);
  std::vector<int> seen;
  ScopedUpgradeSteps steps(FakeSteps(folder, seen));
  ScopedMsgBoxAnswers answers({IDYES, IDOK});
  std::string f = folder;
  ASSERT_TRUE(UpgradeDatabase(f, false));
  EXPECT_EQ(seen, (std::vector<int>{47, 48, 50, 51, 52, 53, 54, 55, 57, 58, 59,
                                    60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71}));
  EXPECT_EQ(ReadDbGeneration(folder), kCurrentGeneration);
  EXPECT_EQ(platform::win::GetPrivateProfileString("database", "mod", "", GetDatabaseIniPath(folder)), "0");
}

TEST_F(UpgradeDriverTest, FailedStepKeepsTheLastGenerationAndTheModificationMark) {
  const std::string folder = MakeFolder(55);
  WriteArchiveDate(folder, 0);
  std::vector<int> seen;
  ScopedUpgradeSteps steps(FakeSteps(folder, seen, 58));
  ScopedMsgBoxAnswers answers({IDYES, IDOK});
  std::string f = folder;
  EXPECT_FALSE(UpgradeDatabase(f, false));
  EXPECT_EQ(seen, (std::vector<int>{55, 57, 58}));
  EXPECT_EQ(ReadDbGeneration(folder), 58);
  EXPECT_EQ(platform::win::GetPrivateProfileString("database", "mod", "", GetDatabaseIniPath(folder)), "1");
  EXPECT_EQ(ReadTemplateLevel(folder), 0);
}

// The main database's mark follows every generation written, so a database.ini
// emptied after a failed step is rebuilt at the last step completed and the chain
// goes on from there.
TEST_F(UpgradeDriverTest, LostDatabaseIniIsRebuiltAtTheLastStepCompleted) {
  const std::string folder = MakeFolder(55);
  WriteArchiveDate(folder, 0);
  std::vector<int> seen;
  {
    ScopedUpgradeSteps steps(FakeSteps(folder, seen, 58));
    ScopedMsgBoxAnswers answers({IDYES, IDOK});
    std::string f = folder;
    EXPECT_FALSE(UpgradeDatabase(f, false));
  }
  WriteFile(GetDatabaseIniPath(folder), "");  // emptied, as a write cut off may leave it
  seen.clear();
  ScopedUpgradeSteps steps(FakeSteps(folder, seen));
  {
    // Rebuilt without the archive dates: the archiver is asked for first.
    ScopedMsgBoxAnswers answers({IDYES});
    std::string f = folder;
    EXPECT_FALSE(UpgradeDatabase(f, false));
    ASSERT_GE(answers.asked().size(), 1u);
    EXPECT_NE(answers.asked()[0].text.find("ma wersję 58."), std::string::npos) << answers.asked()[0].text;
    EXPECT_EQ(ReadDbGeneration(folder), 58);
  }
  WriteArchiveDate(folder, 0);
  ScopedMsgBoxAnswers answers({IDYES, IDOK});
  std::string f = folder;
  ASSERT_TRUE(UpgradeDatabase(f, false));
  EXPECT_EQ(seen, (std::vector<int>{58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71}));
}

TEST_F(UpgradeDriverTest, StepThatNeedsTheRecordManagerStopsWithoutIt) {
  const std::string folder = MakeFolder(37);
  WriteArchiveDate(folder, 0);
  std::vector<int> seen;
  ScopedUpgradeSteps steps(FakeSteps(folder, seen), [] { return false; });
  ScopedMsgBoxAnswers answers({IDYES, IDOK});
  std::string f = folder;
  EXPECT_FALSE(UpgradeDatabase(f, false));
  EXPECT_EQ(seen, (std::vector<int>{37}));
  EXPECT_EQ(ReadDbGeneration(folder), 38);
  EXPECT_TRUE(IsDbModifying(folder));
}

}  // namespace

namespace {

// Work a step leaves runs once the generations after it are written, never
// after a step that failed; cut off before it ran, the next start runs it
// first, and work that fails stays due.
TEST_F(UpgradeDriverTest, WorkLeftByAStepRunsAfterItsGenerationIsWritten) {
  const struct {
    const char* what;
    int failAt;      // the step that fails (0: none)
    int dueAt;       // a start finding the work due for 55 at this generation (0: a plain run)
    bool workFails;  // the work returns false
    std::vector<int> runs;  // the generations the work saw
    int dueAfter;    // the mark afterwards
  } cases[] = {
      {"a good run", 0, 0, false, {57}, 0},
      {"a failed step", 55, 0, false, {}, 0},
      {"work that fails", 0, 0, true, {57}, 55},
      {"cut off after the write", 0, 58, false, {58}, 0},
      {"cut off before the write", 0, 55, false, {57}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = MakeFolder(c.dueAt ? c.dueAt : 54);
    if (c.dueAt) {
      ASSERT_TRUE(WriteWorkDue(folder, 55));
    }
    WriteArchiveDate(folder, 0);
    std::vector<int> seen, runs;
    ScopedUpgradeSteps scoped(FakeSteps(folder, seen, c.failAt));
    RegisterWorkAfterStep(55, [&](const std::string& f) {
      EXPECT_EQ(f, folder);
      runs.push_back(ReadDbGeneration(f));
      return !c.workFails;
    });
    ScopedMsgBoxAnswers answers({IDYES, IDOK});
    std::string f = folder;
    EXPECT_EQ(UpgradeDatabase(f, false), c.failAt == 0);
    EXPECT_EQ(runs, c.runs);
    EXPECT_EQ(ReadWorkDue(folder), c.dueAfter);
    std::filesystem::remove_all(folder);
  }
  EXPECT_FALSE(GetWorkAfterStep(55));  // the scope's registration is gone
}

}  // namespace
