// The program's own files in a folder shared by a group (lock files,
// settings files) count only as what they claim: a regular file of the
// folder, never a link's target.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>

#include "platform/testing/tempdir.h"
#include "platform/win/fileerrors.h"
#include "platform/win/fileupdate.h"
#include "platform/win/folders.h"
#include "platform/win/profile.h"
#include "platform/win/worklock.h"

namespace platform::win {
namespace {

using kalder::testing::ReadFile;
using kalder::testing::TempDir;
using kalder::testing::WriteFile;

// A folder of the group, as an office shares its database folder.
std::string SharedFolder(const TempDir& dir) {
  const std::string shared = dir.file("biuro");
  EXPECT_EQ(::mkdir(shared.c_str(), 0700), 0);
  EXPECT_EQ(::chmod(shared.c_str(), 02770), 0);
  return shared;
}

bool IsLink(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// What another account of the group may put under a lock file's name: a
// link to a file of another folder (its owner's), a folder, a pipe, a second
// name of another folder's file. Each is refused and named, with the errno
// of its kind; the file it leads to keeps every byte; the entry stays; no
// sweep takes what it guards for free.
TEST(LockFiles, AnythingButARegularFileOfTheFolderIsRefusedAndLeftAsItIs) {
  TempDir dir;
  const std::string shared = SharedFolder(dir);
  const std::string outside = dir.file("cudzy.txt");
  const std::string content = "zawartość innego pliku\n";
  struct Case {
    const char* what;
    std::function<void(const std::string& lock)> plant;
    int error;
    const char* named;
  };
  const Case cases[] = {
      {"a link",
       [&](const std::string& lock) { ASSERT_EQ(::symlink(outside.c_str(), lock.c_str()), 0); },
       ELOOP, "jest dowiązaniem symbolicznym (do "},
      {"a folder", [](const std::string& lock) { ASSERT_EQ(::mkdir(lock.c_str(), 0770), 0); },
       EISDIR, "jest katalogiem"},
      {"a pipe", [](const std::string& lock) { ASSERT_EQ(::mkfifo(lock.c_str(), 0660), 0); },
       EINVAL, "nie jest zwykłym plikiem"},
      {"a hard link",
       [&](const std::string& lock) { ASSERT_EQ(::link(outside.c_str(), lock.c_str()), 0); },
       EMLINK, "ma więcej niż jedną nazwę"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(WriteFile(outside, content));
    const std::string entry = shared + "/FRM0001.MDB";
    for (const std::string& lock : {WorkLockPath(entry), HiddenSidecarPath(entry, ".ldb")}) {
      c.plant(lock);
      errno = 0;
      EXPECT_EQ(OpenOrCreateFile(lock, O_RDWR), -1);
      EXPECT_EQ(errno, c.error);
      const std::string told = UnusableFileText(lock, c.error);
      EXPECT_NE(told.find("Plik " + lock + " " + c.named), std::string::npos) << told;
      EXPECT_TRUE(IsWorkHeld(entry)) << "what cannot be told is kept";
      if (lock == WorkLockPath(entry)) {
        WorkLock hold;
        EXPECT_FALSE(hold.Hold(entry));
        EXPECT_EQ(errno, c.error);
      }
      struct stat st {};
      EXPECT_EQ(::lstat(lock.c_str(), &st), 0) << "the entry stays";
      EXPECT_EQ(ReadFile(outside), content);
      std::filesystem::remove(lock);
    }
  }
}

// This account's own lock file that an older release left 0600 in a shared
// folder is given the group's part of the mode when next used; another
// account's is named with its owner and the mode it needs (the accounts
// test shows it with two accounts).
TEST(LockFiles, AnOwnLockFileOfAnOlderReleaseIsMadeTheGroups) {
  TempDir dir;
  const std::string shared = SharedFolder(dir);
  const std::string lock = shared + "/.MAIN.MDB.ldb";
  ASSERT_TRUE(WriteFile(lock, ""));
  ASSERT_EQ(::chmod(lock.c_str(), 0600), 0);
  const int fd = OpenOrCreateFile(lock, O_RDWR);
  ASSERT_GE(fd, 0);
  ::close(fd);
  struct stat st {};
  ASSERT_EQ(::stat(lock.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0660u);
}

// A settings file of a shared folder that is a link another account may have
// made is never written through: the write is refused, the link stays, the
// file it leads to keeps every byte, and the cause names the link. Nor is it
// read: its target's keys never stand for the folder's. A lock file of a
// setting that is a folder names itself as the cause.
TEST(LockFiles, ASettingsFileOfASharedFolderIsNeverWrittenThroughALink) {
  TempDir dir;
  const std::string shared = SharedFolder(dir);
  const std::string other = dir.file("cudze.ini");
  const std::string content = "[database]\ngen=12\n";
  ASSERT_TRUE(WriteFile(other, content));
  const std::string ini = shared + "/database.ini";
  ASSERT_EQ(::symlink(other.c_str(), ini.c_str()), 0);
  EXPECT_EQ(GetPrivateProfileInt("database", "gen", 0, ini), 0);
  EXPECT_FALSE(WritePrivateProfileString("backup", "any", "20260105", ini));
  EXPECT_EQ(LastFileUpdateError(), ELOOP);
  EXPECT_NE(LastFileUpdateCause().find("Plik " + ini + " jest dowiązaniem symbolicznym (do " +
                                       other + ")"),
            std::string::npos)
      << LastFileUpdateCause();
  EXPECT_FALSE(ReplaceFileLocked(ini, "[database]\ngen=70\n"));
  EXPECT_TRUE(IsLink(ini));
  EXPECT_EQ(ReadFile(other), content);

  const std::string settings = shared + "/settings.ini";
  ASSERT_EQ(::mkdir((shared + "/.settings.ini.lock").c_str(), 0770), 0);
  EXPECT_FALSE(WritePrivateProfileString("S", "K", "1", settings));
  EXPECT_EQ(LastFileUpdateError(), EISDIR);
  EXPECT_NE(LastFileUpdateCause().find("Plik " + shared + "/.settings.ini.lock jest katalogiem"),
            std::string::npos)
      << LastFileUpdateCause();
  EXPECT_FALSE(std::filesystem::exists(settings));
}

}  // namespace
}  // namespace platform::win
