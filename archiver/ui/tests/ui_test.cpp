// The archiver as the user runs it: started by the main program with the
// folder and "a", its dialogs answered key by key, and pictures of its
// windows in both schemes (gallery/ in the build folder).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QTreeWidget>
#include <cstdlib>
#include <filesystem>

#include "archiver/app/archlog.h"
#include "archiver/app/archstate.h"
#include "archiver/run/cleanup.h"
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
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/render.h"
#include "baseui/ui/testing/uiactions.h"
#include "baseui/ui/testing/uiapp.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "database/testing/testdatabases.h"
#include "platform/testing/tempdir.h"

namespace backup {
namespace {

QString ShotPath(const QString& name) {
  return QStringLiteral(KALDER_BINARY_DIR "/gallery/backup-") + name + QStringLiteral(".png");
}

class ArchiverUiTest : public ::testing::Test {
 protected:
  ArchiverUiTest() {
    kalder::testing::EnsureApplication();
    setenv("TZ", "Europe/Warsaw", 1);
    tzset();
    EXPECT_TRUE(OpenNewDatabaseFolder(folder.path()));
    GetMainDatabase()->Execute(
        "INSERT INTO Firma (ID, NIP, NAZWA_SKROC, CODE) VALUES (3, '5260250274', 'Alfa', 'ALF')",
        platform::dao::dbFailOnError);
    MakeFirmDatabase(3);
    CloseDatabasePool();
    CloseMainDatabase();
    WriteProfileString("Konfiguracja", "Archiwum", archives.path());
    SetNowSource([] { return std::time_t(1590342360); });
  }
  ~ArchiverUiTest() override {
    app.reset();
    SetNowSource({});
    SetDatabaseFolder({});
  }

  void Start(std::vector<std::string> arguments) {
    app = std::make_unique<CApp>();
    ASSERT_TRUE(app->InitInstance(arguments));
  }
  std::string Log() const { return app->MainFrame()->View()->Lines().Text(); }

  kalder::testing::ScopedEnv programDir{"KALDER_PROGRAM_DIR", std::string(KALDER_BINARY_DIR) + "/bin"};
  kalder::testing::ScopedSandbox sandbox;
  kalder::testing::TempDir folder;
  kalder::testing::TempDir archives;
  std::unique_ptr<CApp> app;
};

TEST_F(ArchiverUiTest, StartedWithTheFolderAndAArchivesTheWholeDatabaseAndStaysOpen) {
  // The save dialog comes up with the proposed name; Enter takes it.
  kalder::testing::ScopedModalDriver driver({[](QDialog& d) {
    kalder::testing::SendKey(d.focusWidget() ? d.focusWidget() : &d, Qt::Key_Return);
  }});
  Start({folder.path(), "a"});
  EXPECT_NE(Log().find("Katalog bazy: " + folder.path()), std::string::npos) << Log();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_TRUE(std::filesystem::exists(archives.file("FULLDB_20200524_1946.kbak"))) << Log();
  EXPECT_NE(Log().find("Pomyślne zakończenie archiwizacji"), std::string::npos) << Log();
  EXPECT_EQ(app->MainFrame()->windowTitle(), QStringLiteral("Archiwizator"));
  EXPECT_TRUE(app->MainFrame()->isVisible());
  EXPECT_TRUE(app->MainFrame()->Action(cmd::kArchiveAll)->isEnabled());
}

TEST_F(ArchiverUiTest, CleanupDialogAnsweredKeyByKey) {
  Start({folder.path()});
  ScopedMsgBoxAnswers answers;
  kalder::testing::ScopedModalDriver driver({[](QDialog& d) {
    // Both default rules off with Space: OK has nothing to clean.
    for (int id : {1041, 1042}) {
      QWidget* box = FindCtrl(&d, id);
      kalder::testing::FocusWidget(box);
      kalder::testing::SendKey(box, Qt::Key_Space);
    }
    kalder::testing::SendKey(d.focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
    // The date rule with its date cleared.
    QWidget* rule = FindCtrl(&d, 1046);
    kalder::testing::FocusWidget(rule);
    kalder::testing::SendKey(rule, Qt::Key_Space);
    kalder::testing::PressTab(&d);
    QWidget* date = QApplication::focusWidget();
    for (int i = 0; i < 12; ++i) kalder::testing::SendKey(date, Qt::Key_Backspace);
    kalder::testing::SendKey(date, Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
    // A date typed: the run goes.
    kalder::testing::TypeText(QApplication::focusWidget(), QStringLiteral("24.05.2020"));
    kalder::testing::SendKey(QApplication::focusWidget(), Qt::Key_Return);
  }});
  app->MainFrame()->OnCommand(cmd::kCleanup);
  ASSERT_GE(answers.asked().size(), 2u);
  EXPECT_EQ(answers.asked()[0].text, "Nie zaznaczono żadnej opcji - nie ma co czyścić");
  EXPECT_EQ(answers.asked()[1].text, "Trzeba podać datę");
  EXPECT_NE(Log().find("Czyszczenie zakończone. Usunięto 0 plik(ów)."), std::string::npos) << Log();
  // The rules but the date are remembered.
  EXPECT_FALSE(LoadCleanupOptions().nonBackups);
  EXPECT_FALSE(LoadCleanupOptions().oldDbVer);
}

TEST_F(ArchiverUiTest, GalleryInBothSchemes) {
  for (int scheme : {0, 2}) {
    SetRegistryDword("Settings", "DarkMode", static_cast<std::uint32_t>(scheme));
    const QString s = scheme == 2 ? QStringLiteral("-dark") : QStringLiteral("-light");
    std::filesystem::remove(archives.file("FULLDB_20200524_1946.kbak"));
    {
      kalder::testing::ScopedModalDriver driver({[](QDialog& d) {
        kalder::testing::SendKey(d.focusWidget() ? d.focusWidget() : &d, Qt::Key_Return);
      }});
      Start({folder.path(), "a"});
      for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }
    EXPECT_TRUE(kalder::testing::RenderToPng(app->MainFrame(), ShotPath("main-window" + s)));
    {
    CChooseObjDlg objects(1, folder.path(), app->MainFrame());
    EXPECT_TRUE(kalder::testing::ShootModal([&] { objects.DoModal(); }, ShotPath("firm-chooser" + s)));
    ArcChoiceDlg arcs(0, ObjInfo{}, app->MainFrame());
    arcs.ScanArchives();
    EXPECT_TRUE(kalder::testing::ShootModal([&] { arcs.DoModal(); }, ShotPath("archive-chooser" + s)));
    CleanupDlg cleanup(LoadCleanupOptions(), app->MainFrame());
    EXPECT_TRUE(kalder::testing::ShootModal([&] { cleanup.DoModal(); }, ShotPath("cleanup" + s)));
    EXPECT_TRUE(
        kalder::testing::ShootModal([&] { app->MainFrame()->OnCommand(cmd::kAbout); }, ShotPath("about" + s)));
    }
    app.reset();
  }
  SetRegistryDword("Settings", "DarkMode", 0);
  SetColorScheme(0);
}

}  // namespace
}  // namespace backup
