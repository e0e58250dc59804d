#pragma once

#include <QKeySequence>
#include <QList>
#include <QMdiSubWindow>
#include <functional>
#include <string>
#include <vector>

#include "baseui/ui/dialogs/commandtarget.h"

class QMdiArea;
class QMenuBar;
class QToolBar;
class QAction;

// The MDI child window of every list window and of the report window. It keeps
// its tab caption short, reports its window kind, and lets the main window
// change its toolbar when the kind of the active child changes.
class CChildFrame : public QMdiSubWindow, public CommandTarget {
  Q_OBJECT
 public:
  // Window kinds: 0 any other list, 1 firms, 2 owners, 3 documents, 4 fixed
  // assets, 5 cooperating persons, 6 employees, 7 payroll lists, 8 invoices,
  // 9 report window, 10 contracts, 11 equipment, 12 e-declarations.
  enum Kind {
    kOther = 0,
    kFirms = 1,
    kOwners = 2,
    kDocuments = 3,
    kFixedAssets = 4,
    kCooperating = 5,
    kEmployees = 6,
    kPayroll = 7,
    kInvoices = 8,
    kReport = 9,
    kContracts = 10,
    kEquipment = 11,
    kEDeclarations = 12,
  };

  CChildFrame();
  ~CChildFrame() override;

  virtual int GetWindowKind() const { return kOther; }

  // Makes the window an MDI child of the main window's MDI area and shows it
  // active. The title is kept as the frame's title (the tab shows its first 35
  // characters); resourceId becomes the help id. False without an MDI area.
  bool CreateFrame(const std::string& title, const std::string& windowName, unsigned resourceId);
  // New window text and title.
  void SetCaption(const std::string& title, const std::string& windowText);
  const std::string& GetTitle() const { return title_; }
  unsigned GetHelpId() const { return helpId_; }

  // The key by which a second request finds this window instead of opening
  // another (empty: none).
  virtual std::string GetInstanceKey() const { return {}; }

  // Activation in the MDI area; other is the frame that was (or becomes)
  // active, null when none. The base removes the kind's toolbar buttons when a
  // child of another kind becomes active, and on activation tells the main
  // window (see SetFrameActivatedHandler).
  virtual void OnMDIActivate(bool active, CChildFrame* other);

  void OnCommand(int) override {}
  // Whether the frame's command is enabled now (the update handlers).
  virtual bool IsCommandEnabled(int) const { return true; }
  // Whether the frame carries the command out itself while it is active,
  // before the main window (as an MDI child's command map comes first): a
  // command of its own menu that has the number of a main-menu command.
  virtual bool OwnsCommand(int) const { return false; }
  // Whether a command of the frame's menu shows checked: 1 checked, 0 not,
  // -1 not a checkable command.
  virtual int GetCommandCheck(int) const { return -1; }
  // A window with a menu of its own keeps its pull-downs in a hidden bar; while
  // the window is active the main window shows them in its own bar between
  // its common ones (System before, Window and Help after) and carries their
  // commands here. Null: the main menu stays.
  virtual QMenuBar* FrameMenuBar() const { return nullptr; }

  // A window fills its tab group whatever its contents would like at least
  // (a report's long notes, a wide sheet, which then show cut): so the
  // groups share the main window as they are made and dragged, and a
  // window moved into a narrower group covers it at once.
  QSize minimumSizeHint() const override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  // Puts every pull-down of the menu resource into bar, the window's hidden
  // menu bar. A pull-down opened from the main window's bar reports a chosen
  // item there only; an item triggered otherwise (its key while the pull-down
  // is open) reports to bar, and runs here, once, while IsCommandEnabled
  // allows it.
  void LoadFrameMenus(QMenuBar* bar, unsigned menuId);
  // A key of the window, while the focus is inside it, that runs the command
  // when IsCommandEnabled allows it. An Enter key is both Enter keys
  // (WithBothEnterKeys).
  void AddCommandKey(const QKeySequence& keys, int id);

