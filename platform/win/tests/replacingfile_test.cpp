#include "platform/win/replacingfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "platform/testing/childprocess.h"
#include "platform/testing/tempdir.h"
#include "platform/testing/tempnames.h"
#include "platform/win/fileerrors.h"
#include "platform/win/fileupdate.h"
#include "platform/win/worklock.h"

namespace platform::win {
namespace {

using kalder::testing::ChildProcess;
using kalder::testing::ReadFile;
using kalder::testing::TempDir;
using kalder::testing::WriteFile;

// The names in a folder other than "." and "..".
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return names;
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  return names;
}

unsigned FileModeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

class ScopedReplaceHook {
 public:
  explicit ScopedReplaceHook(ReplaceHook hook) { SetReplaceHook(std::move(hook)); }
  ~ScopedReplaceHook() { SetReplaceHook({}); }
};

// A 6 MB copy of a JPK file over an older one, cut off by a kill at each
// step of the save: the older copy stays whole under its name, and the
// half-written file beside it goes at the next start.
TEST(ReplacingFile, ASaveKilledBeforeItsRenameLeavesTheOlderFileWhole) {
  TempDir dir;
  const std::string target = dir.file("JPK_V7M kopia.xml");
  const std::string older = "<JPK>starsza kopia</JPK>\n";
  const std::string source = dir.file("source.xml");
  ASSERT_TRUE(WriteFile(source, std::string(6 << 20, 'x')));
  struct Case {
    ReplaceStep step;
    int at;  // the how-manyth time the step comes
  } cases[] = {{ReplaceStep::kWrite, 1}, {ReplaceStep::kWrite, 40}, {ReplaceStep::kSync, 1},
               {ReplaceStep::kRename, 1}};
  for (const Case& c : cases) {
    ASSERT_TRUE(WriteFile(target, older));
    ChildProcess child = ChildProcess::Start([&](int) {
      int seen = 0;
      SetReplaceHook([&](ReplaceStep step, const std::string&) {
        if (step == c.step && ++seen == c.at) ::kill(::getpid(), SIGKILL);
        return 0;
      });
      CopyFileReplacing(source, target);
      return 1;
    });
    const pid_t pid = child.pid();
    ASSERT_EQ(child.Wait(), -SIGKILL) << static_cast<int>(c.step) << " " << c.at;
    EXPECT_EQ(ReadFile(target), older) << static_cast<int>(c.step) << " " << c.at;
    // What the killed save left beside it: its own temporary file and that
    // file's work lock, no longer held.
    std::vector<std::string> names = Names(dir.path());
    ASSERT_EQ(names.size(), 4u);
    std::string found;
    for (const std::string& name : names)
      if (name.rfind(".JPK_V7M kopia.xml.", 0) == 0 &&
          name.find("." + std::to_string(pid) + ".") != std::string::npos)
        found = name;
    ASSERT_FALSE(found.empty());
    EXPECT_FALSE(IsWorkHeld(dir.file(found)));
    const timespec old[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, dir.file(found).c_str(), old, 0), 0);
    ASSERT_EQ(::utimensat(AT_FDCWD, WorkLockPath(dir.file(found)).c_str(), old, 0), 0);
    EXPECT_EQ(RemoveStaleTemporaryFiles(dir.path()), 2);
    EXPECT_EQ(Names(dir.path()).size(), 2u);
  }
  // Uncut, the new content is in place whole.
  ASSERT_TRUE(CopyFileReplacing(source, target));
  EXPECT_EQ(ReadFile(target), ReadFile(source));
}

