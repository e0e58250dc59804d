#pragma once

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shell/ui/mainframe/mainframe.h"

// The application object of the main program: the start-up (InitInstance)
// from the settings stores to the shown main window, the idle processing and
// the exit (ExitInstance). What it owns lives in the application state
// (shell/app/appstate.h), which the whole program reads.
class CApp : public QObject {
  Q_OBJECT
 public:
  // The database and neighbouring services the start-up and exit call. Each
  // is set to the program's own; tests replace them to watch the order.
  struct Services {
    // Chooses, checks and upgrades the database folder (the install wizard
    // when needed); false ends the program.
    std::function<bool(std::string& folder, bool ask)> upgradeDatabase;
    std::function<void(const std::string& path)> repairDb;
    std::function<void(const std::string& path)> compactDb;
    // Opens the main database of the path; false when it cannot be opened.
    std::function<bool(const std::string& path)> openMainDatabase;
    std::function<void()> closeDatabasePool;
    std::function<void()> closeMainDatabase;
    // The month dialog offered for a /Y year out of range; false when
    // cancelled.
    std::function<bool(short& year, std::uint8_t& month)> askMonth;
    // Whether Ctrl is held at start (asks for the database folder).
    std::function<bool()> ctrlHeld;
  };

  CApp();
  ~CApp() override;

  Services& services() { return services_; }

  // Puts the program's windows behind the seams of the core (message box,
  // report window, the lists' search dialog, install wizard, update dialog,
  // login); once per process. The start-up calls it when it has not run.
  static void InstallUi();

  // The start-up with the program's arguments; false ends the program (the
  // caller then still calls ExitInstance).
  bool InitInstance(const std::vector<std::string>& arguments);
  // The exit: the pool of databases, the main database, then the archiver
  // when the user chose it. Returns the exit code.
  int ExitInstance();
  // The idle pass with count 1 frees the database engine's read locks.
  void OnIdle(long count);

  CMainFrame* MainFrame() const { return frame_; }

 private:
  bool OpenDatabaseFolder(bool ask);
  bool CreateMainWindow();
  bool ShowMigrationNotice();
  bool ApplyYearSwitch();
  void ShowMainWindow();
  void ShowStartNotices();

  Services services_;
  QPointer<CMainFrame> frame_;
  bool idleDone_ = false;
};

// The application object of the running program, null outside a run.
CApp* GetApp();
