// A database folder holds against starts killed midway, damaged files and a
// damaged database.ini.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <thread>

#include "base/msgbox/msgbox_answers.h"
#include "base/settings/machineini.h"
#include "database/folder/databaseini.h"
#include "database/folder/dbtag.h"
#include "database/folder/upgradedriver.h"
#include "database/pool/compactdb.h"
#include "database/pool/dbpool.h"
#include "database/pool/mainopen.h"
#include "database/schema/schemabuild.h"
#include "database/setup/dbsetup.h"
#include "database/templates/databasetemplates.h"
#include "platform/dao/dao.h"
#include "platform/testing/childprocess.h"
#include "platform/testing/tempdir.h"
#include "platform/testing/tempnames.h"
#include "platform/win/folders.h"

namespace {

namespace dao = platform::dao;
namespace fs = std::filesystem;
using kalder::testing::ChildProcess;
using kalder::testing::ReadFile;
using kalder::testing::ScopedEnv;
using kalder::testing::ScopedSandbox;
using kalder::testing::SignalParent;
using kalder::testing::WriteFile;

// Every file below a folder with its content.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) files[fs::relative(e.path(), folder).string()] = ReadFile(e.path());
  return files;
}

// Whether a file holds the declared schema (tables, fields, indexes, mark).
bool MatchesSchema(const std::string& path, const schema::DatabaseDecl& decl) {
  try {
    dao::CdbDBEngine engine;
    dao::CdbDatabase db = engine.OpenDatabase(path, false, true);
    return schema::CompareWithSchema(db, decl).empty();
  } catch (const dao::CdbException&) {
    return false;
  }
}

// A delay from 0 to limit, seeded anew each run; the trace names it.
int RandomDelay(int limit) {
  static std::mt19937 random{std::random_device{}()};
  return std::uniform_int_distribution<int>(0, limit)(random);
}

// The install wizard as the user drives it on a first start: the proposed
// mode and folder, Finish.
bool FinishAsProposed(DbSetupState& state) { return FinishDbSetup(state); }

class FolderSafetyTest : public ::testing::Test {
 protected:
  void SetUp() override { previousRunner_ = SetSetupWizardRunner(FinishAsProposed); }
  void TearDown() override {
    SetSetupWizardRunner(previousRunner_);
    CloseDatabasePool();
    CloseMainDatabase();
  }

  // A first start: the wizard makes the database in the proposed folder.
  static bool FirstStart(std::string& folder) {
    ScopedMsgBoxAnswers answers({IDYES});  // "Podany katalog nie istnieje. Czy go utworzyć?"
    return UpgradeDatabase(folder, false);
  }

  // The checks of a folder a start may use: the generation recorded, no mark
  // of a database being made, the main database and both templates whole.
  static void ExpectComplete(const std::string& folder) {
    EXPECT_EQ(ReadDbGeneration(folder), kCurrentGeneration);
    EXPECT_FALSE(IsDbCreating(folder));
    EXPECT_TRUE(MatchesSchema(folder + "/MAIN.MDB", schema::MainSchema()));
    EXPECT_TRUE(MatchesSchema(folder + "/FRM.MDB", schema::FirmSchema()));
    EXPECT_TRUE(MatchesSchema(folder + "/WSL.MDB", schema::OwnerSchema()));
    EXPECT_EQ(GetMachineIniString("main", "database", ""), folder);
  }

  ScopedEnv programDir{"KALDER_PROGRAM_DIR", std::string(KALDER_BINARY_DIR) + "/bin"};
  SetupWizardRunner previousRunner_;
};

