#include "platform/win/folders.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

#include "platform/testing/childprocess.h"
#include "platform/testing/tempdir.h"
#include "platform/testing/tempnames.h"
#include "platform/win/fileupdate.h"
#include "platform/win/worklock.h"

namespace platform::win {
namespace {

using kalder::testing::ScopedEnv;

TEST(Folders, OverridesThenXdgThenHome) {
  ScopedEnv home("HOME", "/home/anna");
  {
    ScopedEnv config("KALDER_CONFIG_DIR", std::nullopt), data("KALDER_DATA_DIR", std::nullopt);
    ScopedEnv xdgConfig("XDG_CONFIG_HOME", std::nullopt), xdgData("XDG_DATA_HOME", std::nullopt);
    EXPECT_EQ(ConfigDir(), "/home/anna/.config/Kalder");
    EXPECT_EQ(CommonDocumentsDir(), "/home/anna/.local/share");
    EXPECT_EQ(DefaultDatabaseDir(), "/home/anna/.local/share/Kalder/Dane");

    ScopedEnv xdgConfigSet("XDG_CONFIG_HOME", "/cfg/"), xdgDataSet("XDG_DATA_HOME", "/data");
    EXPECT_EQ(ConfigDir(), "/cfg/Kalder");
    EXPECT_EQ(CommonDocumentsDir(), "/data");

    ScopedEnv relative("XDG_CONFIG_HOME", "relative/cfg");  // not absolute: ignored
    EXPECT_EQ(ConfigDir(), "/home/anna/.config/Kalder");
  }
  ScopedEnv config("KALDER_CONFIG_DIR", "/tmp/k/config/"), data("KALDER_DATA_DIR", "/tmp/k/data");
  EXPECT_EQ(ConfigDir(), "/tmp/k/config");
  // Files the user keeps: the documents folder once it is there, else home,
  // never the data folder.
  kalder::testing::TempDir user;
  ScopedEnv userHome("HOME", user.path()), documents("XDG_DOCUMENTS_DIR", std::nullopt);
  EXPECT_EQ(UserDocumentsDir(), user.path());
  ASSERT_TRUE(CreateDirectories(user.file("Documents")));
  EXPECT_EQ(UserDocumentsDir(), user.file("Documents"));
  EXPECT_EQ(CommonDocumentsDir(), "/tmp/k/data");
  EXPECT_EQ(DefaultDatabaseDir(), "/tmp/k/data/Kalder/Dane");
}

TEST(Folders, ProgramAndTemporaryFolders) {
  {
    ScopedEnv program("KALDER_PROGRAM_DIR", std::nullopt);
    char exe[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    const std::string exePath = exe;
    EXPECT_EQ(ProgramDir(), exePath.substr(0, exePath.rfind('/')));
  }
  ScopedEnv program("KALDER_PROGRAM_DIR", "/opt/kalder/bin");
  EXPECT_EQ(ProgramDir(), "/opt/kalder/bin");

  ScopedEnv tmp("TMPDIR", std::nullopt);
  EXPECT_EQ(platform::win::TempDir(), "/tmp");
  ScopedEnv tmpSet("TMPDIR", "/var/tmp/");
  EXPECT_EQ(platform::win::TempDir(), "/var/tmp");
}

TEST(Folders, JoinPathAndCreateDirectories) {
  EXPECT_EQ(JoinPath("/dane", "USER"), "/dane/USER");
  EXPECT_EQ(JoinPath("/dane/", "/USER"), "/dane/USER");
  EXPECT_EQ(JoinPath("/", "tmp"), "/tmp");
  EXPECT_EQ(JoinPath("", "a"), "a");
  EXPECT_EQ(JoinPath("a", ""), "a");

  kalder::testing::TempDir dir;
  const std::string nested = JoinPath(dir.path(), "BUSINESS/0007/EMPLOYEE");
  EXPECT_TRUE(CreateDirectories(nested));
  EXPECT_TRUE(CreateDirectories(nested));  // existing is fine
  EXPECT_EQ(access(nested.c_str(), W_OK), 0);
  ASSERT_TRUE(kalder::testing::WriteFile(dir.file("plik"), "x"));
  EXPECT_FALSE(CreateDirectories(dir.file("plik/sub")));
  EXPECT_FALSE(CreateDirectories(""));
}

unsigned ModeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Folders the program makes are its user's alone, whatever the creation mask,
// or its group's too inside a folder shared with a group (the set-group-ID
// bit passed on); a folder that exists is never changed.
TEST(Folders, NewFoldersArePrivateUnlessTheirParentIsShared) {
  kalder::testing::TempDir dir;
  const mode_t mask = ::umask(022);
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  EXPECT_TRUE(CreateDirectories(dir.file("Kalder/Dane")));
  EXPECT_EQ(ModeOf(dir.file("Kalder")), 0700u);
  EXPECT_EQ(ModeOf(dir.file("Kalder/Dane")), 0700u);

  const std::string office = dir.file("biuro");
  ASSERT_EQ(::mkdir(office.c_str(), 0700), 0);
  ASSERT_EQ(::chmod(office.c_str(), 02770), 0);
  EXPECT_TRUE(CreateDirectories(office + "/Dane/USER"));
  EXPECT_EQ(ModeOf(office + "/Dane"), 02770u);
  EXPECT_EQ(ModeOf(office + "/Dane/USER"), 02770u);
  EXPECT_EQ(NewFileMode(office), 0660u);
  EXPECT_EQ(NewFileMode(dir.file("Kalder")), 0600u);

  ASSERT_EQ(::mkdir(dir.file("stary").c_str(), 0755), 0);
  EXPECT_TRUE(CreateDirectories(dir.file("stary")));
  EXPECT_TRUE(CreateFolder(dir.file("stary")));
  EXPECT_EQ(ModeOf(dir.file("stary")), 0755u);
  ::umask(mask);
}

// The program's temporary files live in a folder of its own process, private,
// named by the process and its pid space and held by its work lock; a normal
// end takes it away, and one a killed process left goes at the next start.
TEST(Folders, EachProcessKeepsItsTemporaryFilesInAFolderOfItsOwn) {
  kalder::testing::TempDir tmp;
  ScopedEnv tmpdir("TMPDIR", tmp.path());
  const std::string mine = ProgramTempDir();
  EXPECT_EQ(mine.rfind(tmp.file("kalder-" + std::to_string(::getpid()) + "-"), 0), 0u) << mine;
  EXPECT_EQ(ModeOf(mine), 0700u);
  EXPECT_EQ(ProgramTempDir(), mine);

  std::string ended, killed;
  for (const bool normally : {true, false}) {
    kalder::testing::ChildProcess child = kalder::testing::ChildProcess::Start([&](int toParent) {
      const std::string folder = ProgramTempDir() + "\n";
      if (!kalder::testing::WriteFile(ProgramTempDir() + "/JPK_V7M_1.xml", "rejestry")) return 2;
      if (::write(toParent, folder.data(), folder.size()) != static_cast<ssize_t>(folder.size())) return 3;
      if (normally) std::exit(0);  // static objects end as at the program's end
      return 0;                    // _exit: as a killed process, nothing tidied
    });
    std::string folder = child.ReadAll();
    EXPECT_EQ(child.Wait(), 0);
    ASSERT_FALSE(folder.empty());
    folder.pop_back();
    (normally ? ended : killed) = folder;
  }
  EXPECT_NE(::access(ended.c_str(), F_OK), 0);
  ASSERT_EQ(::access((killed + "/JPK_V7M_1.xml").c_str(), F_OK), 0);
  const timespec old[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
  // A sandbox's program whose pid runs here too: its name says another pid
  // space, so only its work lock and age tell (no lock of an older release).
  const std::string sandboxed = tmp.file("kalder-" + std::to_string(::getpid()) + "-" +
                                         kalder::testing::OtherSpaceTag() + "-0");
  ASSERT_EQ(::mkdir(sandboxed.c_str(), 0700), 0);
  ASSERT_EQ(::utimensat(AT_FDCWD, killed.c_str(), old, 0), 0);
  ASSERT_EQ(::utimensat(AT_FDCWD, mine.c_str(), old, 0), 0);
  ASSERT_EQ(::utimensat(AT_FDCWD, sandboxed.c_str(), old, 0), 0);
  EXPECT_EQ(RemoveStaleTemporaryFiles(tmp.path()), 2);
  EXPECT_NE(::access(killed.c_str(), F_OK), 0);
  EXPECT_NE(::access(sandboxed.c_str(), F_OK), 0);
  EXPECT_EQ(::access(mine.c_str(), F_OK), 0) << "a running process keeps its own";
  // It holds it: no other pid space's sweep takes it either.
  EXPECT_TRUE(IsWorkHeld(mine));
}

}  // namespace
}  // namespace platform::win
