// The archiver as the user runs it: started by the main program with the
// folder and "a", its commands run with their dialogs answered key by key,
// and pictures of its windows in both schemes (gallery/ in the build folder).
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QGuiApplication>
#include <QScreen>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTreeWidget>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "archiver/app/archlog.h"
#include "archiver/app/archstate.h"
#include "archiver/choose/arcchoice.h"
#include "archiver/run/cleanup.h"
#include "archiver/tests/archivertest.h"
#include "archiver/ui/app/backupapp.h"
#include "archiver/ui/app/commands.h"
#include "archiver/ui/app/logview.h"
#include "archiver/ui/app/mainframe.h"
#include "archiver/ui/dialogs/choosers.h"
#include "archiver/ui/dialogs/cleanupdlg.h"
#include "base/msgbox/msgbox_answers.h"
#include "base/settings/registrystore.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/qtext.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/render.h"
#include "baseui/ui/testing/uiactions.h"
#include "baseui/ui/testing/uiapp.h"
#include "database/folder/databaseini.h"
#include "database/folder/upgradedriver.h"
#include "database/pool/mainopen.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "database/testing/testdatabases.h"
#include "platform/testing/tempdir.h"
#include "platform/testing/tempnames.h"
#include "platform/win/profile.h"

namespace backup {
namespace {

using kalder::testing::FocusWidget;
using kalder::testing::ScopedModalDriver;
using kalder::testing::SendKey;
using testing::Exec;
using testing::Rows;

// The picture's full path: "about-dark" becomes gallery/backup-about-dark.png under the build
// folder.
QString ShotPath(const QString& name) {
  return QStringLiteral(KALDER_BINARY_DIR "/gallery/backup-") + name + QStringLiteral(".png");
}

// Gives each test its own database folder holding one firm (ID 3, "Alfa"), its own archive folder
// and a stopped clock. The archiver is not running until the test calls Start; resetting app and
// calling Start again plays a restart.
class ArchiverUiTest : public ::testing::Test {
 protected:
  ArchiverUiTest() {
    kalder::testing::EnsureApplication();
    // Archive names carry local time, so the zone is fixed along with the clock; otherwise the
    // expected names would depend on the machine.
    setenv("TZ", "Europe/Warsaw", 1);
    tzset();
    EXPECT_TRUE(OpenNewDatabaseFolder(folder.path()));
    GetMainDatabase()->Execute(
        "INSERT INTO Firma (ID, NIP, NAZWA_SKROC, CODE) VALUES (3, '5260250274', 'Alfa', 'ALF')",
        platform::dao::dbFailOnError);
    MakeFirmDatabase(3);
    // Closed again so that the archiver under test does its own opening of the databases, as after
    // a real start.
    CloseDatabasePool();
    CloseMainDatabase();
    // The archive folder reaches the archiver through this setting; no test passes it as an
    // argument to Start.
    WriteProfileString("Konfiguracja", "Archiwum", archives.path());
    // This is 17:46:00 UTC on 24.05.2020, 19:46:00 in Warsaw summer time, hence the
    // "20200524_1946" in the archive names below.
    SetNowSource([] { return std::time_t(1590342360); });
  }
  // The archiver goes first, while its folders and the stopped clock are still there. The clock
  // source and the database folder live outside the fixture, so they are put back for the next
  // test.
  ~ArchiverUiTest() override {
    app.reset();
    SetNowSource({});
    SetDatabaseFolder({});
  }

  // The new CApp is built before the assignment destroys an old one, so a test that starts twice
  // resets app in between. The ASSERT leaves only this helper: after a failed start the test body
  // still goes on.
  void Start(std::vector<std::string> arguments) {
    app = std::make_unique<CApp>();
    ASSERT_TRUE(app->InitInstance(arguments));
  }
  std::string Log() const { return app->MainFrame()->View()->Lines().Text(); }
  std::string FirmDb(int id) const { return FirmDatabasePathIn(folder.path(), id); }