// A full disk, a failing device or a folder that refuses the rename, at any
// step: false with the cause, the older file as it was, nothing beside it;
// and a new file that could not be written is not there at all.
TEST(ReplacingFile, AFailedWriteKeepsTheOlderFileAndNamesItsCause) {
  struct Case {
    ReplaceStep step;
    int error;
    const char* cause;
  } cases[] = {
      {ReplaceStep::kWrite, ENOSPC, "brak miejsca na dysku"},
      {ReplaceStep::kWrite, EDQUOT, "brak miejsca na dysku"},
      {ReplaceStep::kSync, EIO, "błąd sprzętu"},
      {ReplaceStep::kRename, EROFS, "plik jest niedostępny"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string target = dir.file("eksport.txt");
    ASSERT_TRUE(WriteFile(target, "older"));
    ScopedReplaceHook hook([&](ReplaceStep step, const std::string&) { return step == c.step ? c.error : 0; });
    errno = 0;
    EXPECT_FALSE(WriteFileReplacing(target, std::string(100000, 'n')));
    EXPECT_EQ(errno, c.error);
    EXPECT_EQ(FileErrorText(errno), c.cause);
    EXPECT_EQ(ReadFile(target), "older");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"eksport.txt"});
    errno = 0;
    EXPECT_FALSE(WriteFileReplacing(dir.file("nowy.txt"), "new"));
    EXPECT_EQ(errno, c.error);
    EXPECT_EQ(::access(dir.file("nowy.txt").c_str(), F_OK), -1);
    EXPECT_EQ(Names(dir.path()).size(), 1u);
  }
}

