#include "shell/ui/app/capp.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

#include "base/amount/numberformat.h"
#include "base/app/appcontext.h"
#include "base/app/apphelpers.h"
#include "base/app/databaseid.h"
#include "base/app/runprogram.h"
#include "base/app/workmonth.h"
#include "base/dates/clock.h"
#include "base/dates/dateformat.h"
#include "base/msgbox/msgbox.h"
#include "base/settings/machineini.h"
#include "base/settings/profiles.h"
#include "base/settings/registrystore.h"
#include "base/settings/stalefiles.h"
#include "base/settings/windowplacement.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/dialogs/monthsel.h"
#include "baseui/ui/display/dialogfont.h"
#include "baseui/ui/report/reportwindow.h"
#include "baseui/ui/uistartup.h"
#include "database/folder/upgradedriver.h"
#include "database/pool/compactdb.h"
#include "database/pool/dbpool.h"
#include "database/pool/mainopen.h"
#include "database/ui/dbsetupwizard.h"
#include "platform/win/folders.h"
#include "platform/win/profile.h"
#include "shell/app/appstate.h"
#include "shell/app/cmdline.h"
#include "shell/app/exportservice.h"
#include "shell/app/online.h"
#include "shell/app/version.h"
#include "shell/mainframe/defaultmonth.h"
#include "shell/mainframe/updatecheck.h"
#include "shell/ui/dialogs/finddialog.h"
#include "shell/ui/mainframe/mainframe.h"
#include "shell/ui/mainframe/updatedlg.h"
#include "shell/ui/users/logindlg.h"
#include "shell/ui/users/usercommands.h"
#include "shell/users/loginsecurity.h"

namespace {

CApp*& AppSlot() {
  static CApp* app = nullptr;
  return app;
}

namespace dao = platform::dao;

}  // namespace

CApp* GetApp() { return AppSlot(); }

CApp::CApp() {
  AppSlot() = this;
  services_.upgradeDatabase = [](std::string& folder, bool ask) {
    return UpgradeDatabase(folder, ask);
  };
  services_.repairDb = RepairDb;
  services_.compactDb = CompactDb;
  services_.openMainDatabase = OpenMainDatabaseForRun;
  services_.closeDatabasePool = CloseDatabasePool;
  services_.closeMainDatabase = CloseMainDatabase;
  services_.askMonth = [](short& year, std::uint8_t& month) {
    return AskMonth(&year, &month, false, false);
  };
  services_.ctrlHeld = [] {
    return (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) != 0;
  };
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
      if (!idleDone_) OnIdle(1);
      idleDone_ = true;
    });
    connect(dispatcher, &QAbstractEventDispatcher::awake, this, [this] { idleDone_ = false; });
  }
}

CApp::~CApp() {
  if (AppSlot() == this) AppSlot() = nullptr;
}

void CApp::InstallUi() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  InstallBaseUi();
  InstallReportWindow();
  InstallFindDialog();
  InstallDatabaseUi();
  InstallUpdateDialog();
  InstallUserDialogs();
  InstallUsersUi();
  SetUpdateCheckHandler([] { CheckForUpdates(true); });
}

void CApp::OnIdle(long count) {
  if (count == 1 && GetMainDatabase()) GetDbEngine().Idle(dao::dbFreeLocks);
}

bool CApp::InitInstance(const std::vector<std::string>& arguments) {
  AppState& app = TheAppState();
  InstallUi();

  const CommandLineSwitches switches = ParseCommandLine(JoinArguments(arguments));
  SetBetaFlag(GetMachineIniInt("main", "beta", 0) != 0);
  SetApplicationName(kApplicationName);
  QCoreApplication::setApplicationName(QString::fromUtf8(kApplicationName));
  LoadNumberFormatSettings();
  LoadDateFormatSettings();
  LoadDisplaySettingsFromRegistry();
  CreateDialogFont(static_cast<unsigned>(GetDialogFontIndex()));

  // The database folder, checked and upgraded.
  const bool ask = switches.askFolder || (services_.ctrlHeld && services_.ctrlHeld());
  if (!OpenDatabaseFolder(ask)) return false;

  const std::string mainPath = platform::win::JoinPath(app.dataFolder, "MAIN.MDB");
  if (switches.repair && services_.repairDb) services_.repairDb(mainPath);
  if (switches.compact && services_.compactDb) services_.compactDb(mainPath);
  // A refusal was told with its reason.
  if (!services_.openMainDatabase(mainPath)) return false;
  if (switches.exportAll) {
    if (!HasExportAll())
      MsgBox("Ta wersja programu nie potrafi jeszcze wyeksportować bazy danych.");
    else
      ExportAllDatabases(true);
    return false;
  }
  InitDatabaseId();

  // The login flag decides the menus' password command, so it is known first.
  SetDatabaseIniPath(app.dataFolder);
  app.loginSecurity = IsLoginRequired() ? 1 : 0;
  SetPasswordProtection(app.loginSecurity != 0);
  if (!CreateMainWindow()) return false;

  if (app.loginSecurity && !app.currentUser.Login()) return false;
  SetCurrentUserId(app.currentUser.userId);
  SetUserSettingsPath(BuildUserFilePath("settings.ini", true));

  if (!ShowMigrationNotice()) return false;
  if (app.currentUser.userId == 0)
    app.currentUser.displayName = GetUserIniString("Settings", "UserName", "");
  frame_->SetUserName(QString::fromStdString(app.currentUser.displayName));
  app.settings.Load();
  CreateDialogFont(static_cast<unsigned>(GetDialogFontIndex()));
  frame_->ApplyColorScheme();
  CMainFrame::ApplyListOptions();

  // Until the user chooses a default month, the current one.
  const CDate today = GetToday();
  SetWorkMonth(today.year(), today.month());
  LoadDefaultMonth();
  if (switches.hasYear) {
    if (switches.YearInRange()) {
      std::uint8_t month = 0;
      GetWorkMonth(nullptr, &month);
      SetWorkMonth(switches.year, month);
    } else if (services_.askMonth) {
      short year = 0;
      std::uint8_t month = 0;
      GetWorkMonth(&year, &month);
      if (!services_.askMonth(year, month)) return false;
      SetWorkMonth(year, month);
      SaveDefaultMonth();
    }
  }

  ShowMainWindow();
  app.started = 1;

  if (IsMachineOnline() && app.settings.autoUpdate && CheckForUpdates(false)) return false;
  ShowStartNotices();
  return true;
}

