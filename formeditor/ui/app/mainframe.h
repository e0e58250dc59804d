#pragma once

#include <QMainWindow>
#include <map>

class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;

namespace dravel {

class CFieldFrame;

// The form editor's main window: the MDI area of the form windows and the
// messages window, the menus and the 24-entry tool bar of the designed
// commands, and the status bar with the forms folder and the current set.
class CMainFrame : public QMainWindow {
  Q_OBJECT
 public:
  CMainFrame();
  ~CMainFrame() override;

  QMdiArea* MdiArea() const { return mdi_; }
  QToolBar* ToolBar() const { return toolBar_; }
  // The action of a command id (menus, tool bar and keys share it).
  QAction* Action(int id) const;
  // The active form window, or none.
  CFieldFrame* ActiveForm() const;

  // Runs a command as its menu item would (nothing while it is disabled).
  void OnCommand(int id);
  // Brings every command's state, the menus shown and the panes up to date.
  void UpdateCommands();
  void SetFolderPane(const QString& folder);
  void SetSetPane(const QString& name);
  QString PaneText(int i) const;
  void RefreshRecentFiles();

  // The window's place, kept in the profile's "Main Window".
  void RestorePlacement();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QAction* AddAction(QMenu* menu, int id, const QString& text, const QKeySequence& key = {});
  void BuildMenus();
  void BuildToolBar();
  void SavePlacement();

  QMdiArea* mdi_;
  QToolBar* toolBar_;
  QLabel* panes_[3];
  std::map<int, QAction*> actions_;
  QMenu* fileMenu_ = nullptr;
  QMenu* recentMenu_ = nullptr;
  std::vector<QAction*> recentActions_;
  // The menus shown only while a form window is active.
  std::vector<QAction*> formMenus_;
  std::vector<QAction*> formItems_;
};

}  // namespace dravel