// A new file is its user's alone, or its group's too in a folder shared with
// a group; an existing file keeps its mode; a file reached through a link is
// replaced where it lies.
TEST(ReplacingFile, ModesOfNewAndReplacedFiles) {
  TempDir dir;
  const std::string shared = dir.file("biuro");
  ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
  ASSERT_EQ(::chmod(shared.c_str(), 02770), 0);
  ASSERT_TRUE(WriteFileReplacing(dir.file("prywatny.pdf"), "a"));
  ASSERT_TRUE(WriteFileReplacing(shared + "/wspolny.pdf", "b"));
  EXPECT_EQ(FileModeOf(dir.file("prywatny.pdf")), 0600u);
  EXPECT_EQ(FileModeOf(shared + "/wspolny.pdf"), 0660u);
  ASSERT_EQ(::chmod(dir.file("prywatny.pdf").c_str(), 0644), 0);
  ASSERT_TRUE(WriteFileReplacing(dir.file("prywatny.pdf"), "c"));
  EXPECT_EQ(FileModeOf(dir.file("prywatny.pdf")), 0644u);
  ASSERT_EQ(::symlink((shared + "/wspolny.pdf").c_str(), dir.file("link.pdf").c_str()), 0);
  ASSERT_TRUE(WriteFileReplacing(dir.file("link.pdf"), "d"));
  EXPECT_EQ(ReadFile(shared + "/wspolny.pdf"), "d");
  struct stat st {};
  ASSERT_EQ(::lstat(dir.file("link.pdf").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// What killed writers left in a folder of the user's files (an archive of a
// run killed before its rename, a planted one of another target) goes when
// something is written there next, once a minute old and its process is
// gone; a recent one, one of a live process and the user's own hidden files
// stay. A settings write leaves them (the start sweeps those folders).
TEST(ReplacingFile, AsidesOfDeadWritersGoWhenTheFolderIsWrittenNext) {
  TempDir dir;
  const std::string target = dir.file("FULLDB.kbak");
  ASSERT_TRUE(WriteFile(target, "older"));
  ChildProcess child = ChildProcess::Start([&](int) {
    SetReplaceHook([&](ReplaceStep step, const std::string&) {
      if (step == ReplaceStep::kRename) ::kill(::getpid(), SIGKILL);
      return 0;
    });
    WriteFileReplacing(target, std::string(100000, 'n'));
    return 1;
  });
  const pid_t dead = child.pid();
  ASSERT_EQ(child.Wait(), -SIGKILL);
  // The killed writer's aside, of its target alone, and its work lock.
  std::string killed;
  for (const std::string& name : Names(dir.path()))
    if (name.rfind(".FULLDB.kbak.", 0) == 0 && name.ends_with(".tmp")) killed = name;
  ASSERT_EQ(Names(dir.path()).size(), 3u);
  ASSERT_EQ(ReadFile(dir.file(killed)).size(), 100000u);
  const struct {
    std::string name;
    bool aged;
    bool goes;
  } planted[] = {
      {killed, true, true},
      {"." + killed + ".held", true, true},
      {".FRM0007_20260305_1410.kbak." + std::to_string(dead) + ".3.tmp", true, true},
      {"..Kopia całej bazy.kbak." + std::to_string(dead) + ".0.tmp." + std::to_string(dead) + ".1.tmp", true, true},
      {".Eksport 2026.kdx." + std::to_string(dead) + ".0.tmp", false, false},
      {kalder::testing::AsideName("Eksport 2025.kdx", ::getpid(), 9), true, false},
      {".notatki.txt", true, false},
  };
  const timespec old[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
  for (const auto& p : planted) {
    if (::access(dir.file(p.name).c_str(), F_OK) != 0) {
      ASSERT_TRUE(WriteFile(dir.file(p.name), "part"));
    }
    if (p.aged) {
      ASSERT_EQ(::utimensat(AT_FDCWD, dir.file(p.name).c_str(), old, 0), 0);
    }
  }
  ASSERT_TRUE(UpdateFileLocked(dir.file("settings.ini"), [](std::string& text) {
    text = "[Settings]\n";
    return true;
  }));
  for (const auto& p : planted) {
    EXPECT_EQ(::access(dir.file(p.name).c_str(), F_OK), 0) << p.name;
  }
  ASSERT_TRUE(WriteFileReplacing(target, "newer"));
  EXPECT_EQ(ReadFile(target), "newer");
  for (const auto& p : planted) {
    EXPECT_EQ(::access(dir.file(p.name).c_str(), F_OK) == 0, !p.goes) << p.name;
  }
}

// A writer of another workstation sharing the folder (a pid this machine
// does not know), paused with its aside written and aged past any rule, as
// a long archive read back: no sweep of this machine (the start's, the one
// before a file of the folder is written) takes its aside, which it holds;
// it commits whole, and leaves nothing beside its file.
TEST(ReplacingFile, AnotherWorkstationsAsideSurvivesTheSweepsWhileItsWriterLives) {
  TempDir dir;
  const std::string target = dir.file("FULLDB_20261231_1200.kbak");
  ASSERT_TRUE(WriteFile(target, "older"));
  const std::string content(100000, 'n');
  kalder::testing::Gate go;
  ChildProcess writer = ChildProcess::Start([&](int toParent) {
    return kalder::testing::RunAsOnAnotherMachine([&] {
      ReplacingFile file;
      if (!file.Open(target) || !file.Write(content)) return 1;
      kalder::testing::SignalParent(toParent);
      if (!go.Wait()) return 2;
      return file.Commit() ? 0 : 3;
    });
  });
  if (!writer.AwaitSignal()) {
    const int status = writer.Wait();
    if (status == kalder::testing::kNoOtherMachine) GTEST_SKIP() << "no pid namespace of its own here";
    FAIL() << "the writer ended with " << status;
  }
  const timespec old[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
  std::vector<std::string> asides;
  for (const std::string& name : Names(dir.path())) {
    if (name == "FULLDB_20261231_1200.kbak") continue;
    asides.push_back(name);
    ASSERT_EQ(::utimensat(AT_FDCWD, dir.file(name).c_str(), old, 0), 0);
  }
  ASSERT_FALSE(asides.empty());
  EXPECT_EQ(RemoveStaleAsides(dir.path()), 0);
  EXPECT_EQ(RemoveStaleTemporaryFiles(dir.path()), 0);
  ASSERT_TRUE(WriteFileReplacing(dir.file("FRM0007_20261231_1201.kbak"), "this machine's"));
  for (const std::string& name : asides) EXPECT_EQ(::access(dir.file(name).c_str(), F_OK), 0) << name;
  go.Open();
  EXPECT_EQ(writer.Wait(), 0);
  EXPECT_EQ(ReadFile(target), content);
  std::vector<std::string> names = Names(dir.path());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"FRM0007_20261231_1201.kbak", "FULLDB_20261231_1200.kbak"}));
}

// Writes into one folder in a row look through it only while something can
// have come there to go: an aside of a dead writer that came after the last
// write, or one the last write left for being young and that has aged since,
// goes at the next write however soon it comes.
TEST(ReplacingFile, AnAsideThatMayGoGoesAtTheNextWriteInItsFolder) {
  ChildProcess gone = ChildProcess::Start([](int) { return 0; });
  const pid_t dead = gone.pid();
  ASSERT_EQ(gone.Wait(), 0);
  const timespec aged[2] = {{std::time(nullptr) - 120, 0}, {std::time(nullptr) - 120, 0}};
  // The aside made only once the clock that stamps the folder is past the
  // last write's change, which an aside of the same tick could not tell.
  const auto plantAfterTheWrite = [](const std::string& folder, const std::string& aside) {
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    for (timespec now{};;) {
      ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
      if (now.tv_sec > st.st_ctim.tv_sec ||
          (now.tv_sec == st.st_ctim.tv_sec && now.tv_nsec > st.st_ctim.tv_nsec))
        break;
      ::usleep(1000);
    }
    ASSERT_TRUE(WriteFile(aside, "half"));
  };
  for (const bool beforeFirst : {false, true}) {
    TempDir dir;
    const std::string target = dir.file("DRA 09_2024.xml");
    const std::string aside = dir.file(".DRA 09_2024.xml." + std::to_string(dead) + ".1.tmp");
    if (beforeFirst) {
      ASSERT_TRUE(WriteFile(aside, "half"));
    }
    ASSERT_TRUE(WriteFileReplacing(target, "first"));
    if (beforeFirst) {
      EXPECT_EQ(ReadFile(aside), "half") << "young, it stays";
    } else {
      plantAfterTheWrite(dir.path(), aside);
    }
    ASSERT_EQ(::utimensat(AT_FDCWD, aside.c_str(), aged, 0), 0);
    ASSERT_TRUE(WriteFileReplacing(target, "second"));
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"DRA 09_2024.xml"}) << beforeFirst;
    EXPECT_EQ(ReadFile(target), "second");
    // The same before a new file.
    plantAfterTheWrite(dir.path(), aside);
    ASSERT_EQ(::utimensat(AT_FDCWD, aside.c_str(), aged, 0), 0);
    ASSERT_TRUE(WriteFileReplacing(dir.file("DRA 10_2024.xml"), "third"));
    std::vector<std::string> names = Names(dir.path());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"DRA 09_2024.xml", "DRA 10_2024.xml"})) << beforeFirst;
  }
}

