/*
 * Runs the file and folder helpers on real files in temporary folders: creating, copying and
 * deleting, telling whether a file is in use, making safe file names and listing numbered form
 * sets. Messages meant for the user are recorded by ScopedMsgBoxAnswers and compared afterwards.
 * The lock tests fork a child, because record locks belong to a process and never conflict with
 * its own requests. The form sets are found through a registry value written inside a sandbox.
 */
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "base/files/filefolders.h"
#include "base/files/formsets.h"
#include "base/msgbox/msgbox_answers.h"
#include "platform/testing/tempdir.h"
#include "platform/win/registry.h"

namespace fs = std::filesystem;
using kalder::testing::ReadFile;
using kalder::testing::ScopedSandbox;
using kalder::testing::TempDir;

namespace {

// Writes a file, making its folders first.
void WriteWithFolders(const std::string& path, const std::string& content) {
  // Folders that exist already are no error, so several files can go into the same one.
  fs::create_directories(fs::path(path).parent_path());
  kalder::testing::WriteFile(path, content);
}

}  // namespace

TEST(FileFolders, CreateFolderPathMakesEveryLevelAndReportsTheFirstFailure) {
  TempDir dir;
  ScopedMsgBoxAnswers answers;
  // The doubled and the trailing slash add no level of their own.
  EXPECT_TRUE(CreateFolderPath(dir.file("a/b//c/")));
  EXPECT_TRUE(fs::is_directory(dir.file("a/b/c")));
  EXPECT_TRUE(CreateFolderPath(dir.file("a/b")));
  EXPECT_TRUE(answers.asked().empty());

  // A plain file stands where a folder is needed. Creation stops at that level, so there is one
  // message, and it names "plik" and not the deeper folders.
  WriteWithFolders(dir.file("plik"), "x");
  EXPECT_FALSE(CreateFolderPath(dir.file("plik/x/y")));
  ASSERT_EQ(answers.asked().size(), 1u);
  EXPECT_EQ(answers.lastText(), "Nie można utworzyć katalogu  " + dir.file("plik"));
  EXPECT_EQ(answers.asked()[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
}

TEST(FileFolders, CopyTreeCopiesIntoAnExistingFolderOrAsTheTarget) {
  TempDir dir;
  WriteWithFolders(dir.file("src/a.txt"), "");
  fs::create_directories(dir.file("src/sub"));
  WriteWithFolders(dir.file("src/sub/b.txt"), "b");
  // The target does not exist, so it becomes the copy itself, and its missing parent is made as
  // well.
  EXPECT_TRUE(CopyTree(dir.file("src"), dir.file("new/copy")));
  EXPECT_EQ(ReadFile(dir.file("new/copy/sub/b.txt")), "b");

  fs::create_directories(dir.file("existing"));
  // The target exists this time, so the tree goes inside it under its own name.
  EXPECT_TRUE(CopyTree(dir.file("src"), dir.file("existing")));
  EXPECT_EQ(ReadFile(dir.file("existing/src/sub/b.txt")), "b");

  EXPECT_TRUE(CopyTree(dir.file("src/sub/b.txt"), dir.file("c.txt")));
  EXPECT_EQ(ReadFile(dir.file("c.txt")), "b");
  EXPECT_FALSE(CopyTree(dir.file("none"), dir.file("x")));
}

TEST(FileFolders, CopyFilesMatchesWithoutCaseAndSkipsFolders) {
  TempDir dir;
  WriteWithFolders(dir.file("prog/Faktura.RTF"), "f");
  WriteWithFolders(dir.file("prog/umowa.rtf"), "u");
  WriteWithFolders(dir.file("prog/inne.txt"), "i");
  // A folder whose name matches the pattern, which must not be copied.
  fs::create_directories(dir.file("prog/katalog.rtf"));
  fs::create_directories(dir.file("TEMPLATE"));
  // An older file of the same name, to be overwritten.
  WriteWithFolders(dir.file("TEMPLATE/umowa.rtf"), "old");
  CopyFiles(dir.file("prog/*.rtf"), dir.file("TEMPLATE"));
  EXPECT_EQ(ReadFile(dir.file("TEMPLATE/Faktura.RTF")), "f");
  EXPECT_EQ(ReadFile(dir.file("TEMPLATE/umowa.rtf")), "u");
  EXPECT_FALSE(fs::exists(dir.file("TEMPLATE/inne.txt")));
  EXPECT_FALSE(fs::exists(dir.file("TEMPLATE/katalog.rtf")));
}

TEST(FileFolders, DeletingTreesAndFolders) {
  TempDir dir;
  WriteWithFolders(dir.file("t/a/b.txt"), "b");
  EXPECT_TRUE(DeleteTree(dir.file("t")));
  EXPECT_FALSE(PathExists(dir.file("t")));
  // Deleting what is no longer there reports failure, so a second call gives false.
  EXPECT_FALSE(DeleteTree(dir.file("t")));

  WriteWithFolders(dir.file("f/a/b.txt"), "b");
  WriteWithFolders(dir.file("f/c.txt"), "c");
  EXPECT_TRUE(DeleteFolder(dir.file("f")));
  EXPECT_FALSE(PathExists(dir.file("f")));
  EXPECT_FALSE(DeleteFolder(dir.file("f")));
}

TEST(FileFolders, FileInUseWhenAnotherHolderWritesIt) {
  TempDir dir;
  const std::string path = dir.file("FRM0001.MDB");
  WriteWithFolders(path, "db");
  EXPECT_FALSE(IsFileInUse(path));
  EXPECT_FALSE(IsFileInUse(dir.file("brak.MDB")));

  // Open for writing on this machine.
  {
    // A descriptor open for writing is enough to count as use, with no lock on the file.
    const int fd = open(path.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(IsFileInUse(path));
    close(fd);
  }
  EXPECT_FALSE(IsFileInUse(path));

  // A lock held by another process (as another workstation's engine holds one);
  // the child keeps the file open read-only so only the lock tells.
  int ready[2];
  int release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  const pid_t child = fork();
  if (child == 0) {
    const int fd = open(path.c_str(), O_RDONLY);
    struct flock lock {};
    // A read lock, because a write lock needs a descriptor open for writing. Byte 100 lies past
    // the end of the two-byte file, which record locks allow.
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 100;
    lock.l_len = 1;
    fcntl(fd, F_SETLK, &lock);
    char c = 1;
    (void)!write(ready[1], &c, 1);
    (void)!read(release[0], &c, 1);
    // Leaves at once, so the child does not return into the test and run the destructor of its
    // copy of dir.
    _exit(0);
  }
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  EXPECT_TRUE(IsFileInUse(path));
  (void)!write(release[1], &c, 1);
  // The lock is surely gone only when the child has ended, so this wait comes before the last
  // check.
  waitpid(child, nullptr, 0);
  EXPECT_FALSE(IsFileInUse(path));
}

TEST(FileFolders, ProbingForLocksKeepsThisProcesssOwnLocks) {
  TempDir dir;
  const std::string path = dir.file("MAIN.MDB");
  WriteWithFolders(path, "db");
  const int fd = open(path.c_str(), O_RDONLY);
  struct flock lock {};
  lock.l_type = F_RDLCK;
  lock.l_whence = SEEK_SET;
  lock.l_len = 1;
  ASSERT_EQ(fcntl(fd, F_SETLK, &lock), 0);
  // Closing any descriptor of a file drops all record locks the process holds on it. A probe that
  // simply opened and closed the file would lose the lock set above. The result is not used here;
  // what counts is that the lock remains.
  IsFileInUse(path);
  // A child asking for a write lock must still be refused: our lock survived.
  const pid_t child = fork();
  if (child == 0) {
    const int cfd = open(path.c_str(), O_RDWR);
    struct flock w {};
    w.l_type = F_WRLCK;
    w.l_whence = SEEK_SET;
    w.l_len = 1;
    // The exit status carries the answer to the parent: 0 when the lock was granted, 1 when it was
    // refused.
    _exit(fcntl(cfd, F_SETLK, &w) == 0 ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  close(fd);
}

TEST(FileFolders, SafeFileNames) {
  // Polish letters become their plain Latin ones. A space, slash, dot or other sign turns into one
  // underscore per character, so the three-byte euro sign gives just one; '~' and '_' stay.
  EXPECT_EQ(MakeSafeFileName("Łódź 2024/01"), "Lodz_2024_01");
  EXPECT_EQ(MakeSafeFileName("ZAŻÓŁĆ gęślą jaźń~_x"), "ZAZOLC_gesla_jazn~_x");
  EXPECT_EQ(MakeSafeFileName("a€b.c"), "a_b_c");
}

TEST(FormSets, OnlyNumberedFoldersAreSets) {
  ScopedSandbox sandbox;
  TempDir forms;
  // Just 1, 3 and 0 count as sets: "02" has a leading zero, "-4" a sign, and "abc" is no number.
  for (const char* name : {"1", "02", "abc", "3", "-4", "0"})
    fs::create_directories(forms.file(name));
  WriteWithFolders(forms.file("1/forms.inf"), "Ałbum formularzy\r\nsecond line\r\n");
  WriteWithFolders(forms.file("5"), "a file, not a set");
  platform::win::RegSetValue(platform::win::RegRoot::ClassesRoot, "Software\\Orvik\\Setup\\Map",
                             "Forms", platform::win::RegValue::String(forms.path() + "/"));
  // The registry value ends in a slash, and the folder comes back without it.
  ASSERT_EQ(GetFormsFolder(), forms.path());

  const std::vector<FormSet> sets = ListFormSets(GetFormsFolder());
  // Sets are ordered by number, with 0 last. The name is the first line of forms.inf without its
  // line end, or one made from the number when that file is absent.
  ASSERT_EQ(sets.size(), 3u);
  EXPECT_EQ(sets[0].number, 1);
  EXPECT_EQ(sets[0].name, "Ałbum formularzy");
  EXPECT_EQ(sets[1].number, 3);
  EXPECT_EQ(sets[1].name, "Zestaw nr 3");
  EXPECT_EQ(sets[2].number, 0);
  EXPECT_EQ(sets[2].name, "Zestaw podstawowy");
}
