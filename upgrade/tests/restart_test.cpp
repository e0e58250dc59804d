// An upgrade cut off anywhere (a killed process, a failed write) leaves every
// file whole, and the next start carries the folder to the same end as an
// upgrade that was never cut off.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "database/folder/databaseini.h"
#include "database/folder/upgradechain.h"
#include "database/legacy/recordmanager.h"
#include "database/restructure/copystage.h"
#include "database/testing/olderfolder.h"
#include "platform/testing/childprocess.h"
#include "upgrade/tests/cases.h"
#include "upgrade/tests/legacyfolder.h"
#include "upgrade/tests/writehook.h"

namespace {

using namespace upgradetest;
namespace fs = std::filesystem;

// A folder of five firms and three owners at a generation, with the rows of
// the steps' designed cases from that generation on in the first firm and
// owner, copied into the others.
void MakeFilledFolder(const std::string& path, int generation) {
  MakeFolderAtGeneration(path, generation, 5, 3);
  Folder folder(path);
  std::vector<Case> cases = CasesTo55();
  for (Case& c : CasesFrom57()) cases.push_back(std::move(c));
  for (const Case& c : cases)
    if (c.generation >= generation) c.setup(folder);
  folder.Close();
  for (const char* name : {"FRM0002.MDB", "FRM0003.MDB", "FRM0004.MDB", "FRM0005.MDB"})
    fs::copy_file(path + "/FRM0001.MDB", path + "/" + name, fs::copy_options::overwrite_existing);
  for (const char* name : {"WSL0002.MDB", "WSL0003.MDB"})
    fs::copy_file(path + "/WSL0001.MDB", path + "/" + name, fs::copy_options::overwrite_existing);
}

// The start-up's upgrade in a child process whose SQLite writes pass through
// the hook: logged (with the beginning and end of every step) when a log is
// given, the child killed right after event killAfter when it is not 0. The
// child's exit status (minus the signal that ended it).
int UpgradeInChild(const std::string& folder, int killAfter, const std::string& log = {}) {
  kalder::testing::ChildProcess child = kalder::testing::ChildProcess::Start([&](int) {
    WriteHook hook;
    if (!log.empty()) hook.LogTo(log);
    hook.KillAfter(killAfter);
    InstallSteps();
    std::map<int, UpgradeStep> marked;
    for (int g = kOldestGeneration; g < kCurrentGeneration; ++g) {
      const UpgradeStep step = GetUpgradeStep(g);
      if (!step) continue;
      marked[g] = [&hook, step, g](const std::string& f) {
        hook.Mark("begin " + std::to_string(g));
        const bool ok = step(f);
        hook.Mark("end " + std::to_string(g));
        return ok;
      };
    }
    ScopedUpgradeSteps steps(marked, LoadBuiltInRecordManager);
    return RunUpgrade(folder).ok ? 0 : 1;
  });
  return child.Wait();
}

// One event of the log: its number, kind, file and the step it happened in
// (minus the step it followed, between steps).
struct LoggedEvent {
  int number;
  std::string kind;
  std::string file;
  int step;
};

std::vector<LoggedEvent> ReadLog(const std::string& path) {
  std::vector<LoggedEvent> events;
  std::ifstream in(path);
  std::string line;
  int step = 0;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string first, second, third;
    words >> first >> second >> third;
    if (first == "#") {
      step = second == "begin" ? std::stoi(third) : -std::stoi(third);
      continue;
    }
    events.push_back({std::stoi(first), second, third, step});
  }
  return events;
}

// The events of a step on files whose names begin with prefix (of one kind).
std::vector<int> EventsOf(const std::vector<LoggedEvent>& log, int step, const std::string& prefix,
                          const std::string& kind = {}) {
  std::vector<int> out;
  for (const LoggedEvent& e : log)
    if (e.step == step && e.file.rfind(prefix, 0) == 0 && (kind.empty() || e.kind == kind))
      out.push_back(e.number);
  return out;
}

// The last write of a file's own pages in a step: its commit under way, the
// journal still there to take it back.
int Committing(const std::vector<LoggedEvent>& log, int step, const std::string& file) {
  int found = 0;
  for (const LoggedEvent& e : log)
    if (e.step == step && e.file == file && e.kind == "write") found = e.number;
  return found;
}

void CopyFolder(const std::string& from, const std::string& to) {
  fs::copy(from, to, fs::copy_options::recursive);
}

// The middle and the last of some events (0 when there are none).
int Middle(const std::vector<int>& events) { return events.empty() ? 0 : events[events.size() / 2]; }
int Last(const std::vector<int>& events) { return events.empty() ? 0 : events.back(); }

// An uncut upgrade of a copy of the folder, logged: what every cut-off run
// must end with.
struct Reference {
  std::string dump;
  std::string files;
  std::vector<LoggedEvent> log;
};
Reference UpgradeReference(const std::string& pristine, const kalder::testing::TempDir& dir) {
  const std::string reference = dir.file("reference");
  CopyFolder(pristine, reference);
  EXPECT_EQ(UpgradeInChild(reference, 0, dir.file("log")), 0);
  return {DumpFolder(reference), ListOtherFiles(reference), ReadLog(dir.file("log"))};
}