// A new file written whole is nowhere in its folder until it is in place
// under its name: a writer killed at any step leaves nothing, and a file that
// came under the name meanwhile is replaced, as an older one would be.
TEST(ReplacingFile, ANewFileWrittenWholeLeavesNothingBesideIt) {
  {
    TempDir probe;
    const int fd = ::open(probe.path().c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) GTEST_SKIP() << "no files without a name in " << probe.path();
    ::close(fd);
  }
  for (const ReplaceStep step : {ReplaceStep::kWrite, ReplaceStep::kSync, ReplaceStep::kRename}) {
    TempDir dir;
    const std::string target = dir.file("DRA 09_2024.xml");
    ChildProcess child = ChildProcess::Start([&](int) {
      SetReplaceHook([&](ReplaceStep at, const std::string&) {
        if (at == step) ::kill(::getpid(), SIGKILL);
        return 0;
      });
      WriteFileReplacing(target, std::string(100000, 'k'));
      return 1;
    });
    ASSERT_EQ(child.Wait(), -SIGKILL) << static_cast<int>(step);
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>()) << static_cast<int>(step);
  }
  TempDir dir;
  const std::string target = dir.file("DRA 09_2024.xml");
  {
    ScopedReplaceHook hook([&](ReplaceStep step, const std::string&) {
      if (step == ReplaceStep::kRename && ::access(target.c_str(), F_OK) != 0)
        WriteFile(target, "another workstation's");
      return 0;
    });
    ASSERT_TRUE(WriteFileReplacing(target, "ours"));
  }
  EXPECT_EQ(ReadFile(target), "ours");
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"DRA 09_2024.xml"});
}