// A start killed at a random moment while it built the templates: the next
// start makes them anew; a template of another structure is made anew too.
TEST_F(FolderSafetyTest, ATemplateBuildKilledMidwayIsRebuiltAtTheNextStart) {
  ScopedSandbox sandbox;
  std::string folder;
  ASSERT_TRUE(FirstStart(folder));
  const auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(EnsureDatabaseTemplates(folder));  // both whole: nothing to build
  fs::remove(folder + "/FRM.MDB");
  fs::remove(folder + "/WSL.MDB");
  ASSERT_TRUE(EnsureDatabaseTemplates(folder));
  const int buildMs = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                           std::chrono::steady_clock::now() - started)
                                           .count());
  for (int round = 0; round < 8; ++round) {
    fs::remove(folder + "/FRM.MDB");
    if (round % 2) fs::remove(folder + "/WSL.MDB");
    const int delay = RandomDelay(buildMs);
    SCOPED_TRACE("killed after " + std::to_string(delay) + " of " + std::to_string(buildMs) +
                 " ms");
    ChildProcess child = ChildProcess::Start([&](int toParent) {
      SignalParent(toParent);
      return EnsureDatabaseTemplates(folder) ? 0 : 1;
    });
    ASSERT_TRUE(child.AwaitSignal());
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    child.Kill();
    child.Wait();
    std::string next = folder;
    ASSERT_TRUE(UpgradeDatabase(next, false));
    ExpectComplete(folder);
  }
  // A template of another structure than the declaration's.
  {
    dao::CdbDBEngine engine;
    dao::CdbDatabase db = engine.OpenDatabase(folder + "/WSL.MDB");
    db.TableDefs.Delete("zdr_pit");
  }
  ASSERT_FALSE(MatchesSchema(folder + "/WSL.MDB", schema::OwnerSchema()));
  std::string next = folder;
  ASSERT_TRUE(UpgradeDatabase(next, false));
  ExpectComplete(folder);
}

// A first start killed at a random moment after the user said "Tak" to
// making the folder (every other round within its first 2 ms, while the
// folder and its first mark are made): the next start finishes the database
// or makes it anew, and never takes the half-made folder as it is.
TEST_F(FolderSafetyTest, AFirstStartKilledAfterYesIsFinishedOrRebuiltAtTheNextStart) {
  auto killedFirstStart = [](int delayMicros) {
    ChildProcess child = ChildProcess::Start([](int toParent) {
      SetMsgBoxHandler([toParent](const MsgBoxRequest& r) {
        if (r.text.find("Czy go utworzyć?") != std::string::npos) {
          SignalParent(toParent);
          return IDYES;
        }
        return IDOK;
      });
      std::string folder;
      return UpgradeDatabase(folder, false) ? 0 : 1;
    });
    EXPECT_TRUE(child.AwaitSignal());
    const auto answered = std::chrono::steady_clock::now();
    if (delayMicros >= 0) {
      std::this_thread::sleep_for(std::chrono::microseconds(delayMicros));
      child.Kill();
    }
    const int status = child.Wait();
    return std::pair{status, static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                  std::chrono::steady_clock::now() - answered)
                                                  .count())};
  };
  int startMs = 0;
  {
    ScopedSandbox sandbox;  // an uninterrupted first start, for its length
    const auto [status, ms] = killedFirstStart(-1);
    ASSERT_EQ(status, 0);
    startMs = ms;
  }
  for (int round = 0; round < 10; ++round) {
    ScopedSandbox sandbox;
    const int delayMicros = RandomDelay(round % 2 ? 2000 : startMs * 1000);
    SCOPED_TRACE("killed after " + std::to_string(delayMicros) + " us of " +
                 std::to_string(startMs) + " ms");
    killedFirstStart(delayMicros);
    // The next start, driven as the first one: the folder the program knows
    // (if it got as far as remembering it), else the wizard's proposal.
    std::string folder = GetMachineIniString("main", "database", "");
    ScopedMsgBoxAnswers answers({IDYES, IDYES});
    ASSERT_TRUE(UpgradeDatabase(folder, false));
    for (const MsgBoxRequest& r : answers.asked())
      EXPECT_TRUE(r.text.find("Czy go utworzyć?") != std::string::npos ||
                  r.text.find("zostało przerwane") != std::string::npos)
          << r.text;
    EXPECT_EQ(folder, platform::win::DefaultDatabaseDir());
    ExpectComplete(folder);
    EXPECT_TRUE(OpenMainDatabaseForRun(folder + "/MAIN.MDB"));
    CloseMainDatabase();
  }
}

