// The start-up switches and the order of the exit.
#include <QComboBox>
#include <QMdiArea>
#include <QMenuBar>

#include "base/app/workmonth.h"
#include "base/dates/clock.h"
#include "base/msgbox/msgbox_answers.h"
#include "base/report/reportdata.h"
#include "base/settings/profiles.h"
#include "baseui/ui/browser/childframe.h"
#include "baseui/ui/helpers/menuresources.h"
#include "baseui/ui/testing/modaldriver.h"
#include "database/folder/databaseini.h"
#include "database/pool/dbpool.h"
#include "platform/win/folders.h"
#include "platform/win/profile.h"
#include "platform/win/shell.h"
#include "shell/app/exportservice.h"
#include "shell/mainframe/commandids.h"
#include "shell/ui/app/backupdlg.h"
#include "shell/ui/tests/apptest.h"

namespace {

// Starts and ends a CApp on a new database, keeping two records: calls_ for the services that
// Watch wraps, and started_ for the programs that would have been launched.
class StartupTest : public AppTest {
 protected:
  // Only the machine's setting names the new folder here; the program's data folder stays empty,
  // so InitInstance has to find the database by itself.
  void SetUp() override {
    AppTest::SetUp();
    folder_ = MakeDatabase();
    previousShell_ =
        platform::win::SetShellHandler([this](const std::string& verb, const std::string& file,
                                              const std::string& params, const std::string&) {
          // One entry is verb, file and parameters joined by spaces, the form the tests search in.
          started_.push_back(verb + " " + file + " " + params);
          return platform::win::kShellOk;
        });
  }
  void TearDown() override {
    platform::win::SetShellHandler(previousShell_);
    AppTest::TearDown();
  }

  // Records the services' calls in order, passing each on to the program's own.
  void Watch(CApp& app) {
    // This is a reference to the application's own services, so Watch must run before InitInstance
    // for the start-up calls to be recorded. Where a wrapper passes a call on, it holds a copy of
    // the service it replaces; calling through s would call the wrapper itself without end.
    CApp::Services& s = app.services();
    auto upgrade = s.upgradeDatabase;
    s.upgradeDatabase = [this, upgrade](std::string& folder, bool ask) {
      calls_.push_back(ask ? "upgrade ask" : "upgrade");
      return upgrade(folder, ask);
    };
    // Repair and compact are recorded only, so the database file stays as MakeDatabase left it.
    s.repairDb = [this](const std::string& path) { calls_.push_back("repair " + path); };
    s.compactDb = [this](const std::string& path) { calls_.push_back("compact " + path); };
    auto open = s.openMainDatabase;
    s.openMainDatabase = [this, open](const std::string& path) {
      calls_.push_back("open " + path);
      return open(path);
    };
    s.closeDatabasePool = [this] {
      // The entry tells whether the main database was open at that moment, so the order of closing
      // can be read from it.
      calls_.push_back(GetMainDatabase() ? "pool (main open)" : "pool (main closed)");
    };
    auto close = s.closeMainDatabase;
    s.closeMainDatabase = [this, close] {
      calls_.push_back("main");
      close();
    };
    // A Ctrl key really held down during the run would otherwise bring up the question for the
    // folder.
    s.ctrlHeld = [] { return false; };
  }

  std::string MainPath() const { return folder_ + "/MAIN.MDB"; }

