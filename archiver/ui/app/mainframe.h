#pragma once

#include <QLabel>
#include <QMainWindow>
#include <map>
#include <string>

#include "archiver/objects/objinfo.h"

class QAction;

namespace backup {

class CChildView;

// The archiver's one window: the menus, the status bar with the two folders,
// and the log filling the rest. It checks both folders and reports their
// state, and runs the commands (archiving, restoring, cleanup, properties).
class CMainFrame : public QMainWindow {
  Q_OBJECT
 public:
  explicit CMainFrame(const std::string& commandLineFolder);
  ~CMainFrame() override;

  CChildView* View() const { return view_; }
  QAction* Action(int id) const;
  // Runs a command as the menu does (tests, the start with "a").
  void OnCommand(int id);

  void ShowDatabaseState();
  void ShowArchiveState();
  bool DatabaseReady() const { return databaseReady_; }
  bool ArchiveReady() const { return archiveReady_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void AddCommand(QMenu* menu, int id, const char* text, const char* prompt = nullptr);
  void SetMenusEnabled(bool enabled);
  // emptyWillDo: an empty folder serves too (a whole database restored
  // into it).
  bool EnsureDatabaseFolder(bool emptyWillDo = false);
  bool EnsureArchiveFolder();
  bool OnChangeDatabaseFolder();
  bool OnChangeArchiveFolder();
  // The firm or owner chosen by the user, or the whole database's record.
  bool ChooseObject(int kind, ObjInfo& obj);
  void Archive(int kind);
  void Restore(int kind);
  void OnCleanup();
  void OnArchiveProperties();
  void OnAbout();

  CChildView* view_;
  QLabel* databasePane_;
  QLabel* archivePane_;
  std::map<int, QAction*> actions_;
  std::string tempFolder_;
  bool databaseReady_ = false;
  bool databaseEmpty_ = false;
  bool archiveReady_ = false;
  bool saved_ = false;
};

inline constexpr const char* kArchiverTitle = "Archiwizator";

}  // namespace backup
