// A first run on a fresh machine: the install wizard makes the database in
// the default folder, the main window comes, a few commands run, and the
// program closes and exits, leaving its settings behind.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>

#include "base/dates/clock.h"
#include "base/msgbox/msgbox_answers.h"
#include "base/settings/machineini.h"
#include "base/settings/registrystore.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/dialogs/base0sheet.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/uiactions.h"
#include "database/folder/databaseini.h"
#include "database/pool/dbpool.h"
#include "platform/win/folders.h"
#include "platform/win/profile.h"
#include "shell/mainframe/commandids.h"
#include "shell/ui/app/aboutbox.h"
#include "shell/ui/app/backupdlg.h"
#include "shell/ui/tests/apptest.h"
#include "shell/ui/users/logindlg.h"

namespace {

using kalder::testing::ClickButton;
using kalder::testing::ScopedModalDriver;

// On 20 November 2026.
class FirstRunTest : public AppTest {
 protected:
  FirstRunTest() : oldToday_(SetTodaySource([] { return CDate(2026, 11, 20); })) {}
  ~FirstRunTest() override { SetTodaySource(oldToday_); }

 private:
  TodaySource oldToday_;
};

TEST_F(FirstRunTest, WizardMakesTheDefaultDatabaseAndTheMainWindowComes) {
  const std::string folder = platform::win::DefaultDatabaseDir();
  ASSERT_FALSE(std::filesystem::exists(folder));

  ScopedMsgBoxAnswers answers({IDYES});  // "Podany katalog nie istnieje. Czy go utworzyć?"
  ScopedModalDriver driver({[&](QDialog& d) {
    ASSERT_NE(nullptr, dynamic_cast<Base0Sheet*>(&d));
    EXPECT_TRUE(ClickButton(&d, "&Dalej >"));
    auto* edit = FindCtrlAs<QLineEdit>(&d, 1141);
    ASSERT_NE(nullptr, edit);
    EXPECT_EQ(folder, edit->text().toStdString());
    EXPECT_TRUE(ClickButton(&d, "&Zakończ"));
  }});

  CApp app;
  ASSERT_TRUE(app.InitInstance({}));
  CMainFrame* frame = app.MainFrame();
  ASSERT_NE(nullptr, frame);
  EXPECT_TRUE(frame->isVisible());
  EXPECT_EQ("Kalder VX", frame->windowTitle().toStdString());
  EXPECT_EQ(folder, GetMachineIniString("main", "database", ""));
  EXPECT_EQ(kCurrentGeneration, ReadDbGeneration(folder));
  EXPECT_TRUE(std::filesystem::exists(folder + "/MAIN.MDB"));
  ASSERT_NE(nullptr, GetMainDatabase());
  EXPECT_TRUE(GetMainDatabase()->IsOpen());
  EXPECT_EQ(0, IsLoginSecurityOn());
  EXPECT_EQ(1, TheAppState().started);

  QStringList bar;
  for (QAction* a : frame->menuBar()->actions()) bar << a->text();
  EXPECT_EQ(QStringList({"&System", "&Operacje", "O&kno", "&Pomoc"}), bar);
  // A new database's user works in the current month, shown in the toolbar.
  EXPECT_EQ("LIS.", frame->MonthList()->currentText().toStdString());
  EXPECT_EQ("2026", frame->YearList()->currentText().toStdString());

  // The about box names the database folder.
  driver.Push([&](QDialog& d) {
    EXPECT_NE(nullptr, dynamic_cast<CAboutBox*>(&d));
    EXPECT_TRUE(
        CAboutBox::FoldersText().contains(QString::fromStdString("Baza danych: " + folder)));
    d.done(IDCANCEL);
  });
  frame->OnCommand(cmd::kAbout);

  // The user's name goes to the status bar and the user's settings.
  driver.Push([](QDialog& d) {
    EXPECT_NE(nullptr, dynamic_cast<CUserNameDlg*>(&d));
    FindCtrlAs<QLineEdit>(&d, 1351)->setText(QStringLiteral("Anna Kowalska"));
    d.accept();
  });
  frame->OnCommand(cmd::kUserName);
  EXPECT_EQ("Anna Kowalska", frame->UserNamePane()->text().toStdString());

  // Options, and a new working month from the toolbar.
  frame->OnCommand(cmd::kConfirmExit);
  frame->OnCommand(cmd::kDarkModeAll);
  frame->MonthList()->setCurrentIndex(2);
  frame->OnMonthSelected();

  answers.Push(IDYES);  // "Czy na pewno chcesz zamknąć aplikację?"
  // A new database was never archived: the reminder asks for its first copy.
  driver.Push([](QDialog& d) {
    auto* reminder = dynamic_cast<BackupDlg*>(&d);
    ASSERT_NE(nullptr, reminder);
    EXPECT_EQ("Ostatnią kopię zapasową bazy danych zrobiono nie wiadomo kiedy.", reminder->message);
    d.done(IDCANCEL);
  });
  EXPECT_TRUE(frame->close());
  EXPECT_EQ("Czy na pewno chcesz zamknąć aplikację?", answers.lastText());
  app.ExitInstance();
  EXPECT_EQ(nullptr, GetMainDatabase());
  EXPECT_EQ(0, driver.unexpected());

  const std::string ini = folder + "/USER/0/settings.ini";
  using platform::win::GetPrivateProfileString;
  EXPECT_EQ("Anna Kowalska", GetPrivateProfileString("Settings", "UserName", "", ini));
  EXPECT_EQ("1", GetPrivateProfileString("Settings", "ConfirmExit", "", ini));
  EXPECT_EQ("2", GetPrivateProfileString("Settings", "DarkMode", "", ini));
  EXPECT_EQ("1", GetPrivateProfileString("Settings", "Save Settings", "", ini));
  EXPECT_EQ("3/2026", GetPrivateProfileString("Default Month", "2010+", "", ini));
  EXPECT_EQ(1u, GetRegistryDword("Msg", "res2506", 0));
  EXPECT_EQ(2u, GetRegistryDword("Settings", "DarkMode", 0));
  bool placementWritten = false;
  for (const std::string& section : platform::win::GetPrivateProfileSectionNames(ini))
    if (section.rfind("Window Placement ", 0) == 0)
      placementWritten = !GetPrivateProfileString(section, "Frame", "", ini).empty();
  EXPECT_TRUE(placementWritten);
  SetColorScheme(0);
}

}  // namespace