// A copy of the folder whose upgrade is killed right after the event, checked
// by check as the cut left it, then started again: it must end as the
// reference.
void KillAndRestart(const std::string& pristine, const kalder::testing::TempDir& dir, int event,
                    const Reference& reference, const std::function<void(const std::string&)>& check) {
  ASSERT_GT(event, 0);
  const std::string work = dir.file("cut" + std::to_string(event));
  CopyFolder(pristine, work);
  ASSERT_EQ(UpgradeInChild(work, event), -SIGKILL);
  check(work);
  ASSERT_TRUE(RunUpgrade(work).ok);
  EXPECT_EQ(DumpFolder(work), reference.dump);
  EXPECT_EQ(ListOtherFiles(work), reference.files);
}

TEST(UpgradeRestart, AStartKilledAnywhereEndsAsAnUncutUpgradeOnTheNextStart) {
  kalder::testing::ScopedSandbox sandbox;
  kalder::testing::TempDir dir;
  const std::string pristine = dir.file("pristine");
  MakeFilledFolder(pristine, 54);
  const std::string reference = dir.file("reference");
  CopyFolder(pristine, reference);
  ASSERT_EQ(UpgradeInChild(reference, 0, dir.file("log")), 0);
  const std::string expected = DumpFolder(reference);
  const std::vector<LoggedEvent> log = ReadLog(dir.file("log"));
  ASSERT_FALSE(log.empty());

  const struct {
    const char* where;
    int event;
  } kills[] = {
      {"committing an owner file of 55", Committing(log, 55, "WSL0002.MDB")},
      {"inside a firm file of 57", Middle(EventsOf(log, 57, "FRM0003.MDB"))},
      {"committing a firm file of 57", Committing(log, 57, "FRM0003.MDB")},
      {"between two firm files of 57", Last(EventsOf(log, 57, "FRM0002.MDB"))},
      {"between the end of 57 and its generation", Last(EventsOf(log, 57, ""))},
      {"in the main phase of 58", Middle(EventsOf(log, 58, "MAIN.MDB"))},
      {"committing a firm file of 62", Committing(log, 62, "FRM0003.MDB")},
      {"between the end of 63 and the last generation", Last(EventsOf(log, 63, ""))},
  };
  for (const auto& kill : kills) {
    SCOPED_TRACE(kill.where);
    ASSERT_GT(kill.event, 0);
    const std::string work = dir.file("cut" + std::to_string(kill.event));
    CopyFolder(pristine, work);
    ASSERT_EQ(UpgradeInChild(work, kill.event), -SIGKILL);
    EXPECT_TRUE(IsDbModifying(work));
    ASSERT_TRUE(RunUpgrade(work).ok);
    EXPECT_EQ(DumpFolder(work), expected);
  }
}

// The restructuring of 38 cut off in its main phase, inside a firm's pass,
// after a firm's commit before its employee folders go, and between the
// write of 40 and the removal of the converted sources.
TEST(UpgradeRestart, ARestructuringKilledAnywhereEndsAsAnUncutOneOnTheNextStart) {
  kalder::testing::ScopedSandbox sandbox;
  kalder::testing::TempDir dir;
  const CopyDialogRunner previous =
      SetCopyDialogRunner([](const std::string&, std::string&) { return 7; });
  const std::string pristine = dir.file("pristine");
  MakeLegacyFolder(pristine);
  const Reference reference = UpgradeReference(pristine, dir);
  const std::vector<LoggedEvent>& log = reference.log;
  const struct {
    const char* where;
    int event;
    int generation;  // left by the cut
    int firmVersion;
    bool employeeLeft;  // KOWAL's converted folder still there
  } kills[] = {
      {"in the main phase", Middle(EventsOf(log, 38, "MAIN.MDB")), 38, 38, true},
      {"inside a firm's pass", Middle(EventsOf(log, 38, "FRM0001.MDB")), 38, 38, true},
      {"after a firm's commit", Last(EventsOf(log, 38, "FRM0001.MDB-journal", "delete")), 38, 40,
       true},
      {"between 40 and the removals", Last(EventsOf(log, -38, "")), 40, 40, false},
  };
  for (const auto& kill : kills) {
    SCOPED_TRACE(kill.where);
    KillAndRestart(pristine, dir, kill.event, reference, [&](const std::string& work) {
      EXPECT_EQ(ReadDbGeneration(work), kill.generation);
      {
        Folder cut(work);
        EXPECT_EQ(cut.Version("FRM0001.MDB"), kill.firmVersion);
      }
      EXPECT_EQ(fs::exists(work + "/BUSINESS/1/EMPLOYEE/KOWAL"), kill.employeeLeft);
      EXPECT_TRUE(fs::exists(work + "/BUSINESS/1/pit4.tsu"));
    });
  }
  SetCopyDialogRunner(previous);
}