// A first start killed just after it made the folder, while it wrote the
// first mark: the folder holds database.ini's lock file and perhaps its
// half-written copy, and no database.ini. The next start takes the folder as
// the empty folder it is; one with anything else in it, or with the copy of a
// writer still running, stays refused. The pid of another pid space's copy
// proves nothing.
TEST_F(FolderSafetyTest, AFolderLeftByAFirstStartKilledWhileMarkingItIsTakenAtTheNextStart) {
  ChildProcess ended = ChildProcess::Start([](int) { return 0; });
  const std::string dead = std::to_string(ended.pid());
  ended.Wait();
  using kalder::testing::AsideName;
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    bool taken;
  };
  const Case cases[] = {
      {"lock file", {{".database.ini.lock", ""}}, true},
      {"lock file and a half-written copy",
       {{".database.ini.lock", ""}, {".database.ini." + dead + ".0.tmp", "[database]\ncrea"}},
       true},
      {"the copy of a writer still running",
       {{".database.ini.lock", ""}, {AsideName("database.ini", ::getpid(), 0), "[database]\n"}},
       false},
      // Of a pid space not this one's (a sandbox's pid 1): its work lock,
      // which nobody holds, says its writer is gone.
      {"the copy of another space's writer gone",
       {{".database.ini.lock", ""},
        {AsideName("database.ini", 1, 0, kalder::testing::OtherSpaceTag()), "[database]\n"},
        {"." + AsideName("database.ini", 1, 0, kalder::testing::OtherSpaceTag()) + ".held", ""}},
       true},
      {"a file of the user", {{".database.ini.lock", ""}, {"notatki.txt", "x"}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedSandbox sandbox;
    const std::string folder = platform::win::DefaultDatabaseDir();
    fs::create_directories(folder);
    for (const auto& [name, content] : c.files)
      ASSERT_TRUE(WriteFile(folder + "/" + name, content));
    std::string next = GetMachineIniString("main", "database", "");
    ASSERT_EQ(next, "");
    ScopedMsgBoxAnswers answers;
    ASSERT_EQ(UpgradeDatabase(next, false), c.taken);
    if (c.taken) {
      EXPECT_TRUE(answers.asked().empty()) << answers.lastText();
      ExpectComplete(folder);
      EXPECT_TRUE(OpenMainDatabaseForRun(folder + "/MAIN.MDB"));
      CloseMainDatabase();
    } else {
      EXPECT_EQ(answers.lastText(), "Podany katalog jest niepusty.\nProszę podać inny - pusty.");
      EXPECT_FALSE(DatabaseIniExists(folder));
    }
  }
}

// A main database that is empty, another kind of file, cut short or without
// the tables of its generation is refused with the reason and the hint, and
// the start changes nothing in the folder; repair names the file.
TEST_F(FolderSafetyTest, AMainDatabaseThatIsNoWholeDatabaseIsRefusedAndNothingChanges) {
  ScopedSandbox sandbox;
  std::string folder;
  ASSERT_TRUE(FirstStart(folder));
  const std::string main = folder + "/MAIN.MDB";
  ASSERT_TRUE(OpenMainDatabaseForRun(main));  // a start that went well before
  CloseMainDatabase();
  const std::string whole = ReadFile(main);
  std::string tableless;
  {
    dao::CdbDBEngine engine;
    engine.CreateDatabase(folder + "/empty.tmp").Close();
    tableless = ReadFile(folder + "/empty.tmp");
    fs::remove(folder + "/empty.tmp");
    fs::remove(dao::LockFilePathOf(folder + "/empty.tmp"));
  }
  struct Case {
    const char* what;
    std::string content;
    const char* reason;
  };
  const Case cases[] = {
      {"empty", "", "Plik jest pusty"},
      {"text", "To nie jest baza danych.\n" + std::string(5000, 'x'), "Nierozpoznany format"},
      {"cut", whole.substr(0, whole.size() / 3), "został obcięty"},
      {"no tables", tableless, "brakuje tabel bazy danych: Firma"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(WriteFile(main, c.content));
    const auto before = Snapshot(folder);
    ScopedMsgBoxAnswers answers;
    std::string known = folder;
    ASSERT_TRUE(UpgradeDatabase(known, false));
    EXPECT_FALSE(OpenMainDatabaseForRun(main));
    EXPECT_EQ(nullptr, GetMainDatabase());
    ASSERT_EQ(answers.asked().size(), 1u);
    const std::string text = answers.lastText();
    EXPECT_EQ(text.rfind("Nie można otworzyć bazy danych:\n\"" + folder + "\"\n\n", 0), 0u) << text;
    EXPECT_NE(text.find(c.reason), std::string::npos) << text;
    EXPECT_NE(text.find("przełącznikiem /R"), std::string::npos) << text;
    EXPECT_NE(text.find("z archiwum"), std::string::npos) << text;
    EXPECT_TRUE(Snapshot(folder) == before);
    // Repair tells of the file by its name, never by a statement of the layer.
    answers.Push(IDYES);
    RepairDb(main);
    const std::string repair = answers.lastText();
    if (repair != "Baza danych została naprawiona.") {
      EXPECT_NE(repair.find(main), std::string::npos) << repair;
      for (const char* internal : {"PRAGMA", "SELECT", "sqlite"})
        EXPECT_EQ(repair.find(internal), std::string::npos) << repair;
    }
  }
}

// database.ini emptied or damaged beside a readable main database: the user
// is told so and may rebuild it from the main database's mark; it is never
// taken for a database too old to use.
TEST_F(FolderSafetyTest, ADamagedOrEmptyDatabaseIniIsRebuiltFromTheMainDatabase) {
  ScopedSandbox sandbox;
  std::string folder;
  ASSERT_TRUE(FirstStart(folder));
  const std::string ini = GetDatabaseIniPath(folder);
  std::string garbage(3000, '\0');
  for (std::size_t i = 0; i < garbage.size(); ++i)
    garbage[i] = static_cast<char>((i * 7919 + 13) % 256);
  struct Case {
    const char* what;
    std::string content;
  };
  const Case cases[] = {{"empty", ""}, {"garbage", garbage}, {"no number", "[database]\ngen=x\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const int answer : {IDNO, IDYES}) {
      ASSERT_TRUE(WriteFile(ini, c.content));
      ScopedMsgBoxAnswers answers({answer});
      std::string known = folder;
      EXPECT_EQ(UpgradeDatabase(known, false), answer == IDYES);
      ASSERT_FALSE(answers.asked().empty());
      const std::string text = answers.asked().front().text;
      EXPECT_NE(text.find("jest uszkodzony lub pusty"), std::string::npos) << text;
      EXPECT_NE(text.find("wersję " + std::to_string(kCurrentGeneration)), std::string::npos) << text;
      for (const MsgBoxRequest& r : answers.asked())
        EXPECT_EQ(r.text.find("za stara"), std::string::npos) << r.text;
      if (answer == IDNO) {
        EXPECT_EQ(ReadFile(ini), c.content);  // nothing written
      } else {
        EXPECT_EQ(ReadDbGeneration(folder), kCurrentGeneration);
        EXPECT_FALSE(IsDbModifying(folder));
        EXPECT_EQ(ReadTemplateLevel(folder), kTemplateLevel);
        EXPECT_TRUE(OpenMainDatabaseForRun(folder + "/MAIN.MDB"));
        CloseMainDatabase();
      }
    }
  }
}

}  // namespace