// Pids repeat (a restart, another workstation): asides left under the very
// names this process's next writes of a printout and of a setting would
// take never stop them (each takes the next name); the leftovers, whose pid
// runs here, stay for a later sweep.
TEST(ReplacingFile, ALeftoverUnderTheProgramsOwnPidNeverBlocksAWrite) {
  TempDir dir;
  std::vector<std::string> planted;
  // Leftovers under the next three names of target.
  const auto plant = [&](const std::string& target) {
    const std::string next = TemporarySiblingPath(target);
    const std::string stem = next.substr(0, next.rfind('.', next.size() - 5) + 1);
    const long n = std::stol(next.substr(stem.size()));
    for (long k = 1; k <= 3; ++k) {
      planted.push_back(stem + std::to_string(n + k) + ".tmp");
      ASSERT_TRUE(WriteFile(planted.back(), "left"));
    }
  };
  // Over an older copy: a new file takes no name beside it.
  const std::string pdf = dir.file("Faktura FV 1_2026.pdf");
  ASSERT_TRUE(WriteFile(pdf, "%PDF-1.4"));
  plant(pdf);
  ASSERT_TRUE(WriteFileReplacing(pdf, "%PDF-1.7"));
  const std::string ini = dir.file("database.ini");
  plant(ini);
  ASSERT_TRUE(UpdateFileLocked(ini, [](std::string& text) {
    text = "[backup]\nany=2026,12,31\n";
    return true;
  }));
  EXPECT_EQ(ReadFile(pdf), "%PDF-1.7");
  EXPECT_EQ(ReadFile(ini), "[backup]\nany=2026,12,31\n");
  for (const std::string& path : planted) EXPECT_EQ(ReadFile(path), "left") << path;
}

// Programs in sandboxes of their own (each the first process there, pid 1,
// which runs on every machine) writing one archive over an older one, each
// killed before its rename: more of them than the names a writer tries. No
// writer is refused a name, and once a minute old their asides go at the
// next write into the folder, whatever their pid: their work locks, which
// nobody holds, say their writers are gone.
TEST(ReplacingFile, AsidesOfKilledWritersOfOtherPidSpacesGoWhateverTheirPid) {
  TempDir dir;
  const std::string target = dir.file("FULLDB.kbak");
  ASSERT_TRUE(WriteFile(target, "older"));
  constexpr int kWriters = 105;
  constexpr int kKilled = 137;
  for (int i = 0; i < kWriters; ++i) {
    ChildProcess writer = ChildProcess::Start([&](int) {
      return kalder::testing::RunAsFirstOfItsPidSpace([&] {
        if (::getpid() != 1) return 2;
        SetReplaceHook([](ReplaceStep step, const std::string&) {
          if (step == ReplaceStep::kRename) ::_exit(kKilled);
          return 0;
        });
        return WriteFileReplacing(target, std::string(1000, 'n')) ? 3 : 4;
      });
    });
    const int status = writer.Wait();
    if (status == kalder::testing::kNoOtherMachine) GTEST_SKIP() << "no pid namespace of its own here";
    ASSERT_EQ(status, kKilled) << "writer " << i << " (4: refused)";
  }
  EXPECT_EQ(ReadFile(target), "older");
  ASSERT_EQ(Names(dir.path()).size(), 2u * kWriters + 1);  // each aside with its work lock
  // Young, they stay.
  ASSERT_TRUE(WriteFileReplacing(dir.file("FRM0001.kbak"), "another"));
  ASSERT_EQ(Names(dir.path()).size(), 2u * kWriters + 2);
  const timespec aged[2] = {{std::time(nullptr) - 120, 0}, {std::time(nullptr) - 120, 0}};
  for (const std::string& name : Names(dir.path())) {
    if (name.front() == '.') {
      ASSERT_EQ(::utimensat(AT_FDCWD, dir.file(name).c_str(), aged, 0), 0);
    }
  }
  ASSERT_TRUE(WriteFileReplacing(target, "newer"));
  std::vector<std::string> names = Names(dir.path());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"FRM0001.kbak", "FULLDB.kbak"}));
  EXPECT_EQ(ReadFile(target), "newer");
}