// The step of 32 cut off in its main phase, between its end and the write of
// 33, and between the write of 34 and the removal of its sources.
TEST(UpgradeRestart, TheStepOf32KilledAnywhereEndsAsAnUncutOneOnTheNextStart) {
  kalder::testing::ScopedSandbox sandbox;
  kalder::testing::TempDir dir;
  const std::string pristine = dir.file("pristine");
  MakeFolderAtGeneration(pristine, 32);
  {
    Folder folder(pristine);
    for (const Case& c : CasesTo38())
      if (c.generation == 32) c.setup(folder);
  }
  const Reference reference = UpgradeReference(pristine, dir);
  const std::vector<LoggedEvent>& log = reference.log;
  const struct {
    const char* where;
    int event;
    int generation;  // left by the cut
  } kills[] = {
      {"in the main phase", Middle(EventsOf(log, 32, "MAIN.MDB")), 32},
      {"between the end of 32 and 33", Last(EventsOf(log, 32, "")), 32},
      {"between 34 and the removals", Last(EventsOf(log, -32, "")), 34},
  };
  for (const auto& kill : kills) {
    SCOPED_TRACE(kill.where);
    KillAndRestart(pristine, dir, kill.event, reference, [&](const std::string& work) {
      EXPECT_EQ(ReadDbGeneration(work), kill.generation);
      EXPECT_TRUE(fs::exists(work + "/ecb.tsu"));
    });
  }
}

// The steps of 13 and 22 re-create fields through the working field aux
// (13's payment list, 22's goods code) and move the invoices' comments: cut
// off inside a firm's file and while it commits, the file keeps its old
// version and the next start ends as an uncut upgrade.
TEST(UpgradeRestart, TheStepsOf13And22KilledInsideAFileEndAsUncutOnes) {
  for (const int generation : {13, 22}) {
    SCOPED_TRACE(generation);
    kalder::testing::ScopedSandbox sandbox;
    kalder::testing::TempDir dir;
    const std::string pristine = dir.file("pristine");
    MakeFolderAtGeneration(pristine, generation);
    {
      Folder folder(pristine);
      std::vector<Case> cases = CasesTo15();
      for (Case& c : CasesTo22()) cases.push_back(std::move(c));
      for (const Case& c : cases)
        if (c.generation == generation) c.setup(folder);
    }
    const Reference reference = UpgradeReference(pristine, dir);
    const std::vector<LoggedEvent>& log = reference.log;
    for (const int event : {Middle(EventsOf(log, generation, "FRM0001.MDB")),
                            Committing(log, generation, "FRM0001.MDB")}) {
      KillAndRestart(pristine, dir, event, reference, [&](const std::string& work) {
        EXPECT_EQ(ReadDbGeneration(work), generation);
        Folder cut(work);
        EXPECT_EQ(cut.Version("FRM0001.MDB"), generation);
      });
    }
  }
}

// A database error in the third of five firm files of generation 57, late in
// its changes, leaves that file as it was, the other files converted; the
// next start completes.
TEST(UpgradeRestart, AFileThatFailsKeepsItsVersionAndContentsUntilTheNextStart) {
  kalder::testing::ScopedSandbox sandbox;
  kalder::testing::TempDir dir;
  const std::string path = dir.file("db");
  MakeFilledFolder(path, 57);
  const std::string recorded = dir.file("recorded");
  CopyFolder(path, recorded);
  ASSERT_EQ(UpgradeInChild(recorded, 0, dir.file("log")), 0);
  const std::vector<int> journal = EventsOf(ReadLog(dir.file("log")), 57, "FRM0003.MDB-journal");
  ASSERT_GT(journal.size(), 4u);
  const std::string before = DumpFolder(path);
  UpgradeRun failed;
  {
    WriteHook hook;
    hook.FailWrite("FRM0003.MDB-journal", static_cast<int>(journal.size() * 3 / 4));
    failed = RunUpgrade(path);
  }
  EXPECT_FALSE(failed.ok);
  ASSERT_FALSE(failed.messages.empty());
  EXPECT_EQ(failed.messages.back().rfind("Nie udało się w pełni zmodyfikować bazy danych.", 0), 0u);
  EXPECT_EQ(ReadDbGeneration(path), 57);
  Folder folder(path);
  EXPECT_EQ(folder.Version("FRM0002.MDB"), 58);
  EXPECT_EQ(folder.Version("FRM0003.MDB"), 51);
  EXPECT_EQ(folder.Version("FRM0004.MDB"), 58);
  EXPECT_GT(folder.Count("FRM0003.MDB", "SELECT ID FROM Ledger WHERE Payments IS NOT NULL"), 0);
  folder.Close();
  // Nothing of the file changed: its part of the listing is as before.
  const auto part = [](const std::string& dump, const std::string& file) {
    const auto from = dump.find(file + "\n");
    return dump.substr(from, dump.find(".MDB\n", from + file.size() + 1) - from);
  };
  EXPECT_EQ(part(DumpFolder(path), "FRM0003.MDB"), part(before, "FRM0003.MDB"));

  ASSERT_TRUE(RunUpgrade(path).ok);
  EXPECT_EQ(DumpFolder(path), DumpFolder(recorded));
}

}  // namespace
