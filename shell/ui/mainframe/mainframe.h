#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QSize>
#include <functional>
#include <map>
#include <vector>

class CChildFrame;
class QAction;
class QComboBox;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMouseEvent;
class QSplitter;
class QTabBar;
class QToolBar;
struct WindowPlacement;

// The main window: menus, the toolbar with the working month and year, the
// status bar and the area of the list windows (MDI children). It carries every
// command of the main menu to its handler, offers the shared way to find an
// open list window (SendToChildFrames) and runs the closing sequence of the
// program.
class CMainFrame : public QMainWindow {
  Q_OBJECT
 public:
  CMainFrame();
  ~CMainFrame() override;

  // The creation: menus, toolbar, status bar and the MDI area. False when a
  // part cannot be made.
  bool Create();

  // Carries out a command of the menu or toolbar.
  void OnCommand(int id);
  // Sets the enabling and the mark of a menu or toolbar item by its command.
  void UpdateCommandUi(QAction* action);
  // The toolbar's buttons brought up to date once the events in hand are
  // done: after the user's keys and clicks, a window activated, buttons
  // added (a list window's own), as the menus are when they open.
  void QueueToolBarUpdate();

  // The list windows stand in tab groups, one MDI area each, side by side
  // (vertical groups) or one above the other (horizontal groups). MdiArea is
  // the current group, where new windows open; TabGroups all of them in
  // their order (at least one).
  QMdiArea* MdiArea() const;
  std::vector<QMdiArea*> TabGroups() const;
  QSplitter* GroupSplitter() const { return groups_; }
  // The orientation of the last new tab group: 0 horizontal, 1 vertical.
  int LastGroupOrientation() const { return lastGroupOrientation_; }
  // Message 1405, a list window was activated: its tab is brought into view
  // in whichever group holds it.
  void OnChildActivated(QMdiSubWindow* child);
  // Sends the message to every MDI child of every group (1323, 1326).
  void SendToEveryChild(int message, qintptr wParam, qintptr lParam);
  QToolBar* ToolBar() const { return toolbar_; }
  QComboBox* MonthList() const { return monthList_; }
  QComboBox* YearList() const { return yearList_; }
  QLabel* UserNamePane() const { return userPane_; }

  // Sends a frame message to the open list windows, group by group in their
  // order and in each the rightmost tab first, and returns the first window
  // that answers non-zero (null when none does).
  QWidget* SendToChildFrames(int message, qintptr wParam, qintptr lParam);

  // Selects the working month and year in the toolbar lists; with save the
  // user's default month is stored; then the year selection takes effect.
  void SyncMonthCombos(bool save);
  void OnMonthSelected();
  void OnYearSelected();

  // The list font and colour markings of the list windows by the options.
  static void ApplyListOptions();

  // The colours of the current scheme: the dark one darkens the menus, bars
  // and the area behind the list windows.
  void ApplyColorScheme();

  // The name shown in the status bar.
  void SetUserName(const QString& name);
  // Sizes the status bar's name pane to the name (eliding only a very long
  // one) and returns the text it shows.
  static QString FitUserNamePane(QLabel* pane, const QString& name);
  static constexpr int kUserPaneWidth = 140;
  // The status-line prompt of a command.
  static QString GetMessageString(int id);

  // The window placement kept under "Frame" of the user's settings.
  WindowPlacement CurrentPlacement() const;
  // Applies a stored placement; returns whether the frame is to be maximised
  // (as saved, or by default for a damaged placement).
  bool ApplyPlacement(const WindowPlacement& placement);
  // The smallest the main window gets, and how much of a restored window
  // must lie on a screen for its placement to count.
  static constexpr QSize kMinimumSize{640, 400};
  static constexpr QSize kVisibleSliver{120, 40};

  // Commands of the main menu carried out by later subsystems: each UI
  // library registers its handlers once at start-up, before the frame
  // exists. A registered command shows enabled while its rule (none: always)
  // allows it; one that nobody registered shows disabled. A command given a
  // checked rule carries a mark while that rule holds (radio groups give each
  // member the rule of its own value).
  using CommandHandler = std::function<void(CMainFrame& frame, int id)>;
  using CommandRule = std::function<bool(int id)>;
  static void RegisterCommand(int id, CommandHandler handler, CommandRule enabled = {},
                              CommandRule checked = {});
  // A command that opens a list window without asking anything (banks, tax
  // offices): its window is kept in the tab layout as "Polecenie:<id>" and
  // the command runs again at the next start. Only such commands do.
  static void RegisterWindowCommand(int id, CommandHandler handler, CommandRule enabled = {});
  static bool IsCommandRegistered(int id);

  // The official receipts fetched in this run and not printed, offered at
  // closing while the reminder option is on; the e-declarations install it.
  struct PendingUpoService {
    std::function<bool()> hasPending;
    std::function<void()> printPending;
  };
  static void SetPendingUpoService(PendingUpoService service);

  // The transfers neither printed nor paid, offered at closing; the bank
  // windows install it (show gets true at closing).
  struct PendingTransferService {
    std::function<bool()> hasUnsent;
    std::function<void(bool closing)> show;
  };
  static void SetPendingTransferService(PendingTransferService service);