// A folder that cannot be synced once the file is in place (a failing
// device): the write fails with the sync's cause and says the file was
// written but may not survive a power loss; the new content is in place
// whole and nothing stands beside it. So for a new file, a file replaced, a
// copy and a setting.
TEST(ReplacingFile, AFolderSyncFailingAfterTheFileIsInPlaceIsTold) {
  TempDir dir;
  const std::string replaced = dir.file("JPK_V7M.xml");
  const std::string source = dir.file("zrodlo.xml");
  const std::string ini = dir.file("settings.ini");
  ASSERT_TRUE(WriteFile(replaced, "older"));
  ASSERT_TRUE(WriteFile(source, "source"));
  const std::vector<std::string> before = {"JPK_V7M.xml", "zrodlo.xml"};
  ScopedReplaceHook hook(
      [](ReplaceStep step, const std::string&) { return step == ReplaceStep::kSyncFolder ? EIO : 0; });
  struct Case {
    const char* what;
    std::function<bool()> write;
    std::string path, content;
  };
  const Case cases[] = {
      {"a new file", [&] { return WriteFileReplacing(dir.file("KEDU.xml"), "new"); },
       dir.file("KEDU.xml"), "new"},
      {"a file replaced", [&] { return WriteFileReplacing(replaced, "newer"); }, replaced, "newer"},
      {"a copy", [&] { return CopyFileReplacing(source, dir.file("kopia.xml")); },
       dir.file("kopia.xml"), "source"},
      {"a setting",
       [&] {
         const bool written = UpdateFileLocked(ini, [](std::string& text) {
           text = "[S]\nk=1\n";
           return true;
         });
         errno = LastFileUpdateError();
         return written;
       },
       ini, "[S]\nk=1\n"},
  };
  for (const Case& c : cases) {
    errno = 0;
    EXPECT_FALSE(c.write()) << c.what;
    const int error = errno;
    EXPECT_TRUE(IsNotDurableError(error)) << c.what << " " << error;
    EXPECT_EQ(SyncErrorOf(error), EIO) << c.what;
    EXPECT_EQ(FileErrorText(error),
              "plik zapisano, ale system nie potwierdził jego utrwalenia na dysku, więc plik może "
              "nie przetrwać awarii zasilania (błąd sprzętu)")
        << c.what;
    EXPECT_EQ(ReadFile(c.path), c.content) << c.what;
  }
  std::vector<std::string> names = Names(dir.path());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".settings.ini.lock", "JPK_V7M.xml", "KEDU.xml",
                                             "kopia.xml", "settings.ini", "zrodlo.xml"}));
}