 private:
  std::string title_;
  unsigned helpId_ = 0;
};

// The key and, for Enter with its modifiers, the same on the other Enter key:
// "Ctrl+Enter" of a menu is the main keyboard's Ctrl+Return as well as the
// keypad's (Qt reads "Enter" as the keypad's alone).
QList<QKeySequence> WithBothEnterKeys(const QKeySequence& keys);

// The list windows a command opens: those open before it are remembered, and
// so are the modal runs so far (a command that asked nothing, or only what a
// caller answers itself, can be run again to open the same window at the
// next start). Reports do not count.
class OpenedFramesWatch {
 public:
  OpenedFramesWatch();
  std::vector<CChildFrame*> Opened() const;
  int ModalRunsSince() const;

 private:
  std::vector<const CChildFrame*> before_;
  int modalRuns_;
};

// The tab text of a title: its first 35 characters and "..." when longer.
std::string ShortFrameCaption(const std::string& title);

// The kind of a frame, 0 for none.
int GetFrameKind(const QWidget* window);

// The main window's MDI area and toolbar, set by the shell. The main window
// may split its area into tab groups, one QMdiArea each: the current group is
// the one new frames open in (GetMdiArea) and whose active frame is the
// active frame; a frame activated in another group, or the focus entering
// it, makes that group current.
// SetMdiArea makes the area current; an area that is not one of the groups
// becomes the only one (null: none).
void SetMdiArea(QMdiArea* area);
QMdiArea* GetMdiArea();
// The groups in their order, and which of them is current.
void SetMdiAreas(const std::vector<QMdiArea*>& areas, QMdiArea* current);
std::vector<QMdiArea*> GetMdiAreas();
// Activates the frame in the group that holds it, which becomes current.
void ActivateChildFrame(QMdiSubWindow* frame);
void SetMainToolBar(QToolBar* toolbar);
QToolBar* GetMainToolBar();

// The main window's answer to an activated frame (the designed message
// WM_USER + 381): it sets up the toolbar of the frame's kind.
using FrameActivatedHandler = std::function<void(CChildFrame* frame)>;
FrameActivatedHandler SetFrameActivatedHandler(FrameActivatedHandler handler);

// The open frames, optionally of one kind: group by group, each in its tab
// order.
std::vector<CChildFrame*> GetChildFrames(int kind = -1);
// The first open frame of the kind whose instance key is key.
CChildFrame* FindChildFrame(int kind, const std::string& key);

// Main toolbar buttons carry their command id as data. The kind-specific
// buttons stand from two positions after the button of 57607 up to the button
// of 42341; these take them off and put a frame's own there.
inline constexpr int ID_TOOLBAR_PRINT = 57607;
inline constexpr int ID_TOOLBAR_WORK_MONTH = 42341;
void RemoveKindToolButtons(QToolBar* toolbar);
// Inserts buttons (command ids, 0 for a separator) before the 42341 button,
// with the texts textOf gives. A button carries only its command id: the main
// window, whose toolbar it is, carries a click to the active frame
// (OwnsCommand, IsCommandEnabled, OnCommand), once.
void InsertKindToolButtons(QToolBar* toolbar, const std::vector<int>& commands,
                           const std::function<QString(int)>& textOf);
// Puts a button for command, with its text, where the 42341 box stands; the
// box is hidden meanwhile. RemoveKindToolButtons takes the button off with the
// other kind buttons and shows the box again, so a frame of another kind, or
// none, finds the toolbar as it was. Once only: a second call changes nothing.
void ReplaceWorkMonthToolButton(QToolBar* toolbar, int command, const QString& text);
// A text of the active frame (its own month, say) just before the 42341 box;
// a second call changes the text. RemoveKindToolButtons takes it off.
void ShowKindToolText(QToolBar* toolbar, const QString& text);
