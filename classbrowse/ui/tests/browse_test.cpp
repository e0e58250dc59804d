// Browse as the program calls it: through the shell's functions, loading the
// built libraries from a program folder of the test.
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QComboBox>
#include <cstring>

#include "base/msgbox/msgbox_answers.h"
#include "classbrowse/ui/browserun.h"
#include "classbrowse/ui/maindlg.h"
#include "classbrowse/ui/tests/browsetest.h"
#include "classbrowse/ui/tests/programfolder.h"
#include "shell/app/apphelpers.h"

namespace classbrowse_test {
namespace {

using BrowseFn = bool (*)(void* parent, int fontIndex, char* code);

// Keys on the browser's list, whichever copy of the library shows it.
void Keys(QWidget& dlg, std::initializer_list<int> keys) {
  for (int key : keys) SendKey(dlg.findChild<QListWidget*>(), key);
}

class BrowseExportTest : public BrowseTest {
 protected:
  // gtest builds the fixture anew for each test, so each has its own ProgramFolder object; some
  // tests below overwrite or remove its list files.
  ProgramFolder folder_;
};

TEST_F(BrowseExportTest, TheShellsFunctionsHandBackTheChosenCode) {
  struct Case {
    bool (*browse)(void*, std::string&);
    std::string start;
    std::initializer_list<int> keys;
    bool chosen;
    std::string code;
  };
  // In the first case the list opens inside "0101 2" with the up item selected, so Down reaches
  // the first child, a leaf, and Return chooses it. In the second, Return enters the first
  // top-level item and two Downs pass from its up item to its second child. In the third, the
  // selection moves but Escape must leave the starting code alone.
  const Case cases[] = {
      {&BrowseCnClassification, "0101 2", {Qt::Key_Down, Qt::Key_Return}, true, "0101 21 00"},
      {&BrowsePkwiu2008, "", {Qt::Key_Return, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, true, "02"},
      {&BrowseCnClassification, "0101", {Qt::Key_Down, Qt::Key_Escape}, false, "0101"},
  };
  for (const Case& c : cases) {
    ModalScript script;
    // The step has to be queued beforehand, since browse returns only when its dialog has closed.
    // The check of left() below shows that the dialog did open.
    script.Push([&](QWidget& dlg) { Keys(dlg, c.keys); });
    std::string code = c.start;
    EXPECT_EQ(c.chosen, c.browse(nullptr, code)) << c.code;
    EXPECT_EQ(c.code, code);
    EXPECT_EQ(0u, script.left());
  }
}

TEST_F(BrowseExportTest, BrowseReadsTenCharactersAndWritesElevenBytesOnlyWhenChosen) {
  void* lib = dlopen(folder_.Library("libnomexa.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(nullptr, lib);
  auto browse = reinterpret_cast<BrowseFn>(dlsym(lib, "Browse"));
  ASSERT_NE(nullptr, browse);
  char buffer[32];
  // A filler that is neither zero nor part of a code makes any stray write, or a missing
  // terminator, show up in the checks below.
  std::memset(buffer, 0x7F, sizeof buffer);
  // Ten characters and more, with no zero after them: the first ten are the
  // starting code, a leaf, which opens selected.
  std::memcpy(buffer, "0101 21 0099", 12);
  {
    ModalScript script;
    script.Push([&](QWidget& dlg) { Keys(dlg, {Qt::Key_Return}); });
    EXPECT_TRUE(browse(nullptr, 0, buffer));
  }
  // The code takes indexes 0 to 9 and the zero replaces the first '9' at index 10; the second '9'
  // at index 11 must survive.
  EXPECT_STREQ("0101 21 00", buffer);
  // The byte after the eleven written is as it was.
  EXPECT_EQ('9', buffer[11]);
  EXPECT_EQ(0x7F, buffer[12]);

  // Cancel: false, the buffer as it was.
  char before[32];
  std::memcpy(before, buffer, sizeof buffer);
  {
    ModalScript script;
    // Up moves the selection off the starting leaf first, so the cancel is tested with another
    // item selected.
    script.Push([&](QWidget& dlg) { Keys(dlg, {Qt::Key_Up, Qt::Key_Escape}); });
    EXPECT_FALSE(browse(nullptr, 0, buffer));
  }
  EXPECT_EQ(0, std::memcmp(before, buffer, sizeof buffer));

  // No buffer: only browsing, false whatever the user does.
  {
    ModalScript script;
    script.Push([&](QWidget& dlg) {
      // End and Return go down through the last items. Without a buffer there is no choosing, so
      // Return on a childless node must leave the dialog open, which is checked before Escape
      // closes it.
      Keys(dlg, {Qt::Key_Return, Qt::Key_End, Qt::Key_Return, Qt::Key_End, Qt::Key_Return, Qt::Key_End, Qt::Key_Return});
      EXPECT_TRUE(dlg.isVisible());
      Keys(dlg, {Qt::Key_Escape});
    });
    EXPECT_FALSE(browse(nullptr, 0, nullptr));
  }
  dlclose(lib);
}

TEST_F(BrowseExportTest, TheLibrariesLoadBrowseAndUnloadAgainAndAgain) {
  const std::string path = folder_.Library("libnomexa.so");
  for (int round = 0; round < 3; ++round) {
    QString kind;
    ModalScript script;
    // Alt+S is the mnemonic of the main dialog's "&Szukaj..." button and opens the search dialog,
    // which the next step handles.
    script.Push([](QWidget& dlg) { SendKey(&dlg, Qt::Key_S, Qt::AltModifier); });
    script.Push([&](QWidget& find) {
      // Each loading starts afresh: the search has remembered nothing.
      kind = find.findChild<QComboBox*>()->currentText();
      // Focus starts in the text field: Shift+Tab goes back to the kind, Down switches it to the
      // symbol, and Tab returns for typing. The kind was read before this, so from the second
      // round on it would show the symbol if the static state had outlived the unloading.
      SendKey(&find, Qt::Key_Backtab, Qt::ShiftModifier);
      SendKey(&find, Qt::Key_Down);
      SendKey(&find, Qt::Key_Tab);
      kalder::testing::TypeText(&find, QStringLiteral("0301"));
      SendKey(&find, Qt::Key_Return);
    });
    // The search has moved the list into "0301" with its up item selected, so Down and Return
    // choose the first child.
    script.Push([](QWidget& dlg) { Keys(dlg, {Qt::Key_Down, Qt::Key_Return}); });
    std::string code;
    EXPECT_TRUE(BrowseCnClassification(nullptr, code)) << round;
    EXPECT_EQ("0301 11 00", code);
    EXPECT_EQ(QStringLiteral("fragment opisu"), kind);
    // RTLD_NOLOAD loads nothing and gives a handle only if the library is still in the process, so
    // null proves that it was unloaded.
    EXPECT_EQ(nullptr, dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD)) << "still loaded after round " << round;
  }
}

TEST_F(BrowseExportTest, ADamagedListIsRefusedWithItsMessage) {
  ASSERT_TRUE(kalder::testing::WriteFile(folder_.List(Layout::kCn2020), "KCLS\1\1\0\0 not a tree"));
  ModalScript script;
  script.Push([](QWidget& box) { SendKey(&box, Qt::Key_Return); });
  std::string code = "0101";
  EXPECT_FALSE(BrowseCnClassification(nullptr, code));
  EXPECT_EQ("0101", code);
  // Comparing the whole list shows that this message was the only thing to appear: no browser
  // opened after it.
  EXPECT_EQ(std::vector<QString>{QStringLiteral("Uszkodzone dane klasyfikacji")}, script.seen());
}

TEST_F(BrowseExportTest, WithoutItsListFileABrowserIsNotInstalledAndSaysSo) {
  EXPECT_TRUE(IsClassificationBrowserInstalled(kPkwiu2008Library));
  EXPECT_TRUE(IsClassificationBrowserInstalled(kCn2020Library));
  // Only the list file goes; the library stays in the folder, and the other browser must not be
  // affected.
  std::filesystem::remove(folder_.List(Layout::kPkwiu2008));
  EXPECT_FALSE(IsClassificationBrowserInstalled(kPkwiu2008Library));
  EXPECT_TRUE(IsClassificationBrowserInstalled(kCn2020Library));
  ScopedMsgBoxAnswers answers;
  std::string code = "01.1";
  EXPECT_FALSE(BrowsePkwiu2008(nullptr, code));
  EXPECT_EQ("01.1", code);
  EXPECT_EQ("Nie znaleziono PKWiU 2008", answers.lastText());
}

TEST_F(BrowseExportTest, TheDialogOpensOverTheCallersWindowAtItsFontLevel) {
  QWidget host;
  // Its address is a non-null parent that is no widget. The dialog is then expected to open
  // without a parent, but still at the font level asked for.
  int stranger = 0;
  struct Case {
    void* parent;
    QWidget* expected;
    int level;
    int points;
  };
  const Case cases[] = {{&host, &host, 3, 14}, {&stranger, nullptr, 1, 10}, {nullptr, nullptr, 0, 8}};
  for (const Case& c : cases) {
    // Starts as the host, so that the cases expecting null cannot pass unless the script's step
    // really ran.
    QWidget* parent = &host;
    int points = 0;
    ModalScript script;
    script.Push([&](QWidget& dlg) {
      parent = dlg.parentWidget();
      points = qobject_cast<classbrowse::MainDlg*>(&dlg)->Points();
      Keys(dlg, {Qt::Key_Escape});
    });
    char code[16] = "";
    EXPECT_FALSE(classbrowse::RunBrowse(Layout::kCn2020, folder_.List(Layout::kCn2020), c.parent, c.level, code));
    EXPECT_EQ(c.expected, parent);
    EXPECT_EQ(c.points, points);
  }
}

TEST_F(BrowseExportTest, ALibraryNamedByAPathIsNotTaken) {
  const std::string standIn = KALDER_BINARY_DIR "/tests/elsewhere/libklasora.so";
  // The file must exist, or the refusals below would prove nothing about the name.
  ASSERT_TRUE(std::filesystem::exists(standIn));
  for (const std::string& name : {standIn, std::string("../elsewhere/libklasora.so"), std::string("..")}) {
    EXPECT_FALSE(IsClassificationBrowserInstalled(name.c_str())) << name;
    ScopedMsgBoxAnswers answers;
    std::string code = "01";
    EXPECT_FALSE(BrowseClassification(name.c_str(), "Nie znaleziono PKWiU 2008", nullptr, code)) << name;
    EXPECT_EQ("01", code);
    EXPECT_EQ("Nie znaleziono PKWiU 2008", answers.lastText());
  }
}

// The DISABLED_ prefix keeps this out of ordinary runs, where its environment is missing. The next
// test starts it in a new process with the loader's path and the program folder set up.
TEST(BrowserWorker, DISABLED_LoadsOnlyFromTheProgramFolder) {
  // The stand-in is there for the loader's search...
  void* standIn = dlopen("libklasora.so", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(nullptr, standIn);
  char answer[16] = "";
  ASSERT_TRUE(reinterpret_cast<BrowseFn>(dlsym(standIn, "Browse"))(nullptr, 0, answer));
  ASSERT_STREQ("HIJACK", answer);
  // Closed before the real check, because a later dlopen could otherwise be given the copy already
  // in the process.
  dlclose(standIn);
  // ...but the program takes the library from its own folder only, where
  // there is none.
  EXPECT_FALSE(IsClassificationBrowserInstalled(kPkwiu2008Library));
  ScopedMsgBoxAnswers answers;
  std::string code = "01";
  EXPECT_FALSE(BrowsePkwiu2008(nullptr, code));
  EXPECT_EQ("01", code);
  EXPECT_EQ("Nie znaleziono PKWiU 2008", answers.lastText());
}

TEST(BrowserLoadingTest, ASameNamedLibraryOnTheLoadersPathIsNotLoaded) {
  kalder::testing::TempDir program;
  // The list file is present and the library is not, so "not installed" can only come from the
  // missing library.
  ASSERT_TRUE(kalder::testing::WriteFile(program.file("pkwiu2008.lst"),
                                         classbrowse::testing::SampleListFile(Layout::kPkwiu2008)));
  // The loader reads its path when a process starts: a new process.
  const pid_t pid = ::fork();
  // The child changes only its own environment and then becomes this same test program, limited to
  // the worker test. _exit is reached only if execl fails, and it skips the exit handlers
  // inherited from the parent.
  if (pid == 0) {
    ::setenv("LD_LIBRARY_PATH", KALDER_BINARY_DIR "/tests/elsewhere", 1);
    ::setenv("KALDER_PROGRAM_DIR", program.path().c_str(), 1);
    ::execl("/proc/self/exe", "worker", "--gtest_also_run_disabled_tests",
            "--gtest_filter=BrowserWorker.DISABLED_LoadsOnlyFromTheProgramFolder", "--gtest_brief=1",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A crash, a failed expectation in the worker or the 127 of a failed execl each makes this fail.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
}  // namespace classbrowse_test
