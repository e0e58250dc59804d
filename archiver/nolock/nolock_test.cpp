// A database folder whose file system has no lock service, as a share
// mounted without one: the locks of its files fail with ENOLCK in the
// process that stands for such a workstation (the preloaded
// platform/testing/nolock shim, KALDER_TEST_NOLOCK naming the folder).
// Nothing there is written unlocked: the folder's settings, archivings and
// restores are refused and the database layer says why at once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <sstream>
#include <string>

#include "archiver/run/archiving.h"
#include "archiver/run/restoring.h"
#include "archiver/tests/archivertest.h"
#include "database/folder/databaseini.h"
#include "database/folder/restorejournal.h"
#include "database/folder/upgradedriver.h"
#include "database/pool/mainopen.h"
#include "platform/testing/childprocess.h"
#include "platform/testing/tempdir.h"
#include "platform/win/fileerrors.h"
#include "platform/win/fileupdate.h"
#include "platform/win/folders.h"
#include "platform/win/profile.h"
#include "platform/win/replacingfile.h"

namespace backup::testing {
namespace {

using kalder::testing::ChildProcess;
using kalder::testing::ReadFile;

// Makes the locks of files under the folders fail in this process (and the
// children it forks from now on); false when the shim is not preloaded.
bool WithoutLocks(const std::string& folders) {
  ::setenv("KALDER_TEST_NOLOCK", folders.c_str(), 1);
  const std::string first = folders.substr(0, folders.find(':'));
  const std::string probe = first + "/.probe";
  const int fd = ::open(probe.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  struct flock fl {};
  fl.l_type = F_WRLCK;
  const bool refused = fd >= 0 && ::fcntl(fd, F_OFD_GETLK, &fl) == -1 && errno == ENOLCK;
  if (fd >= 0) ::close(fd);
  ::unlink(probe.c_str());
  return refused;
}

std::string Real(const std::string& path) { return std::filesystem::canonical(path).string(); }

SavePathChooser Take(const std::string& path) {
  return [path](const std::string&) { return path; };
}

class NoLockServiceTest : public ArchiverTest {
 protected:
  ~NoLockServiceTest() override { ::unsetenv("KALDER_TEST_NOLOCK"); }
  std::string Folder() const { return Real(folder.path()); }
};

// Two workstations each writing 300 keys into the folder's database.ini:
// none is written unlocked, each refusal is told by its cause, and every
// key reported written is in the file (600 of 600 or a refusal, never a
// silent loss). The user's own settings there are still written.
TEST_F(NoLockServiceTest, TwoWorkstationsWritingTheFoldersSettingsLoseNothingUnseen) {
  const std::string ini = GetDatabaseIniPath(Folder());
  const std::string before = ReadFile(ini);
  constexpr int kKeys = 300;
  std::vector<ChildProcess> writers;
  for (int p = 0; p < 2; ++p)
    writers.push_back(ChildProcess::Start([&, p](int toParent) {
      if (!WithoutLocks(Folder())) return 2;
      std::string written;
      for (int k = 0; k < kKeys; ++k) {
        const std::string key = "p" + std::to_string(p) + "k" + std::to_string(k);
        if (platform::win::WritePrivateProfileString("test", key.c_str(), "1", ini)) {
          written += key + "\n";
        } else if (platform::win::LastFileUpdateCause() !=
                   platform::win::NoLockServiceText(Folder())) {
          return 3;
        }
      }
      return ::write(toParent, written.data(), written.size()) ==
                     static_cast<ssize_t>(written.size())
                 ? 0
                 : 4;
    }));
  std::vector<std::string> reported;
  for (ChildProcess& writer : writers) {
    std::istringstream keys(writer.ReadAll());
    for (std::string key; std::getline(keys, key);) reported.push_back(key);
    EXPECT_EQ(writer.Wait(), 0);
  }
  for (const std::string& key : reported) {
    EXPECT_EQ(platform::win::GetPrivateProfileString("test", key.c_str(), "", ini), "1") << key;
  }
  if (reported.empty()) {
    EXPECT_EQ(ReadFile(ini), before);
  }

  const std::string own = platform::win::JoinPath(Real(sandbox.configDir()), "own.ini");
  ASSERT_TRUE(WithoutLocks(Folder() + ":" + Real(sandbox.configDir())));
  EXPECT_TRUE(platform::win::WritePrivateProfileString("S", "K", "1", own));
}

// Two processes of one account (the program and the archiver it starts, two
// windows) writing 300 settings each into the account's own settings file
// while its home has no lock service: each waits for the other's write
// through a lock in a local folder that has one ($XDG_RUNTIME_DIR), so all
// 600 are kept. Where that lock cannot be had either (a file stands where
// its folder belongs), the write is refused naming the folder without a
// lock service, and the file keeps what it held.
TEST_F(NoLockServiceTest, TwoProcessesOfOneAccountKeepEveryOneOfItsOwnSettings) {
  const std::string config = Real(sandbox.configDir());
  const std::string own = platform::win::JoinPath(config, "own.ini");
  kalder::testing::TempDir runtime;
  const kalder::testing::ScopedEnv session("XDG_RUNTIME_DIR", Real(runtime.path()));
  constexpr int kKeys = 300;
  std::vector<ChildProcess> writers;
  for (int p = 0; p < 2; ++p)
    writers.push_back(ChildProcess::Start([&, p](int) {
      if (!WithoutLocks(config)) return 2;
      for (int k = 0; k < kKeys; ++k) {
        const std::string key = "p" + std::to_string(p) + "k" + std::to_string(k);
        if (!platform::win::WritePrivateProfileString("test", key.c_str(), "1", own)) return 3;
      }
      return 0;
    }));
  for (ChildProcess& writer : writers) EXPECT_EQ(writer.Wait(), 0);
  int kept = 0;
  for (int p = 0; p < 2; ++p)
    for (int k = 0; k < kKeys; ++k) {
      const std::string key = "p" + std::to_string(p) + "k" + std::to_string(k);
      kept += platform::win::GetPrivateProfileString("test", key.c_str(), "", own) == "1";
    }
  EXPECT_EQ(kept, 2 * kKeys);

  kalder::testing::TempDir blocked;
  ASSERT_TRUE(kalder::testing::WriteFile(
      platform::win::JoinPath(blocked.path(), "kalder-settings-locks-" + std::to_string(::geteuid())),
      ""));
  const kalder::testing::ScopedEnv elsewhere("XDG_RUNTIME_DIR", Real(blocked.path()));
  const std::string before = ReadFile(own);
  ASSERT_TRUE(WithoutLocks(config));
  EXPECT_FALSE(platform::win::WritePrivateProfileString("S", "K", "1", own));
  EXPECT_EQ(platform::win::LastFileUpdateCause(), platform::win::NoLockServiceText(config));
  EXPECT_EQ(ReadFile(own), before);
}

// A restore (of a workstation whose locks work) paused after its last move;
// on a workstation without them an archiving, a restore and the archiver's
// start are refused naming the cause and touch nothing; the restore then
// ends whole.
TEST_F(NoLockServiceTest, AnArchivingWhileARestorePausesIsRefusedAndTheRestoreEndsWhole) {
  const std::string archive = archives.file("FULLDB.kbak");
  ASSERT_TRUE(ArchiveDatabase(folder.path(), archives.path(), 0, ObjInfo{}, Take(archive)))
      << Log();
  kalder::testing::TempDir second;
  ASSERT_TRUE(OpenNewDatabaseFolder(second.path()));
  CloseDatabasePool();
  CloseMainDatabase();
  const std::string target = Real(second.path());
  kalder::testing::Gate go;
  ChildProcess restore = ChildProcess::Start([&](int toParent) {
    SetRestoreMoveHook([&](int index) {
      std::istringstream journal(ReadFile(RestoreJournalPath(target)));
      int moves = 0;
      for (std::string line; std::getline(journal, line);)
        moves += line.rfind("F\t", 0) == 0 ? 1 : 0;
      if (index + 1 != moves) return;
      kalder::testing::SignalParent(toParent);
      go.Wait();
    });
    return RestoreArchive(target, 0, ObjInfo{}, [&] { return archive; }) ? 0 : 1;
  });
  ASSERT_TRUE(restore.AwaitSignal());
  const auto restored = Files(target);
  ChildProcess elsewhere = ChildProcess::Start([&](int toParent) {
    if (!WithoutLocks(target)) return 2;
    ScopedMsgBoxAnswers box;
    const std::string cause = platform::win::NoLockServiceText(target);
    if (ArchiveDatabase(target, archives.path(), 0, ObjInfo{}, Take(archives.file("other.kbak"))) ||
        box.lastText() != "Nie można zarchiwizować bazy danych.\n" + cause)
      return 3;
    if (RestoreArchive(target, 0, ObjInfo{}, [&] { return archive; }) ||
        box.lastText() != "Nie można odtworzyć archiwum.\n" + cause)
      return 4;
    if (RecoverUnfinishedRestore(target)) return 5;
    const std::string text = box.lastText();
    return ::write(toParent, text.data(), text.size()) >= 0 ? 0 : 6;
  });
  EXPECT_EQ(elsewhere.ReadAll(),
            "Nie można odtworzyć archiwum.\n" + platform::win::NoLockServiceText(target));
  EXPECT_EQ(elsewhere.Wait(), 0);
  EXPECT_FALSE(std::filesystem::exists(archives.file("other.kbak")));
  EXPECT_TRUE(HasUnfinishedRestore(target));
  EXPECT_EQ(Files(target), restored);
  go.Open();
  EXPECT_EQ(restore.Wait(), 0);
  EXPECT_FALSE(HasUnfinishedRestore(target));
  EXPECT_EQ(Files(target), restored);
  EXPECT_EQ(Rows(platform::win::JoinPath(target, "MAIN.MDB"), "SELECT ID FROM Firma"),
            Rows(Db("MAIN.MDB"), "SELECT ID FROM Firma"));
}

// The main program's start on such a folder: one message, naming the folder
// and that it has no lock service, before anything there is written; not
// that another workstation holds the data after the engine's busy wait.
TEST_F(NoLockServiceTest, TheStartSaysTheFolderHasNoLockService) {
  ASSERT_TRUE(WithoutLocks(Folder()));
  ScopedMsgBoxAnswers box;
  std::string chosen = Folder();
  const bool upgraded = UpgradeDatabase(chosen, false);
  EXPECT_FALSE(upgraded && OpenMainDatabaseForRun(platform::win::JoinPath(chosen, "MAIN.MDB")));
  ASSERT_EQ(box.asked().size(), 1u);
  EXPECT_EQ(box.lastText().rfind(platform::win::NoLockServiceText(Folder()), 0), 0u)
      << box.lastText();
  // The database layer, where it is reached, says the same at once.
  try {
    GetDbEngine().OpenDatabase(platform::win::JoinPath(Folder(), "MAIN.MDB"));
    ADD_FAILURE() << "opened unlocked";
  } catch (const platform::dao::CdbException& e) {
    EXPECT_EQ(e.Number(), platform::dao::err::kCannotLock);
    EXPECT_NE(e.Description().find(platform::win::NoLockServiceText(Folder())), std::string::npos)
        << e.Description();
  }
}

// Writers killed before their rename in such a folder leave their asides
// and work lock files, which no lock can tell dead: those of processes gone
// from this machine go once an hour old by the folder's clock; younger ones
// and a living process's stay.
TEST_F(NoLockServiceTest, AsidesOfKilledWritersGoOnceAnHourOld) {
  const std::string printouts = Real(archives.path());
  ASSERT_TRUE(WithoutLocks(printouts));
  // Replacing an older printout: a new file needs no aside where the file
  // system has files without a name (a local disk, seldom a share).
  const std::string target = printouts + "/wydruk.pdf";
  ASSERT_TRUE(kalder::testing::WriteFile(target, "older"));
  for (int i = 0; i < 3; ++i) {
    ChildProcess child = ChildProcess::Start([&](int) {
      platform::win::SetReplaceHook([](platform::win::ReplaceStep step, const std::string&) {
        if (step == platform::win::ReplaceStep::kRename) ::kill(::getpid(), SIGKILL);
        return 0;
      });
      platform::win::WriteFileReplacing(target, std::string(100000, 'w'));
      return 1;
    });
    ASSERT_EQ(child.Wait(), -SIGKILL);
  }
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(printouts))
    if (e.path() != target) left.push_back(e.path().string());
  std::sort(left.begin(), left.end());
  ASSERT_EQ(left.size(), 6u);  // three asides, each with its work lock file
  const std::string live = platform::win::TemporarySiblingPath(target);
  ASSERT_TRUE(kalder::testing::WriteFile(live, "a living writer's"));
  const auto age = [](const std::string& path, int minutes) {
    const timespec then[2] = {{std::time(nullptr) - minutes * 60, 0},
                              {std::time(nullptr) - minutes * 60, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), then, AT_SYMLINK_NOFOLLOW);
  };
  // left is sorted: each work lock ("..<aside>.held") before the asides.
  for (int i = 0; i < 6; ++i) age(left[i], i % 3 == 2 ? 50 : 120);
  age(live, 120);
  EXPECT_EQ(platform::win::RemoveStaleAsides(printouts), 4);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(std::filesystem::exists(left[i]), i % 3 == 2) << left[i];
  EXPECT_TRUE(std::filesystem::exists(live));
  EXPECT_EQ(kalder::testing::ReadFile(target), "older");
}

}  // namespace
}  // namespace backup::testing