bool CApp::OpenDatabaseFolder(bool ask) {
  AppState& app = TheAppState();
  std::string folder = GetMachineIniString("main", "database", "");
  if (folder.empty()) folder = GetInstallMapPath("database");
  if (!services_.upgradeDatabase(folder, ask)) return false;
  app.dataFolder = folder;
  SetDatabaseFolder(folder);
  // What the program creates from here on is the user's alone, or its
  // group's when the database folder is shared with a group.
  platform::win::UseFileCreationMaskOf(folder);
  RemoveStaleSettingsFiles(folder);
  return true;
}

bool CApp::CreateMainWindow() {
  frame_ = new CMainFrame;
  frame_->setAttribute(Qt::WA_DeleteOnClose, false);
  if (!frame_->Create()) {
    delete frame_;
    return false;
  }
  return true;
}

bool CApp::ShowMigrationNotice() {
  const std::string ini = platform::win::JoinPath(TheAppState().dataFolder, "database.ini");
  const std::string imported =
      platform::win::GetPrivateProfileString("Postgres", "import", "", ini);
  if (imported.empty() || imported == GetUserIniString("Msg", "migrated", "")) return true;
  const std::string database =
      platform::win::GetPrivateProfileString("Postgres", "database", "", ini);
  const std::string text =
      "Dane z tej bazy MS Access, znajdującej się w katalogu " + TheAppState().dataFolder +
      ", wyeksportowane " + imported +
      ", zostały zaimportowane do bazy danych PostgreSQL pod nazwą \"" + database +
      "\".\nTen program operuje wyłącznie na bazie MS Access - dane nim wprowadzone nie "
      "trafią do bazy PostgreSQL.";
  if (MsgBox(text, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) return false;
  SetUserIniString("Msg", "migrated", imported.c_str());
  return true;
}

void CApp::ShowMainWindow() {
  AppState& app = TheAppState();
  InitWindowPlacementSection();
  WindowPlacement placement;
  const bool stored = LoadWindowPlacement(placement, "Frame");
  const bool maximised = !stored || frame_->ApplyPlacement(placement);

  app.saveSettingsStored = GetUserIniInt("Settings", "Save Settings", -1);
  app.saveSettings = app.saveSettingsStored != 0 ? 1 : 0;
  frame_->ToolBar()->setVisible(app.settings.toolbar != 0);
  frame_->statusBar()->setVisible(app.settings.statusBar != 0);
  if (maximised)
    frame_->showMaximized();
  else
    frame_->showNormal();
  // The saved list windows are made in the shown window: an MDI area that is
  // not shown neither activates nor maximises what it is given, which left
  // the firm list small, without its menus and toolbar.
  frame_->RestoreTabLayout();
  frame_->SyncMonthCombos(false);
}

void CApp::ShowStartNotices() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QSize size = screen ? screen->geometry().size() : QSize(1024, 720);
  if ((size.width() < 1024 || size.height() < 720) && GetRegistryDword("Msg", "res2506", 0) == 0) {
    MsgBox(
        "Kalder wymaga monitora o rozdzielczości min. 1024 x 720 pikseli. Twój monitor ma "
        "rozdzielczość " +
            std::to_string(size.width()) + " x " + std::to_string(size.height()) +
            " pikseli, więc nie spełnia tego wymagania. Wskutek tego nie pomieści niektórych okien "
            "- np. zeznań "
            "rocznych.\nW przypadku zakupu nowego monitora, najlepiej wybrać taki, który ma "
            "rozdzielczość "
            "przynajmniej 900 pikseli w pionie.",
        MB_OK | MB_ICONEXCLAMATION);
    SetRegistryDword("Msg", "res2506", 1);
  }
  if (IsBetaMode()) MsgBoxTimed("Program uruchomiono w trybie BETA", 1200);
}

int CApp::ExitInstance() {
  AppState& app = TheAppState();
  if (services_.closeDatabasePool) services_.closeDatabasePool();
  if (services_.closeMainDatabase) services_.closeMainDatabase();
  if (app.archiveAtExit) RunProgram("backup", "\"" + app.dataFolder + "\" a");
  delete frame_;
  return 0;
}