  // Members are built in this order and destroyed in reverse, so the environment and the sandbox
  // are in place before the folders are made and outlast them.
  kalder::testing::ScopedEnv programDir{"KALDER_PROGRAM_DIR", std::string(KALDER_BINARY_DIR) + "/bin"};
  kalder::testing::ScopedSandbox sandbox;
  kalder::testing::TempDir folder;
  kalder::testing::TempDir archives;
  std::unique_ptr<CApp> app;
};

TEST_F(ArchiverUiTest, StartedWithTheFolderAndAArchivesTheWholeDatabaseAndStaysOpen) {
  // The save dialog comes up with the proposed name over the archiver's
  // window, which stands in the middle of the screen; Enter takes the name.
  QWidget* parent = nullptr;
  QRect window;
  kalder::testing::ScopedModalDriver driver({[&](QDialog& d) {
    // The parent and its geometry are noted while the dialog runs, as the dialog is out of reach
    // once Start returns.
    parent = d.parentWidget();
    window = parent ? parent->geometry() : QRect();
    kalder::testing::SendKey(d.focusWidget() ? d.focusWidget() : &d, Qt::Key_Return);
  }});
  Start({folder.path(), "a"});
  EXPECT_NE(Log().find("Katalog bazy: " + folder.path()), std::string::npos) << Log();
  // A few rounds of the event loop let work queued by the start run before its results are looked
  // at.
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_TRUE(std::filesystem::exists(archives.file("FULLDB_20200524_1946.kbak"))) << Log();
  EXPECT_NE(Log().find("Pomyślne zakończenie archiwizacji"), std::string::npos) << Log();
  EXPECT_EQ(app->MainFrame()->windowTitle(), QStringLiteral("Archiwizator"));
  EXPECT_TRUE(app->MainFrame()->isVisible());
  EXPECT_EQ(parent, app->MainFrame());
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // The horizontal and vertical offsets are added together: 6 and 4 pixels pass with 10, 6 and 5
  // fail with 11.
  EXPECT_LE((window.center() - screen.center()).manhattanLength(), 10)
      << window.x() << "," << window.y() << " on " << screen.width() << "x" << screen.height();
  EXPECT_TRUE(app->MainFrame()->Action(cmd::kArchiveAll)->isEnabled());
}

// The archiver's start removes from its archive folder what runs killed
// before their rename left there (a minute old, their process gone), and
// nothing else.
TEST_F(ArchiverUiTest, TheStartRemovesTheAsidesOfKilledRunsFromTheArchiveFolder) {
  // Gets the id of a process that surely has ended. The child leaves through _exit, so it neither
  // runs the parent's exit handlers nor flushes its buffers a second time. Waiting for it matters
  // too: until then it would remain as a zombie and its id would still count as existing.
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_GT(gone, 0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  const std::string dead = std::to_string(gone);
  // Each name is paired with whether the start should remove it. With process 4711 the first is
  // ".FULLDB_20200524_1946.kbak.4711.0.tmp"; the second is an aside made from an aside. The third
  // carries this test's own running process, and the last is an ordinary archive name.
  const std::vector<std::pair<std::string, bool>> planted = {
      {".FULLDB_20200524_1946.kbak." + dead + ".0.tmp", true},
      {"..Kopia całej bazy.kbak." + dead + ".0.tmp." + dead + ".1.tmp", true},
      {kalder::testing::AsideName("FRM0003.kbak", ::getpid(), 2), false},
      {"FULLDB.kbak", false},
  };
  // Access and modification time are both set two minutes back, past the one-minute limit. All
  // four files get them, so those that stay do so because of their process or name and not because
  // they are young.
  const timespec aged[2] = {{std::time(nullptr) - 120, 0}, {std::time(nullptr) - 120, 0}};
  for (const auto& [name, goes] : planted) {
    ASSERT_TRUE(kalder::testing::WriteFile(archives.file(name), "part"));
    ASSERT_EQ(::utimensat(AT_FDCWD, archives.file(name).c_str(), aged, 0), 0);
  }
  Start({folder.path()});
  for (const auto& [name, goes] : planted) EXPECT_EQ(std::filesystem::exists(archives.file(name)), !goes) << name;
}

TEST_F(ArchiverUiTest, CleanupDialogAnsweredKeyByKey) {
  Start({folder.path()});
  ScopedMsgBoxAnswers answers;
  kalder::testing::ScopedModalDriver driver({[](QDialog& d) {
    // Both default rules off with Space: OK has nothing to clean.
    for (int id : {1041, 1042}) {
      // Space toggles, so this relies on both rules being ticked when the dialog opens with its
      // default options.
      QWidget* box = FindCtrl(&d, id);
      kalder::testing::FocusWidget(box);
      kalder::testing::SendKey(box, Qt::Key_Space);
    }
    // With no rule ticked OnOK shows its message and returns without closing, which is why the
    // same dialog can be worked on further.
    kalder::testing::SendKey(d.focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
    // The date rule with its date cleared.
    QWidget* rule = FindCtrl(&d, 1046);
    kalder::testing::FocusWidget(rule);
    kalder::testing::SendKey(rule, Qt::Key_Space);
    // Tab goes from the rule's check box to the date field because CleanupDlg creates the one
    // right after the other, and Qt's tab order follows creation.
    kalder::testing::PressTab(&d);
    QWidget* date = QApplication::focusWidget();
    // A date such as 24.05.2020 has 10 characters, so 12 Backspaces leave the field empty.
    for (int i = 0; i < 12; ++i) kalder::testing::SendKey(date, Qt::Key_Backspace);
    kalder::testing::SendKey(date, Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
    // A date typed: the run goes.
    kalder::testing::TypeText(QApplication::focusWidget(), QStringLiteral("24.05.2020"));
    // The refused OK put the focus back into the date field, so the typed date and this Enter go
    // there without focusing it again.
    kalder::testing::SendKey(QApplication::focusWidget(), Qt::Key_Return);
  }});
  app->MainFrame()->OnCommand(cmd::kCleanup);
  // Later messages are allowed for; only the first two, the refusals, are fixed in text and order.
  ASSERT_GE(answers.asked().size(), 2u);
  EXPECT_EQ(answers.asked()[0].text, "Nie zaznaczono żadnej opcji - nie ma co czyścić");
  EXPECT_EQ(answers.asked()[1].text, "Trzeba podać datę");
  EXPECT_NE(Log().find("Czyszczenie zakończone. Usunięto 0 plik(ów)."), std::string::npos) << Log();
  // The rules but the date are remembered.
  EXPECT_FALSE(LoadCleanupOptions().nonBackups);
  // Read back from the settings: the two rules unticked above were saved by the run.
  EXPECT_FALSE(LoadCleanupOptions().oldDbVer);
}

// Enter on the focused control, as the user confirms a dialog.
void Enter(QDialog& d) { SendKey(d.focusWidget() ? d.focusWidget() : &d, Qt::Key_Return); }

// A folder or file chooser: the path typed over the proposed name, then Enter
// (the window active, as the user's is: an inactive one rewrites the name
// field from the list's selection).
ScopedModalDriver::Driver TypePath(const std::string& path, QString* title = nullptr) {
  // The path is copied into the function, so a temporary may be passed. The title is kept as a
  // pointer, so the string it names must outlive the dialog's run.
  return [path, title](QDialog& d) {
    if (title) *title = d.windowTitle();
    QWidget* edit = d.focusWidget();
    FocusWidget(edit);
    // Selects the whole proposed name, so that the typed path replaces it instead of being added
    // to it.
    SendKey(edit, Qt::Key_A, Qt::ControlModifier);
    kalder::testing::TypeText(edit, Q(path));
    SendKey(edit, Qt::Key_Return);
  };
}

// Cancels whatever dialog comes up. The title is noted before the key closes it, which lets a test
// check which dialog was asked for.
ScopedModalDriver::Driver Escape(QString* title = nullptr) {
  return [title](QDialog& d) {
    if (title) *title = d.windowTitle();
    SendKey(d.focusWidget() ? d.focusWidget() : &d, Qt::Key_Escape);
  };
}

// The texts of one column from top to bottom, so comparing them checks the order of the rows as
// well as their content.
QStringList Column(QTreeWidget* list, int column) {
  QStringList texts;
  for (int i = 0; i < list->topLevelItemCount(); ++i) texts << list->topLevelItem(i)->text(column);
  return texts;
}

TEST_F(ArchiverUiTest, AFirmIsRestoredThroughBothChoosers) {
  Exec(folder.file("MAIN.MDB"),
       "INSERT INTO Firma (ID, NIP, NAZWA_SKROC, CODE) VALUES (5, '7740001454', 'Beta', 'BET')");
  MakeFirmDatabase(5);
  CloseDatabasePool();
  // Table T is a marker inside Alfa's database: its one value tells whether the archived or the
  // later state is there.
  Exec(FirmDb(3), "CREATE TABLE T (A TEXT)");
  Exec(FirmDb(3), "INSERT INTO T (A) VALUES ('zarchiwizowane')");
  Start({folder.path()});
  ScopedMsgBoxAnswers answers;
  // Both firms archived: the chooser lists them by name; Down picks Beta.
  for (int down : {0, 1}) {
    // The functions are used one per dialog, in order: here the firm chooser, then the save dialog
    // answered by Enter. The first row is already selected, so pass 0 takes Alfa and pass 1, after
    // one Down, takes Beta.
    ScopedModalDriver driver({[&](QDialog& d) {
                                auto& chooser = dynamic_cast<CChooseObjDlg&>(d);
                                EXPECT_EQ(d.windowTitle(), QStringLiteral("Wybierz firmę"));
                                EXPECT_EQ(Column(chooser.List(), 0), (QStringList{"Alfa", "Beta"}));
                                EXPECT_EQ(Column(chooser.List(), 3), (QStringList{"ALF", "BET"}));
                                if (down) SendKey(d.focusWidget(), Qt::Key_Down);
                                Enter(d);
                              },
                              Enter});
    app->MainFrame()->OnCommand(cmd::kArchiveFirm);
    EXPECT_EQ(driver.unexpected(), 0);
  }
  // The firm's ID padded to four digits forms the name: 3 gives FRM0003, 5 gives FRM0005.
  ASSERT_TRUE(std::filesystem::exists(archives.file("FRM0003_20200524_1946.kbak"))) << Log();
  ASSERT_TRUE(std::filesystem::exists(archives.file("FRM0005_20200524_1946.kbak"))) << Log();
  // Changed after archiving, so that finding the old value later can only come from the restore.
  Exec(FirmDb(3), "UPDATE T SET A = 'zmienione'");

  // Alfa's restore: only its own archive under the folder filter; with the
  // filter off Beta's shows after it; Beta's is asked about and refused,
  // then Alfa's own is taken.
  QStringList first, unfiltered;
  // The first Enter takes Alfa in the firm chooser; the function after it answers the archive
  // chooser.
  ScopedModalDriver driver({Enter, [&](QDialog& d) {
                              auto& chooser = dynamic_cast<ArcChoiceDlg&>(d);
                              first = Column(chooser.List(), 0);
                              QWidget* folderFilter = FindCtrl(&d, 1024);
                              FocusWidget(folderFilter);
                              SendKey(folderFilter, Qt::Key_Space);
                              // Read right after the key, as the list is filled again while the
                              // click is handled. This column holds the folder number, so "3" and
                              // "5" stand for Alfa's and Beta's archives.
                              unfiltered = Column(chooser.List(), 3);
                              FocusWidget(chooser.List());
                              SendKey(chooser.List(), Qt::Key_Down);
                              Enter(d);
                              // Answering No to the overwrite question returns to the chooser, so
                              // another archive can be selected in the same run.
                              EXPECT_TRUE(d.isVisible());
                              SendKey(chooser.List(), Qt::Key_Up);
                              Enter(d);
                            }});
  // The answers must be queued before the command, because the dialogs and questions run inside
  // OnCommand. They are given in order: No for Beta's archive, Yes for Alfa's.
  answers.Push(IDNO);
  answers.Push(IDYES);
  app->MainFrame()->OnCommand(cmd::kRestoreFirm);
  EXPECT_EQ(driver.unexpected(), 0);
  EXPECT_EQ(driver.timeouts(), 0);
  EXPECT_EQ(first, QStringList{"Alfa"});
  EXPECT_EQ(unfiltered, (QStringList{"3", "5"}));
  ASSERT_EQ(answers.asked().size(), 2u);
  // An archive of another object gets a longer question naming what differs; the target's own
  // archive gets the plain one.
  EXPECT_EQ(answers.asked()[0].text,
            "Baza danych firmy Alfa zostanie nadpisana bazą obiektu o innej nazwie, NIP i folderze.\nKontynuować?");
  EXPECT_EQ(answers.asked()[1].text, "Baza danych firmy Alfa zostanie nadpisana.\nKontynuować?");
  // Rows puts a bar after each column's value, so a row with the single value "zarchiwizowane"
  // reads "zarchiwizowane|".
  EXPECT_EQ(Rows(FirmDb(3), "SELECT A FROM T"), std::vector<std::string>{"zarchiwizowane|"});
  EXPECT_NE(Log().find("Pomyślne zakończenie odtwarzania"), std::string::npos) << Log();
  // The filter chosen is kept for the next restore.
  EXPECT_FALSE(LoadArcFilter().folder);

  // Escape in the archive chooser: nothing is overwritten.
  Exec(FirmDb(3), "UPDATE T SET A = 'zmienione'");
  // Enter picks the firm and Escape leaves the archive chooser, so the overwrite question is not
  // reached and needs no answer.
  ScopedModalDriver cancelled({Enter, Escape()});
  app->MainFrame()->OnCommand(cmd::kRestoreFirm);
  EXPECT_EQ(Rows(FirmDb(3), "SELECT A FROM T"), std::vector<std::string>{"zmienione|"});
  EXPECT_NE(Log().find("Nie wybrano archiwum"), std::string::npos) << Log();
}

// One round of archiving and restoring. Besides counting dialogs, choosers tells the owner's case
// from the whole database: the loop picks the database file, the table and the added row by it.
struct RestoreCase {
  int archiveCommand;
  int restoreCommand;
  int choosers;  // dialogs before the save dialog or the question
  const char* question;
};

TEST_F(ArchiverUiTest, TheWholeDatabaseAndAnOwnerAreRestoredThroughTheChooser) {
  Exec(folder.file("MAIN.MDB"),
       "INSERT INTO Wsl (ID, NIP, NAZWISKO, IMIE1, CODE) VALUES (4, '7740001454', 'Kowalski', 'Jan', 'KJ')");
  // The owner's database is made by hand: the folder first, then the file with the owner schema,
  // then a marker table T like the one in the firm test.
  platform::win::CreateDirectories(OwnerFolderIn(folder.path(), 4));
  schema::CreateDatabaseFile(OwnerDatabasePathIn(folder.path(), 4), schema::OwnerSchema());
  Exec(OwnerDatabasePathIn(folder.path(), 4), "CREATE TABLE T (A TEXT)");
  CloseDatabasePool();
  const std::vector<RestoreCase> cases = {
      {cmd::kArchiveAll, cmd::kRestoreAll, 0, "Baza danych zostanie nadpisana.\nKontynuować?"},
      {cmd::kArchiveOwner, cmd::kRestoreOwner, 1, "Baza danych właściciela Kowalski Jan zostanie nadpisana.\nKontynuować?"},
  };
  Start({folder.path()});
  for (const RestoreCase& c : cases) {
    SCOPED_TRACE(c.restoreCommand);
    const std::string db = c.choosers ? OwnerDatabasePathIn(folder.path(), 4) : folder.file("MAIN.MDB");
    const std::string table = c.choosers ? "T" : "Firma";
    const std::string row = c.choosers ? "INSERT INTO T (A) VALUES ('później')"
                                       : "INSERT INTO Firma (ID, NAZWA_SKROC) VALUES (9, 'Później')";
    // Taken before archiving, to compare with the rows found after the restore.
    const auto archived = Rows(db, "SELECT * FROM " + table);
    QStringList headers;
    {
      std::deque<ScopedModalDriver::Driver> drivers;
      if (c.choosers)
        drivers.push_back([&](QDialog& d) {
          auto* list = dynamic_cast<CChooseObjDlg&>(d).List();
          // The headers are copied out during the run, since the list exists only as long as its
          // dialog, and are checked after the command returns.
          for (int i = 0; i < list->columnCount(); ++i) headers << list->headerItem()->text(i);
          Enter(d);
        });
      drivers.push_back(Enter);
      ScopedModalDriver driver(drivers);
      app->MainFrame()->OnCommand(c.archiveCommand);
      EXPECT_EQ(driver.unexpected(), 0);
    }
    if (c.choosers) {
      EXPECT_EQ(headers, (QStringList{"Nazwisko i imię", "NIP", "Folder", "Kod"}));
    }
    Exec(db, row);
    // Makes sure the added row really changed the table; without that, the comparison after the
    // restore would prove nothing.
    ASSERT_NE(Rows(db, "SELECT * FROM " + table), archived);
    ScopedMsgBoxAnswers answers({IDYES});
    QStringList shown;
    std::deque<ScopedModalDriver::Driver> drivers;
    if (c.choosers) drivers.push_back(Enter);
    QStringList dates;
    drivers.push_back([&](QDialog& d) {
      shown = Column(dynamic_cast<ArcChoiceDlg&>(d).List(), 0);
      dates = Column(dynamic_cast<ArcChoiceDlg&>(d).List(), 1);
      Enter(d);
    });
    ScopedModalDriver driver(drivers);
    app->MainFrame()->OnCommand(c.restoreCommand);
    EXPECT_EQ(driver.unexpected(), 0);
    // The archive of a whole database belongs to no firm or owner, so its name column shows "n/d".
    EXPECT_EQ(shown, QStringList{c.choosers ? "Kowalski Jan" : "n/d"});
    ASSERT_EQ(dates.size(), 1);
    // Only the form is checked: "24.05.2020 19:46:00" matches, "24.5.2020 19:46" does not.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.20\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                    .match(dates[0])
                    .hasMatch())
        << dates[0].toStdString();
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, c.question);
    EXPECT_EQ(Rows(db, "SELECT * FROM " + table), archived) << Log();
    EXPECT_NE(Log().find("Pomyślne zakończenie odtwarzania"), std::string::npos) << Log();
  }
}

// An archive kept outside the archive folder is picked with "Przeglądaj..."
// (Alt+P): listed and selected whatever the filters, and restored; one of
// another kind is refused with a word and not listed.
TEST_F(ArchiverUiTest, AnArchiveKeptElsewhereIsPickedWithItsButton) {
  Start({folder.path()});
  CMainFrame* frame = app->MainFrame();
  {
    // Three dialogs for two commands: the save dialog of the whole database, then the firm chooser
    // and its save dialog.
    ScopedModalDriver driver({Enter, Enter, Enter});
    frame->OnCommand(cmd::kArchiveAll);
    frame->OnCommand(cmd::kArchiveFirm);
    EXPECT_EQ(driver.unexpected(), 0);
  }
  kalder::testing::TempDir elsewhere;
  const std::string whole = elsewhere.file("kopia.kbak");
  const std::string firm = elsewhere.file("firma.kbak");
  // Moving both archives away leaves the archive chooser with nothing to list at first. A rename
  // works only within one file system, so both temporary folders have to be on the same one.
  std::filesystem::rename(archives.file("FULLDB_20200524_1946.kbak"), whole);
  std::filesystem::rename(archives.file("FRM0003_20200524_1946.kbak"), firm);
  // The archive still holds "Alfa", so that name coming back shows that the picked file was the
  // one restored.
  Exec(folder.file("MAIN.MDB"), "UPDATE Firma SET NAZWA_SKROC = 'zmieniona' WHERE ID = 3");
  ScopedMsgBoxAnswers answers({IDOK, IDYES});  // the refusal, the question
  QStringList before, wrongKind, picked;
  int chosen = 0;
  // A button pressed by its letter clicks a moment later (Qt's animated
  // click): the file dialog's run is waited for.
  const auto choose = [&](const std::string& path) {
    // Types the path as TypePath does, then counts the file dialog as answered; pressBrowse
    // watches that count. The counter is held by reference and has to outlive the driver, while
    // the typing function is held by value.
    return [&chosen, typed = TypePath(path)](QDialog& d) {
      typed(d);
      ++chosen;
    };
  };
  // Here after is the total number of file dialogs answered so far, not the number for this press:
  // the first call waits for 1, the second for 2.
  const auto pressBrowse = [&](ArcChoiceDlg& d, int after) {
    FocusWidget(d.List());
    SendKey(d.focusWidget(), Qt::Key_P, Qt::AltModifier);
    QElapsedTimer waited;
    waited.start();
    // The file dialog opens and is answered inside processEvents. The five-second limit makes a
    // button that opens nothing end in failed checks instead of a hanging test.
    while (chosen < after && waited.elapsed() < 5000) {
      QApplication::processEvents(QEventLoop::AllEvents, 20);
      QThread::msleep(5);
    }
  };
  // The two file dialogs open while this function is still running, so the driver hands them to
  // the second and third functions before the first has returned.
  ScopedModalDriver driver({[&](QDialog& d) {
                              auto& chooser = dynamic_cast<ArcChoiceDlg&>(d);
                              // This column shows the file name without its extension:
                              // "kopia.kbak" reads "kopia".
                              before = Column(chooser.List(), 6);
                              pressBrowse(chooser, 1);
                              wrongKind = Column(chooser.List(), 6);
                              pressBrowse(chooser, 2);
                              picked = Column(chooser.List(), 6);
                              Enter(d);
                            },
                            choose(firm), choose(whole)});
  frame->OnCommand(cmd::kRestoreAll);
  EXPECT_EQ(driver.unexpected(), 0);
  EXPECT_EQ(driver.timeouts(), 0);
  EXPECT_TRUE(before.isEmpty());
  EXPECT_TRUE(wrongKind.isEmpty());
  EXPECT_EQ(picked, QStringList{"kopia"});
  ASSERT_GE(answers.asked().size(), 2u);
  EXPECT_EQ(answers.asked()[0].text, "To jest archiwum firmy, a odtwarzane są dane całej bazy danych.");
  EXPECT_EQ(Rows(folder.file("MAIN.MDB"), "SELECT NAZWA_SKROC FROM Firma WHERE ID = 3"),
            std::vector<std::string>{"Alfa|"})
      << Log();
}

// An empty folder takes a whole database: the state says so, the restore
// writes the database into it without asking whether to overwrite it, and
// the main program's start opens it.
TEST_F(ArchiverUiTest, TheWholeDatabaseIsRestoredIntoAnEmptyFolderThatTheMainProgramOpens) {
  Start({folder.path()});
  CMainFrame* frame = app->MainFrame();
  {
    ScopedModalDriver driver({Enter});
    frame->OnCommand(cmd::kArchiveAll);
    EXPECT_EQ(driver.unexpected(), 0);
  }
  kalder::testing::TempDir empty;
  {
    ScopedModalDriver driver({TypePath(empty.path())});
    frame->OnCommand(cmd::kChangeDatabaseFolder);
  }
  // The whole log is compared, not just its end: changing the folder clears what the archiving
  // before it had written.
  EXPECT_EQ(Log(), "Katalog bazy: " + empty.path() +
                       "\nKatalog bazy jest pusty: można w nim odtworzyć całą bazę danych.\n");
  EXPECT_FALSE(frame->DatabaseReady());
  {
    // Archiving still asks for a database folder first (cancelled).
    QString title;
    // Only the folder question is answered. Were archiving to go on after Escape, its own dialog
    // would find no function waiting.
    ScopedModalDriver driver({Escape(&title)});
    frame->OnCommand(cmd::kArchiveAll);
    EXPECT_EQ(title, QStringLiteral("Wybierz katalog bazy danych:"));
  }
  // A Yes is kept ready although no question is expected. A stray question would still be
  // answered, and the check on asked() below would then report it.
  ScopedMsgBoxAnswers answers({IDYES});
  QStringList shown;
  {
    ScopedModalDriver driver({[&](QDialog& d) {
      shown = Column(dynamic_cast<ArcChoiceDlg&>(d).List(), 0);
      Enter(d);
    }});
    frame->OnCommand(cmd::kRestoreAll);
    EXPECT_EQ(driver.unexpected(), 0);
  }
  EXPECT_EQ(shown, QStringList{"n/d"});
  // Nothing is overwritten, so nothing is asked.
  EXPECT_TRUE(answers.asked().empty()) << answers.lastText();
  EXPECT_NE(Log().find("Pomyślne zakończenie odtwarzania"), std::string::npos) << Log();
  EXPECT_TRUE(frame->DatabaseReady()) << Log();
  // The original folder was left alone after archiving, so it serves as the pattern for the
  // restored firms.
  EXPECT_EQ(Rows(empty.file("MAIN.MDB"), "SELECT ID, NAZWA_SKROC FROM Firma"),
            Rows(folder.file("MAIN.MDB"), "SELECT ID, NAZWA_SKROC FROM Firma"));
  EXPECT_TRUE(std::filesystem::exists(FirmDatabasePathIn(empty.path(), 3)));
  // The archiver is closed before the folder is opened the way the main program opens it, so
  // nothing it holds can help.
  app.reset();
  // A copy, because UpgradeDatabase takes the folder as a variable; the check after it makes sure
  // that the path comes back unchanged.
  std::string restored = empty.path();
  ASSERT_TRUE(UpgradeDatabase(restored, false)) << answers.lastText();
  EXPECT_EQ(restored, empty.path());
  ASSERT_TRUE(OpenMainDatabaseForRun(empty.file("MAIN.MDB"))) << answers.lastText();
  platform::dao::CdbRecordset firms =
      GetMainDatabase()->OpenRecordset("SELECT NAZWA_SKROC FROM Firma WHERE ID = 3", platform::dao::dbOpenSnapshot);
  ASSERT_FALSE(firms.GetEOF());
  std::string name;
  firms.GetField(0).ToText(name);
  EXPECT_EQ(name, "Alfa");
  // The recordset is closed before the database it reads from. This test opened the main database
  // itself, and the fixture's destructor does not close it.
  firms.Close();
  CloseDatabasePool();
  CloseMainDatabase();
}

TEST_F(ArchiverUiTest, OwnersMissingEndTheCommandWithTheDesignedMessage) {
  Start({folder.path()});
  ScopedMsgBoxAnswers answers;
  // A driver with no functions: any dialog that came up would be counted as unexpected, so the
  // zero below means that the command stopped at the message.
  ScopedModalDriver driver;
  app->MainFrame()->OnCommand(cmd::kRestoreOwner);
  EXPECT_EQ(answers.lastText(), "Brak w bazie zdefiniowanych właścicieli.");
  EXPECT_EQ(driver.unexpected(), 0);
  EXPECT_EQ(Log().find(">>> Odtwarzanie"), std::string::npos) << Log();
}

TEST_F(ArchiverUiTest, TheFolderCommandsCheckWhatIsChosen) {
  kalder::testing::TempDir other;
  kalder::testing::TempDir oldArchiver;
  // This file is what makes the folder count as the old archiver's; the refusal below depends on
  // it.
  testing::Write(oldArchiver.file("STARE.INF"), "x");
  kalder::testing::TempDir newArchives;
  Start({folder.path()});
  CMainFrame* frame = app->MainFrame();
  ScopedMsgBoxAnswers answers;

  // A folder without database.ini: the log tells, and it is not usable.
  testing::Write(other.file("notatki.txt"), "x");
  {
    // The text file written above matters: an empty folder would be accepted as one into which a
    // whole database can be restored, with another log.
    ScopedModalDriver driver({TypePath(other.path())});
    frame->OnCommand(cmd::kChangeDatabaseFolder);
  }
  EXPECT_EQ(Log(), "Wersja bazy nieznana!\n");
  EXPECT_FALSE(frame->DatabaseReady());
  // An unusable database folder is still taken over as the current one, unlike the old archiver's
  // folder below, which leaves the archive folder as it was.
  EXPECT_EQ(DatabaseFolderText(), other.path());

  // The folder of the old archiver is refused, the archive folder stays.
  {
    ScopedModalDriver driver({TypePath(oldArchiver.path())});
    frame->OnCommand(cmd::kChangeArchiveFolder);
    EXPECT_EQ(driver.timeouts(), 0);
  }
  EXPECT_EQ(answers.lastText(), "Nie można użyć katalogu archiwum starego Archiwizatora");
  EXPECT_EQ(ArchiveFolderText(), archives.path());

  // Both folders unusable: restoring and the cleanup ask for the archive
  // folder first, archiving for the database folder (cancelled: nothing more
  // happens).
  std::filesystem::remove_all(archives.path());
  // The folder was deleted behind the archiver's back; the state has to be shown again for the
  // window to notice.
  frame->ShowArchiveState();
  EXPECT_FALSE(frame->ArchiveReady());
  // Each command is paired with the title of the first folder dialog it should open. With both
  // folders unusable, the title tells which folder the command looks at first.
  for (const auto& [command, asked] : std::vector<std::pair<int, QString>>{
           {cmd::kRestoreFirm, QStringLiteral("Wybierz katalog archiwum:")},
           {cmd::kArchiveFirm, QStringLiteral("Wybierz katalog bazy danych:")},
           {cmd::kArchiveAll, QStringLiteral("Wybierz katalog bazy danych:")},
           {cmd::kCleanup, QStringLiteral("Wybierz katalog archiwum:")}}) {
    QString title;
    ScopedModalDriver driver({Escape(&title)});
    frame->OnCommand(command);
    EXPECT_EQ(title, asked) << command;
    EXPECT_EQ(driver.unexpected(), 0) << command;
  }

  // Usable folders typed: each log cleared and the state shown.
  {
    ScopedModalDriver driver({TypePath(folder.path())});
    frame->OnCommand(cmd::kChangeDatabaseFolder);
  }
  EXPECT_TRUE(frame->DatabaseReady());
  // Searching backwards from position 0 can match only at the start, so this checks how the log
  // begins. The version and the sizes after it are left open.
  EXPECT_EQ(Log().rfind("Katalog bazy: " + folder.path() + "\nWersja bazy: ", 0), 0u) << Log();
  {
    ScopedModalDriver driver({TypePath(newArchives.path())});
    frame->OnCommand(cmd::kChangeArchiveFolder);
  }
  EXPECT_TRUE(frame->ArchiveReady());
  EXPECT_EQ(Log().rfind("Katalog archiwum: " + newArchives.path() + "\nWolne miejsce: ", 0), 0u) << Log();

  // The append-date check mark follows the option; all survives a restart.
  frame->OnCommand(cmd::kToggleAppendDate);
  EXPECT_FALSE(frame->Action(cmd::kToggleAppendDate)->isChecked());
  app.reset();
  // Both folders are forgotten in memory as well, and Start gets no argument, so the values found
  // afterwards must have come from the saved settings.
  SetDatabaseFolder({});
  SetArchiveFolder({});
  Start({});
  EXPECT_EQ(DatabaseFolderText(), folder.path());
  EXPECT_EQ(ArchiveFolderText(), newArchives.path());
  EXPECT_FALSE(app->MainFrame()->Action(cmd::kToggleAppendDate)->isChecked());
}

struct StateCase {
  const char* what;
  const char* mod;  // [database] mod, none when null
  int generation;   // 0: gen removed
  bool inTempFolder;
  bool ready;
  std::string log;  // what the log begins with ("{F}" the folder, "{G}" the generation)
};

TEST_F(ArchiverUiTest, TheMainWindowShowsTheDatabaseFoldersState) {
  const std::string ini = GetDatabaseIniPath(folder.path());
  // A missing entry reads as 0, so the assertion below makes sure there is a real generation to
  // remove and to put back.
  const int generation = platform::win::GetPrivateProfileInt("database", "gen", 0, ini);
  ASSERT_GT(generation, 0);
  const std::vector<StateCase> cases = {
      {"usable", nullptr, generation, false, true, "Katalog bazy: {F}\nWersja bazy: {G}\nRozmiar bazy: "},
      {"failed restructuring", "1", generation, false, true,
       "Katalog bazy: {F}\nWersja bazy: {G}, nieudana restrukturyzacja do nowszej wersji!\nRozmiar bazy: "},
      {"no generation", nullptr, 0, false, false, "Wersja bazy nieznana!\n"},
      {"the temporary folder", nullptr, generation, true, false, "Katalog bazy: {F}\n"},
  };
  for (const StateCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string gen = std::to_string(c.generation);
    // A null value removes the key, so each pass sets both entries anew and nothing is carried
    // over: the "1" of the second case is gone in the third.
    platform::win::WritePrivateProfileString("database", "mod", c.mod, ini);
    platform::win::WritePrivateProfileString("database", "gen", c.generation ? gen.c_str() : nullptr, ini);
    // Empty unless the case needs it, so that TMPDIR is changed for that pass only and put back
    // when the pass ends.
    std::optional<kalder::testing::ScopedEnv> temp;
    // The database folder itself becomes the temporary folder, spelt with a slash added to the
    // path that Start gets.
    if (c.inTempFolder) temp.emplace("TMPDIR", folder.path() + "/");
    Start({folder.path()});
    std::string expected = c.log;
    // Both marks are three characters long and occur at most once in a text, so one replacement
    // each is enough.
    for (const auto& [mark, text] : {std::pair{std::string("{F}"), folder.path()},
                                     std::pair{std::string("{G}"), std::to_string(generation)}})
      if (const std::size_t at = expected.find(mark); at != std::string::npos) expected.replace(at, 3, text);
    EXPECT_EQ(Log().rfind(expected, 0), 0u) << Log();
    EXPECT_EQ(app->MainFrame()->DatabaseReady(), c.ready);
    // The warning ends its line: the archive folder's state starts the next.
    EXPECT_EQ(Log().find(" kB\n\nBaza danych znajduje się w katalogu przeznaczonym na pliki tymczasowe. Zmień "
                         "położenie bazy danych lub wartość zmiennej systemowej TMPDIR.\nKatalog archiwum: ") !=
                  std::string::npos,
              c.inTempFolder)
        << Log();
    if (c.ready) {
      // Both sizes in one unit, kB.
      EXPECT_NE(Log().find(" kB\n\nKatalog archiwum: " + archives.path() + "\nWolne miejsce: "),
                std::string::npos)
          << Log();
      EXPECT_EQ(Log().find(" KB"), std::string::npos) << Log();
    }
    // Closes the archiver before the next pass rewrites database.ini and starts a new one.
    app.reset();
  }
}

TEST_F(ArchiverUiTest, ArchivePropertiesOfAFileChosenByItsTypedPath) {
  Start({folder.path()});
  {
    ScopedModalDriver driver({Enter});
    app->MainFrame()->OnCommand(cmd::kArchiveAll);
  }
  const std::string archive = archives.file("FULLDB_20200524_1946.kbak");
  ASSERT_TRUE(std::filesystem::exists(archive)) << Log();
  testing::Write(archives.file("notes.kbak"), "not an archive");
  // Asked of the database instead of written as a number, so the expected text stays right when
  // the generation rises.
  const std::string generation = std::to_string(ReadDatabaseGeneration());
  ScopedMsgBoxAnswers answers;
  // One function for each of the three runs of the command below: a real archive, a file that has
  // only the extension of one, and a cancelled choice.
  ScopedModalDriver driver({TypePath(archive), TypePath(archives.file("notes.kbak")), Escape()});
  app->MainFrame()->OnCommand(cmd::kArchiveProperties);
  ASSERT_EQ(answers.asked().size(), 1u);
  EXPECT_EQ(answers.asked()[0].text, "Archiwum całej bazy danych\nwersja bazy danych: " + generation +
                                         "\ndata utworzenia: 24.05.2020 19:46:00");
  // The type holds the buttons as well as the icon, so only the icon's bits are compared.
  EXPECT_EQ(answers.asked()[0].type & MB_ICONINFORMATION, unsigned(MB_ICONINFORMATION));
  // Not an archive: the label reader tells first, then the command.
  app->MainFrame()->OnCommand(cmd::kArchiveProperties);
  // One message came from the first run, so at least three now means two for the bad file.
  ASSERT_GE(answers.asked().size(), 3u);
  EXPECT_EQ(answers.lastText(), "Nie udało się odczytać właściwości archiwum");
  // Cancelled: nothing is shown.
  const std::size_t shown = answers.asked().size();
  app->MainFrame()->OnCommand(cmd::kArchiveProperties);
  EXPECT_EQ(answers.asked().size(), shown);
  EXPECT_EQ(driver.unexpected(), 0);
  EXPECT_EQ(driver.timeouts(), 0);
}

TEST_F(ArchiverUiTest, TheLogScrollsByKeysAndAResizeGoesBackToTheTop) {
  CChildView view;
  view.resize(320, 120);
  view.show();
  FocusWidget(&view);
  QApplication::processEvents();
  for (int i = 0; i < 40; ++i) view.AddText("wiersz " + std::to_string(i) + "\n");
  // This line is 206 characters long, 200 and the six of "koniec"; the width check further down
  // uses that number.
  view.AddText(std::string(200, 'x') + "koniec\n");
  QScrollBar* v = view.verticalScrollBar();
  QScrollBar* h = view.horizontalScrollBar();
  // The newest line is in view.
  const int bottom = v->maximum();
  // Without something to scroll, the key checks below would pass with every position at 0.
  EXPECT_GT(bottom, 0);
  EXPECT_EQ(v->value(), bottom);
  // The bars count whole lines and columns, so one arrow key is a step of 1 and a page is the
  // number given here.
  const int page = v->pageStep();
  struct KeyCase {
    int key;
    int vertical;
    int horizontal;
  };
  const std::vector<KeyCase> keys = {
      {Qt::Key_Home, 0, 0},           {Qt::Key_Down, 1, 0},       {Qt::Key_PageDown, 1 + page, 0},
      {Qt::Key_PageUp, 1, 0},         {Qt::Key_Up, 0, 0},         {Qt::Key_Up, 0, 0},
      {Qt::Key_Right, 0, 1},          {Qt::Key_Right, 0, 2},      {Qt::Key_Left, 0, 1},
      {Qt::Key_End, bottom, 1},
  };
  for (const KeyCase& k : keys) {
    SendKey(&view, k.key);
    EXPECT_EQ(v->value(), k.vertical) << k.key;
    EXPECT_EQ(h->value(), k.horizontal) << k.key;
  }
  // The long line can be scrolled to its last character.
  h->setValue(h->maximum());
  const int charWidth = std::max(1, view.fontMetrics().averageCharWidth());
  // The characters right of the last scroll position must fit the view, with one character to
  // spare. With characters 8 wide and a view of 300, a maximum of 169 leaves 37 characters, 296
  // pixels, and passes; 160 leaves 46, 368 pixels, and fails.
  EXPECT_LE((206 - h->maximum()) * charWidth, view.viewport()->width() + charWidth);
  // A resize goes back to the first line and column.
  view.resize(360, 140);
  QApplication::processEvents();
  EXPECT_EQ(v->value(), 0);
  EXPECT_EQ(h->value(), 0);
}

// The scroll bars come as the log grows, which makes its page smaller: the
// log keeps following its newest line down to the last one written.
TEST_F(ArchiverUiTest, TheLogFollowsItsNewestLineWhileTheScrollBarsCome) {
  CChildView view;
  view.resize(320, 120);
  view.show();
  QApplication::processEvents();
  QScrollBar* v = view.verticalScrollBar();
  // A run writes its lines without the events between them being handled.
  for (int i = 0; i < 40; ++i) view.AddText("Odtwarzanie pliku " + std::to_string(i) + "\n");
  // A line wider than the view brings the horizontal bar, which takes height from the page after
  // the position was already set for a taller one.
  view.AddText("Odtwarzanie pliku " + std::string(120, 'x') + "\n");
  view.AddText("Pomyślne zakończenie odtwarzania\n");
  QApplication::processEvents();
  // Both bars have to be there, or the case this test is about has not come up.
  ASSERT_TRUE(v->isVisible());
  ASSERT_TRUE(view.horizontalScrollBar()->isVisible());
  EXPECT_EQ(v->value(), v->maximum());
  EXPECT_GT(v->value(), 0);
  // The first line shown and the lines below it down to the last written fit.
  const int lastWritten = static_cast<int>(view.Lines().Lines().size()) - 1;  // a new line ends the text
  EXPECT_LE((lastWritten - v->value()) * view.fontMetrics().lineSpacing(), view.viewport()->height());
}

TEST_F(ArchiverUiTest, GalleryInBothSchemes) {
  for (int scheme : {0, 2}) {
    // Set before Start, so that the main window is already built in the scheme to be pictured.
    SetRegistryDword("Settings", "DarkMode", static_cast<std::uint32_t>(scheme));
    const QString s = scheme == 2 ? QStringLiteral("-dark") : QStringLiteral("-light");
    // The clock stands still, so the second pass proposes the same archive name as the first;
    // removing the file lets both passes run alike. In the first pass there is nothing to remove,
    // which is no error.
    std::filesystem::remove(archives.file("FULLDB_20200524_1946.kbak"));
    {
      // This driver lives just for the start and its save dialog; the dialogs pictured below are
      // run by ShootModal.
      kalder::testing::ScopedModalDriver driver({[](QDialog& d) {
        kalder::testing::SendKey(d.focusWidget() ? d.focusWidget() : &d, Qt::Key_Return);
      }});
      Start({folder.path(), "a"});
      for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }
    EXPECT_TRUE(kalder::testing::RenderToPng(app->MainFrame(), ShotPath("main-window" + s)));
    {
    // The dialogs stand on the stack with the main window as parent. Their block has to end before
    // app is reset, because a Qt parent deletes the children it still has.
    CChooseObjDlg objects(1, folder.path(), app->MainFrame());
    EXPECT_TRUE(kalder::testing::ShootModal([&] { objects.DoModal(); }, ShotPath("firm-chooser" + s)));
    ArcChoiceDlg arcs(0, ObjInfo{}, app->MainFrame());
    // Called by hand before the dialog is shown, so that the archive made by the start can appear
    // in the picture.
    arcs.ScanArchives();
    EXPECT_TRUE(kalder::testing::ShootModal([&] { arcs.DoModal(); }, ShotPath("archive-chooser" + s)));
    CleanupDlg cleanup(LoadCleanupOptions(), app->MainFrame());
    EXPECT_TRUE(kalder::testing::ShootModal([&] { cleanup.DoModal(); }, ShotPath("cleanup" + s)));
    EXPECT_TRUE(
        kalder::testing::ShootModal([&] { app->MainFrame()->OnCommand(cmd::kAbout); }, ShotPath("about" + s)));
    }
    app.reset();
  }
  // The setting and the colour scheme in use are both put back, so that tests run later in this
  // process do not come up dark.
  SetRegistryDword("Settings", "DarkMode", 0);
  SetColorScheme(0);
}

}  // namespace
}  // namespace backup