  std::string folder_;
  std::vector<std::string> calls_;
  std::vector<std::string> started_;
  platform::win::ShellHandler previousShell_;
  ScopedMsgBoxAnswers answers_;
};

TEST_F(StartupTest, RepairRunsBeforeCompactAndBothBeforeTheMainDatabaseOpens) {
  CApp app;
  Watch(app);
  // The switches come in the opposite order to the expected work, which shows that the program
  // sets the order and not the command line.
  ASSERT_TRUE(app.InitInstance({"/c", "/r"}));
  const std::vector<std::string> expected = {"upgrade", "repair " + MainPath(),
                                             "compact " + MainPath(), "open " + MainPath()};
  EXPECT_EQ(expected, calls_);
  app.ExitInstance();
}

TEST_F(StartupTest, SwitchBAndCtrlAskForTheDatabaseFolder) {
  // The first pass uses the argument and the second the held key; both must end in the same way.
  for (int i = 0; i < 2; ++i) {
    calls_.clear();
    kalder::testing::ScopedModalDriver driver({[](QDialog& d) { d.done(IDCANCEL); }});
    answers_.Push(IDYES);  // leaving the wizard ends the program
    CApp app;
    Watch(app);
    // Has to follow Watch, which sets ctrlHeld to false.
    if (i == 1) app.services().ctrlHeld = [] { return true; };
    EXPECT_FALSE(app.InitInstance(i == 0 ? std::vector<std::string>{"/home/ala/dane/b"}
                                         : std::vector<std::string>{}));
    // The folder question was cancelled, so no "open" follows "upgrade ask" and there is no main
    // window. ExitInstance is still called after the refused start.
    EXPECT_EQ(std::vector<std::string>{"upgrade ask"}, calls_);
    EXPECT_EQ(1u, driver.runs().size());
    EXPECT_EQ(nullptr, app.MainFrame());
    app.ExitInstance();
  }
}

TEST_F(StartupTest, SwitchAExportsEverythingAndEndsTheProgram) {
  std::vector<bool> exports;
  // The handler holds a reference to the local exports, so it is removed before the test returns.
  SetExportAllHandler([&](bool unattended) {
    exports.push_back(unattended);
    return true;
  });
  CApp app;
  Watch(app);
  EXPECT_FALSE(app.InitInstance({"/A"}));
  EXPECT_EQ(std::vector<bool>{true}, exports);
  EXPECT_EQ(nullptr, app.MainFrame());
  app.ExitInstance();
  // InitInstance returns false, yet the main database was opened for the export; ExitInstance is
  // what closes it.
  const std::vector<std::string> expected = {"upgrade", "open " + MainPath(), "pool (main open)",
                                             "main"};
  EXPECT_EQ(expected, calls_);
  SetExportAllHandler(nullptr);
}

TEST_F(StartupTest, SwitchYSetsTheWorkingYearOrOffersTheMonthChoice) {
  // With the day fixed at 20 November 2026 the expected month is 11 whenever the test runs. The
  // old source is put back at the end.
  const TodaySource oldToday = SetTodaySource([] { return CDate(2026, 11, 20); });
  {
    // A user without a default month starts in the current month.
    CApp app;
    Watch(app);
    ASSERT_TRUE(app.InitInstance({}));
    short year = 0;
    std::uint8_t month = 0;
    GetWorkMonth(&year, &month);
    EXPECT_EQ(2026, year);
    EXPECT_EQ(11, month);
    app.ExitInstance();
  }
  {
    CApp app;
    Watch(app);
    // The switch replaces only the year: 2024 comes from it, while the month is still 11.
    ASSERT_TRUE(app.InitInstance({"/y2024"}));
    short year = 0;
    std::uint8_t month = 0;
    GetWorkMonth(&year, &month);
    EXPECT_EQ(2024, year);
    EXPECT_EQ(11, month);
    EXPECT_EQ("2024", app.MainFrame()->YearList()->currentText().toStdString());
    app.ExitInstance();
  }
  // Unlike 2024 above, 2031 is not taken as it stands but leads to askMonth, once in each pass.
  // Accepting the choice starts the program; refusing it makes InitInstance return false.
  for (bool choose : {true, false}) {
    CApp app;
    Watch(app);
    int asked = 0;
    app.services().askMonth = [&](short& year, std::uint8_t& month) {
      ++asked;
      // 2023 is neither the switch's year nor the current one, so "11/2023" in the settings can
      // only come from this answer.
      year = 2023;
      month = 11;
      return choose;
    };
    EXPECT_EQ(choose, app.InitInstance({"/Y2031"}));
    EXPECT_EQ(1, asked);
    if (choose) {
      EXPECT_EQ("11/2023", GetUserIniString("Default Month", "2010+", ""));
      EXPECT_EQ("LIS.", app.MainFrame()->MonthList()->currentText().toStdString());
    }
    app.ExitInstance();
  }
  SetTodaySource(oldToday);
}

TEST_F(StartupTest, ThePoolClosesBeforeTheMainDatabaseAndTheArchiverStartsLast) {
  CApp app;
  Watch(app);
  ASSERT_TRUE(app.InitInstance({}));
  TheAppState().archiveAtExit = true;
  // Drops the start-up entries, so the comparison below sees the exit alone.
  calls_.clear();
  app.ExitInstance();
  EXPECT_EQ((std::vector<std::string>{"pool (main open)", "main"}), calls_);
  ASSERT_EQ(1u, started_.size());
  // Position 0 means that the entry begins with the start verb; the next check finds the database
  // folder, in quotes, among the parameters.
  EXPECT_EQ(0u, started_[0].find(std::string(platform::win::kStartVerb) + " "));
  EXPECT_NE(std::string::npos, started_[0].find("backup \"" + folder_ + "\" a"));
}

TEST_F(StartupTest, TheReminderOfAnOldBackupCanChooseTheArchiverAtExit) {
  platform::win::WritePrivateProfileString("backup", "full", "2024,1,31",
                                           folder_ + "/database.ini");
  CApp app;
  Watch(app);
  ASSERT_TRUE(app.InitInstance({}));
  kalder::testing::ScopedModalDriver driver({[](QDialog& d) {
    auto* reminder = dynamic_cast<BackupDlg*>(&d);
    ASSERT_NE(nullptr, reminder);
    // Choice 0 is already set when the reminder opens, and accepting it unchanged is what selects
    // the archiver.
    EXPECT_EQ(0, reminder->choice);
    EXPECT_NE(std::string::npos, reminder->message.find(" przy użyciu Archiwizatora."));
    d.accept();
  }});
  EXPECT_TRUE(app.MainFrame()->close());
  // Closing the window only sets the flag. The archiver is started by ExitInstance, so started_ is
  // still empty here and has one entry after it.
  EXPECT_TRUE(TheAppState().archiveAtExit);
  EXPECT_TRUE(started_.empty());
  app.ExitInstance();
  ASSERT_EQ(1u, started_.size());
  EXPECT_NE(std::string::npos, started_[0].find("\"" + folder_ + "\" a"));
}

// "Koniec" on a database never archived (as the wizard makes it) shows the
// reminder; one archived today (the archiver's date) closes without it.
TEST_F(StartupTest, KoniecRemindsOfArchivingUntilAnArchiveOfToday) {
  // The order matters: the passes share one database folder, and the date written in the second
  // would also silence the reminder in the first.
  const struct {
    bool archivedToday;
    bool reminded;
  } cases[] = {{false, true}, {true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.archivedToday);
    if (c.archivedToday) {
      ASSERT_TRUE(WriteFullBackupDate(folder_, GetToday().ToPacked()));
    }
    // Both outlive the CApp of a pass. The first pass leaves the flag true, which would start the
    // archiver again in the second.
    TheAppState().archiveAtExit = false;
    started_.clear();
    CApp app;
    Watch(app);
    ASSERT_TRUE(app.InitInstance({}));
    // In the second pass this step is never used, and the count of runs below must be 0.
    kalder::testing::ScopedModalDriver driver({[](QDialog& d) {
      auto* reminder = dynamic_cast<BackupDlg*>(&d);
      ASSERT_NE(nullptr, reminder);
      EXPECT_EQ("Ostatnią kopię zapasową bazy danych zrobiono nie wiadomo kiedy.", reminder->message);
      EXPECT_EQ(0, reminder->choice);
      d.accept();
    }});
    app.MainFrame()->OnCommand(cmd::kAppExit);
    EXPECT_FALSE(app.MainFrame()->isVisible());
    EXPECT_EQ(c.reminded ? 1u : 0u, driver.runs().size());
    app.ExitInstance();
    EXPECT_EQ(c.reminded ? 1u : 0u, started_.size()) << "the archiver starts after the choice";
  }
}

TEST_F(StartupTest, LoginsInForceAskForTheUserBeforeTheMainWindowShows) {
  // A null value removes the key, as in the Windows profile function of this name.
  platform::win::WritePrivateProfileString("supervisor", "s", nullptr, folder_ + "/database.ini");
  kalder::testing::ScopedModalDriver driver({[](QDialog& d) { d.done(IDCANCEL); }});
  CApp app;
  Watch(app);
  EXPECT_FALSE(app.InitInstance({}));
  ASSERT_EQ(1u, driver.runs().size());
  EXPECT_EQ("Logowanie do programu", driver.runs()[0].title.toStdString());
  // The main window has already been created when the login is cancelled, but it was never shown.
  ASSERT_NE(nullptr, app.MainFrame());
  EXPECT_FALSE(app.MainFrame()->isVisible());
  app.ExitInstance();
}

TEST_F(StartupTest, TheMigrationNoticeComesUntilConfirmedAndCancelEnds) {
  const std::string ini = folder_ + "/database.ini";
  platform::win::WritePrivateProfileString("Postgres", "import", "2025-02-03", ini);
  platform::win::WritePrivateProfileString("Postgres", "database", "kalder_biuro", ini);
  std::vector<bool> shown;
  // Three starts on the same database and user settings: the first refuses the notice, the second
  // confirms it, and the third should no longer see it.
  for (int answer : {IDCANCEL, IDOK, IDOK}) {
    answers_.Push(answer);
    // Marks where this run's questions begin, as answers_ collects them over all three. The size
    // is compared first below, so a run without questions does not read past the end.
    const std::size_t before = answers_.asked().size();
    CApp app;
    Watch(app);
    const bool started = app.InitInstance({});
    shown.push_back(answers_.asked().size() > before &&
                    answers_.asked()[before].text.find("\"kalder_biuro\"") != std::string::npos);
    // A start fails only when the notice was shown and refused. The runs give false, true and
    // true; the last starts because shown.back() is false.
    EXPECT_EQ(answer == IDOK || !shown.back(), started);
    app.ExitInstance();
  }
  EXPECT_EQ((std::vector<bool>{true, true, false}), shown);
  // Confirming stores the import date itself, the same text as in the database's "import" key.
  EXPECT_EQ("2025-02-03", GetUserIniString("Msg", "migrated", ""));
}

TEST_F(StartupTest, AReportShownInTheRunningProgramOpensInTheMainWindow) {
  CApp app;
  Watch(app);
  ASSERT_TRUE(app.InitInstance({}));
  ReportData report;
  report.title = "Zestawienie sprzedaży";
  report.AddColumn("Nr", 10, 0, 0, 0);
  report.AddColumn("Kontrahent", 30, 0, 0, 0);
  report.AddRow();
  report.AddText("1");
  report.AddText("Hurtownia Zefir");
  // The name and the 7 together form the instance key "sprzedaz:7" checked below.
  report.Show("sprzedaz", false, 7, 0);
  const std::vector<CChildFrame*> reports = GetChildFrames(CChildFrame::kReport);
  ASSERT_EQ(1u, reports.size());
  EXPECT_EQ(app.MainFrame()->MdiArea(), reports[0]->mdiArea());
  EXPECT_EQ("sprzedaz:7", reports[0]->GetInstanceKey());
  app.ExitInstance();
  // Ending the program must also remove the report windows, which are listed outside the main
  // window.
  EXPECT_TRUE(GetChildFrames(CChildFrame::kReport).empty());
}

TEST_F(StartupTest, TheMenuOffersOnlyWhatThisRunCanDo) {
  CApp app;
  Watch(app);
  ASSERT_TRUE(app.InitInstance({}));
  CMainFrame* frame = app.MainFrame();
  QMenu* system = frame->menuBar()->actions().first()->menu();
  // Never offered, and not while logins are off or outside beta mode.
  for (int id : {cmd::kArchiveDatabase, cmd::kRestoreDatabase, cmd::kDocumentTemplates,
                 cmd::kExamineKsef, cmd::kChangePassword, cmd::kResolutionFirst, 42421,
                 cmd::kResolutionBetaLast, cmd::kAppLookFirst, cmd::kOffice2007Last})
    EXPECT_EQ(nullptr, FindMenuCommand(system, id)) << id;
  // A neighbour of the absent 42421, so the missing entries above are not due to the whole group
  // being gone.
  EXPECT_NE(nullptr, FindMenuCommand(system, 42423));
  QMenu* help = frame->menuBar()->actions().last()->menu();
  EXPECT_EQ(nullptr, FindMenuCommand(help, cmd::kLinkMakerHome));
  // "Narzędzia" begins with the export once the archive commands are gone.
  for (QAction* a : system->actions()) {
    // The submenu is found by its text, as its place among the actions may change with what was
    // removed.
    if (a->text() != QStringLiteral("Narzędzia")) continue;
    EXPECT_EQ(cmd::kExportDatabase, MenuCommandOf(a->menu()->actions().first()));
  }
  // A command of a later window shows disabled; a wired one enabled.
  QAction* firms = FindMenuCommand(system, cmd::kFirms);
  // UpdateCommandUi sets the action's state for the current moment, so it has to run before
  // isEnabled is read.
  frame->UpdateCommandUi(firms);
  EXPECT_FALSE(firms->isEnabled());
  QAction* about = FindMenuCommand(help, cmd::kAbout);
  frame->UpdateCommandUi(about);
  EXPECT_TRUE(about->isEnabled());
  app.ExitInstance();
}

}  // namespace