// A new file only: never over one that stands there, also one that came
// while the copy was written; nothing is left beside it.
TEST(ReplacingFile, ACopyAsNewNeverReplacesAFile) {
  TempDir dir;
  const std::string source = dir.file("base.frm");
  ASSERT_TRUE(WriteFile(source, "base form"));
  const std::string target = dir.file("own.frm");
  ASSERT_TRUE(WriteFile(target, "edited"));
  std::string failed;
  errno = 0;
  EXPECT_FALSE(CopyFileAsNew(source, target, &failed));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(failed, target);
  EXPECT_EQ(ReadFile(target), "edited");
  ASSERT_EQ(::unlink(target.c_str()), 0);
  {
    ScopedReplaceHook hook([&](ReplaceStep step, const std::string&) {
      if (step == ReplaceStep::kRename) WriteFile(target, "another workstation's");
      return 0;
    });
    EXPECT_FALSE(CopyFileAsNew(source, target, &failed));
    EXPECT_EQ(errno, EEXIST);
  }
  EXPECT_EQ(ReadFile(target), "another workstation's");
  EXPECT_EQ(Names(dir.path()).size(), 2u);
  ASSERT_EQ(::unlink(target.c_str()), 0);
  ASSERT_TRUE(CopyFileAsNew(source, target));
  EXPECT_EQ(ReadFile(target), "base form");
}

// A copy that fails names the file it failed on: the source it could not
// read, else the target it could not make.
TEST(ReplacingFile, ACopyNamesTheFileItFailedOn) {
  TempDir dir;
  ASSERT_TRUE(WriteFile(dir.file("FRM.MDB"), "template"));
  ASSERT_EQ(::mkdir(dir.file("folder").c_str(), 0700), 0);
  const struct {
    std::string source;
    std::string target;
    std::string failed;
    int error;
  } cases[] = {
      {dir.file("brak.MDB"), dir.file("FRM0002.MDB"), dir.file("brak.MDB"), ENOENT},
      {dir.file("folder"), dir.file("FRM0002.MDB"), dir.file("folder"), EISDIR},
      {dir.file("FRM.MDB"), dir.file("brak/FRM0002.MDB"), dir.file("brak/FRM0002.MDB"), ENOENT},
  };
  for (const auto& c : cases) {
    for (const bool asNew : {false, true}) {
      std::string failed;
      errno = 0;
      EXPECT_FALSE(asNew ? CopyFileAsNew(c.source, c.target, &failed)
                         : CopyFileReplacing(c.source, c.target, &failed));
      EXPECT_EQ(errno, c.error) << c.source;
      EXPECT_EQ(failed, c.failed);
      EXPECT_EQ(::access(c.target.c_str(), F_OK), -1);
    }
  }
}

// The cause every "Przyczyna:" of a file failure gives: a full disk or quota
// is no space, a read-only file system or a missing right is no access, a
// failing device is the device.
TEST(FileErrors, EachErrnoIsToldByItsCause) {
  struct Case {
    int error;
    std::string cause;
  } cases[] = {
      {ENOSPC, "brak miejsca na dysku"},  {EDQUOT, "brak miejsca na dysku"},
      {EFBIG, "brak miejsca na dysku"},   {EROFS, "plik jest niedostępny"},
      {EACCES, "plik jest niedostępny"},  {EPERM, "plik jest niedostępny"},
      {EIO, "błąd sprzętu"},              {ENOENT, "nie znaleziono pliku"},
      {ENOTDIR, "zła ścieżka"},           {EMFILE, "zbyt wiele otwartych plików"},
      {EBUSY, "wielodostęp"},             {EEXIST, "plik o tej nazwie już istnieje"},
      {ENOTEMPTY, "katalog nie jest pusty"},
      // Polish texts only, also where the system has none of the program's.
      {EBADF, "nieprawidłowy uchwyt pliku"}, {ESPIPE, "błąd pozycjonowania w pliku"},
      {EINVAL, "błąd systemu nr " + std::to_string(EINVAL)},
  };
  for (const Case& c : cases) EXPECT_EQ(FileErrorText(c.error), c.cause) << c.error;
}

}  // namespace
}  // namespace platform::win