  // List windows a saved tab layout names, made by their own subsystems.
  using DocumentWindowFactory = std::function<QWidget*(CMainFrame& frame)>;
  static void RegisterDocumentWindow(const QString& name, DocumentWindowFactory factory);
  QWidget* CreateDocumentWindow(const QString& name);
  // Windows of a kind of names "<kind>:<part>:<part>...", each naming what
  // opens the window again (a firm's command with its answers); the factory
  // gets the parts after the kind. A window command (RegisterWindowCommand)
  // names its window "Polecenie:<id>" itself.
  using DocumentKindFactory = std::function<QWidget*(CMainFrame& frame, const QStringList& parts)>;
  static void RegisterDocumentWindowKind(const QString& kind, DocumentKindFactory factory);
  // The name under which a window opened otherwise (a menu command) is kept
  // in the tab layout.
  static void SetDocumentName(QWidget* window, const QString& name);
  static QString GetDocumentName(const QWidget* window);
  // Whether a saved tab layout's name opens a window again: a registered
  // window or a name of a registered kind.
  static bool IsRestorableDocumentName(const QString& name);
  // Gives name to each of frames that does not name itself a restorable
  // window already (the firm list, a document window of its own kind).
  static void NameOpenedWindows(const std::vector<CChildFrame*>& frames, const QString& name);

  // Windows that follow the working year (the firm list, the income sources)
  // refill themselves when it changes; a change of the month alone does not
  // call them.
  static void AddYearChangeListener(std::function<void()> listener);
  // Questions of list windows about unsaved sets (firms, owners), asked in
  // the closing sequence after the settings are saved.
  static void AddClosingQuestion(std::function<void()> question);

  // The menus shown in the bar: the active list window's own, else the main
  // window's.
  void ShowMenusOf(CChildFrame* child);
  // The layout of open list windows under the registry key Workspace: the
  // groups with the document names of their windows, their orientation and
  // sizes.
  void SaveTabLayout();
  void RestoreTabLayout();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct CommandEntry;
  static const CommandEntry* FindCommand(int id);
  // A registered command run when its rule allows it; the list windows it
  // opened, a window command's named for the tab layout.
  std::vector<CChildFrame*> RunRegisteredCommand(int id);
  static void RegisterCommandWindows();
  CChildFrame* ActiveChild() const;
  bool ChildHandles(int id) const;
  void BuildMenus();
  bool BuildToolBar();
  void BuildStatusBar();
  void WatchMenu(QMenu* menu);
  void ApplyOptionEffects(unsigned effects);
  bool RunClosingSequence();

  // Handlers of the frame's own commands and their enabling rules.
  void OnDefaultMonth(int id);
  void OnUserName(int id);
  void OnFormSet(int id);
  void OnExportDatabase(int id);
  void OnArchiver(int id);
  void OnSecurity(int id);
  void OnFormEditor(int id);
  void OnExit(int id);
  void OnClassification(int id);
  void OnCloseAll(int id);
  void OnNewTabGroup(int id);
  void OnLegalHelp(int id);
  void OnLink(int id);
  void OnAbout(int id);
  void OnSystemInfo(int id);
  bool UserNameAllowed(int id) const;
  bool ExportAvailable(int id) const;
  bool HasChildren(int id = 0) const;
  bool NewTabGroupAllowed(int id) const;
  bool LinkAvailable(int id) const;
  bool BrowserInstalled(int id) const;
  bool FormsFolderExists(int id) const;
  // Submenus whose items are all disabled show disabled themselves.
  void UpdateSubmenus(QMenu* menu);
  void UpdateMenuBar();

  // Tab groups: a new, empty one (not yet in the splitter); the groups made
  // known to the list windows with the current one; empty groups taken away
  // while another is left; a window moved into a group.
  QMdiArea* MakeTabGroup();
  void AttachTabGroup(QMdiArea* group);
  void PublishTabGroups(QMdiArea* current);
  void PruneEmptyGroups();
  void MoveToGroup(QMdiSubWindow* window, QMdiArea* group);
  QList<QMdiSubWindow*> AllSubWindows() const;
  QMdiArea* GroupOfTabBar(const QObject* tabs) const;
  void SetGroupOrientation(int orientation);
  // A tab pressed, and dropped on another group.
  void OnTabBarMouse(QTabBar* tabs, const QMouseEvent& event);

  QSplitter* groups_ = nullptr;
  int lastGroupOrientation_ = 0;
  bool pruneQueued_ = false;
  bool toolBarUpdateQueued_ = false;
  QObject* toolBarWatch_ = nullptr;
  QPointer<QMdiSubWindow> draggedTab_;
  QToolBar* toolbar_ = nullptr;
  QComboBox* monthList_ = nullptr;
  QComboBox* yearList_ = nullptr;
  QLabel* userPane_ = nullptr;
  QList<QAction*> ownMenus_;
  int lastYear_ = 0;
};

// The main window of the running program (null before start-up made it).
CMainFrame* GetMainFrame();
