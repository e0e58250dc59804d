/*
 * Runs the firm list window: it builds the menu and the grid, sends each command it knows to
 * RunFirmCommand for the current row, and is itself the host that puts the command's questions to
 * the user. Create has to follow the constructor, and only its success makes the window the one
 * GetFirmListWindow finds; the destructor takes it back. While a command runs, the month questions
 * store their answers and count their dialogs. OnCommand then uses both to decide whether the
 * windows just opened get a name from which they can be opened again.
 */
#include "firmlist/ui/firmlistwindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "base/app/workmonth.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/browser/browser.h"
#include "baseui/ui/dialogs/modalrun.h"
#include "baseui/ui/dialogs/monthsel.h"
#include "baseui/ui/dialogs/zakresm.h"
#include "baseui/ui/display/themeicons.h"
#include "baseui/ui/helpers/framemessage.h"
#include "baseui/ui/helpers/menuresources.h"
#include "firmlist/firmmenu.h"
#include "firmlist/ui/firmbrowser.h"
#include "firmlist/ui/frmbrodlg.h"
#include "shell/app/appstate.h"
#include "shell/app/moduleswitches.h"
#include "shell/app/programsettings.h"
#include "shell/firms/firmcommandids.h"
#include "shell/ui/mainframe/mainframe.h"

namespace {

// Filled at the end of a successful Create and emptied by the destructor, so a pointer read from
// it belongs to a complete, living window.
CFirmaBroMDI*& FirmListSlot() {
  static CFirmaBroMDI* window = nullptr;
  return window;
}

// An empty function means that nobody has replaced the keyboard; IsCtrlHeld then asks the
// platform.
std::function<bool()>& CtrlQuery() {
  static std::function<bool()> query;
  return query;
}

// Copies the node with its whole subtree by recursion; a node without children ends it.
MenuItemDef ToFirmMenuItem(const MenuNode& node) {
  MenuItemDef def;
  def.command = node.command;
  def.text = QString::fromStdString(node.text);
  for (const MenuNode& child : node.children) def.children.push_back(ToFirmMenuItem(child));
  return def;
}

// The pictures of the firm buttons (desktop theme names).
const char* FirmButtonIcon(int id) {
  using namespace firmcmd;
  switch (id) {
    case kDocuments:
      return "document-open";
    case kMileageRecord:
      return "go-jump";
    case kFixedAssets:
      return "drive-harddisk";
    case kEquipment:
      return "input-keyboard";
    case kInvoicesButton:
      return "x-office-document";
    case kEmployees:
      return "system-users";
    case kPayroll:
      return "x-office-spreadsheet";
    case kCheckContractorsVat:
      return "system-search";
    case kJpkV7:
      return "document-save";
    case kDeclarationRegister:
      return "mail-send";
    case kNotes:
      return "accessories-text-editor";
    default:
      // Null leaves the button with the look it already has; OnMDIActivate sets an icon only for a
      // name.
      return nullptr;
  }
}

struct Shortcut {
  QKeySequence keys;
  int command;
};

}  // namespace

CFirmaBroMDI* GetFirmListWindow() { return FirmListSlot(); }

CFirmaBroMDI* OpenFirmListWindow() {
  if (CFirmaBroMDI* open = FirmListSlot()) {
    ActivateChildFrame(open);
    return open;
  }
  auto* window = new CFirmaBroMDI;
  if (!window->Create()) {
    // The slot is still empty here, so the next F5 makes a new window instead of finding the
    // failed one.
    delete window;
    return nullptr;
  }
  return window;
}

void CFirmaBroMDI::SetCtrlQuery(std::function<bool()> query) { CtrlQuery() = std::move(query); }

CFirmaBroMDI::CFirmaBroMDI() {
  setWindowIcon(ThemeIcon(QStringLiteral("x-office-address-book")));
  CMainFrame::SetDocumentName(this, QString::fromLatin1(kDocumentName));
}

CFirmaBroMDI::~CFirmaBroMDI() {
  // The comparison matters for a window whose Create failed: deleting it must not clear a slot
  // that it never filled.
  if (FirmListSlot() == this) FirmListSlot() = nullptr;
}

bool CFirmaBroMDI::Create() {
  // The menu comes first because CreateFrame below is given kMenuId, under which BuildMenu
  // registers the items.
  BuildMenu();
  browser_ = new CFirmaBro(true);
  if (!browser_->Create("Firmy III", this, 0xE900, QRect())) return false;
  // Picking a row goes through OnCommand like a menu choice, so it passes the same checks and the
  // windows it opens are named too.
  browser_->onPick = [this] { OnCommand(FirmEnterCommand()); };
  setWidget(browser_);
  setFocusProxy(browser_);
  AddShortcuts();
  if (!CreateFrame("Firmy", "Firmy", firmcmd::kMenuId)) return false;
  FirmListSlot() = this;
  return true;
}

void CFirmaBroMDI::BuildMenu() {
  FirmMenuConditions conditions;
  conditions.modules = ModuleSwitches;
  // Compacting is a copy of the file; repairing is a command of its own.
  conditions.compactRepairs = false;
  conditions.markingsOff = GetColorMarkingsOff();
  std::vector<MenuItemDef> items;
  for (const MenuNode& node : BuildFirmMenu(conditions)) items.push_back(ToFirmMenuItem(node));
  // Counted before the items are moved into the registry, as the vector's size can't be relied on
  // afterwards.
  const int count = static_cast<int>(items.size());
  RegisterMenuResource(firmcmd::kMenuId, std::move(items));
  menuBar_ = new QMenuBar(this);
  // This bar is never shown itself; it owns the pull-downs, and FrameMenuBar hands it out for the
  // main window to show.
  menuBar_->hide();
  for (int pos = 0; pos < count; ++pos)
    if (QMenu* menu = LoadSubMenu(firmcmd::kMenuId, pos, menuBar_)) menuBar_->addMenu(menu);
}

// Return and the keypad's Enter are different keys to Qt, so kEdit needs an entry for each. Plain
// Enter is missing here because it reaches the window through the grid's onPick.
void CFirmaBroMDI::AddShortcuts() {
  using namespace firmcmd;
  const Shortcut shortcuts[] = {
      {QKeySequence(Qt::CTRL | Qt::Key_D), kNew},
      {QKeySequence(Qt::Key_Insert), kNew},
      {QKeySequence(Qt::CTRL | Qt::Key_Return), kEdit},
      {QKeySequence(Qt::CTRL | Qt::Key_Enter), kEdit},
      {QKeySequence(Qt::CTRL | Qt::Key_Delete), kDelete},
      {QKeySequence(Qt::CTRL | Qt::Key_X), kCutRow},
      {QKeySequence(Qt::CTRL | Qt::Key_V), kPasteRow},
      {QKeySequence(Qt::CTRL | Qt::Key_F), kFind},
      {QKeySequence(Qt::SHIFT | Qt::Key_F4), kFindNext},
      {QKeySequence(Qt::CTRL | Qt::Key_F4), kClose},
  };
  for (const Shortcut& s : shortcuts) AddCommandKey(s.keys, s.command);
}

FirmListState CFirmaBroMDI::State() const {
  FirmListState state;
  // Without a browser the default state is answered, so the menu can be queried before Create has
  // made the grid.
  if (!browser_) return state;
  state.current = browser_->CurrentRow();
  state.workYear = GetWorkYear();
  state.notes = browser_->Set().HasNotes();
  state.clipboardHoldsFirm = clipboard_.Holds();
  return state;
}

void CFirmaBroMDI::OnCommand(int id) {
  if (!browser_ || !FindFirmCommand(id)) return;
  const FirmRow* row = browser_->CurrentRow();
  // The ID is copied before the command runs, since a command such as cutting or deleting may
  // leave another current row, or none.
  const std::int32_t firmId = row ? row->id : 0;
  answers_.clear();
  answerRuns_ = 0;
  const OpenedFramesWatch watch;
  RunFirmCommand(id, browser_->Set(), *this);
  // The list windows of a command that asked only what the name answers
  // come back at the next start (the tab layout keeps them by the name).
  if (firmId == 0 || watch.ModalRunsSince() != answerRuns_) return;
  CMainFrame::NameOpenedWindows(watch.Opened(), FirmCommandWindowName(id, firmId, answers_));
}

bool CFirmaBroMDI::IsCommandEnabled(int id) const {
  return browser_ && IsFirmCommandEnabled(id, State());
}

bool CFirmaBroMDI::OwnsCommand(int id) const {
  const FirmCommandDef* def = FindFirmCommand(id);
  // A command that is known but carries kNotHere is left to the main window.
  return def && def->rule != FirmRule::kNotHere;
}

int CFirmaBroMDI::GetCommandCheck(int id) const {
  // The notes item is the one that carries a tick, 1 or 0; -1 keeps the others apart from an
  // unticked item.
  if (id != firmcmd::kNotes) return -1;
  return IsFirmCommandChecked(id, State()) ? 1 : 0;
}

void CFirmaBroMDI::OnMDIActivate(bool active, CChildFrame* other) {
  CChildFrame::OnMDIActivate(active, other);
  if (!active) return;
  // Coming from another firm list window the buttons are already in place, so they are put in only
  // when the previous window was of another kind or there was none.
  if (!other || other->GetWindowKind() != kFirms) {
    QToolBar* toolbar = GetMainToolBar();
    InsertKindToolButtons(toolbar, FirmToolButtons(ModuleSwitches), [](int id) {
      // Turns a menu text into a button text: "&Firmy...\tF5" loses the ampersand and all from the
      // tab on, leaving "Firmy...".
      return QString::fromStdString(FirmCommandText(id))
          .remove(QLatin1Char('&'))
          .section(QLatin1Char('\t'), 0, 0);
    });
    if (toolbar)
      for (QAction* a : toolbar->actions())
        if (const char* icon = FirmButtonIcon(MenuCommandOf(a)))
          a->setIcon(ThemeIcon(QString::fromLatin1(icon)));
  }
  if (browser_) browser_->setFocus();
}

void CFirmaBroMDI::AskSaveFirmSet() {
  if (!browser_ || !browser_->Set().IsSetChanged()) return;
  if (MsgBox("Zestaw firm został zmieniony. Czy go zapisać?", MB_YESNO | MB_ICONQUESTION) == IDYES)
    browser_->Set().SaveFirmSet();
  else
    browser_->Set().SetChanged(false);
}

void CFirmaBroMDI::closeEvent(QCloseEvent* event) {
  // Asked before the base class handles the closing. Neither answer stops it, so there is no way
  // back to the list from here.
  AskSaveFirmSet();
  CChildFrame::closeEvent(event);
}

bool CFirmaBroMDI::event(QEvent* event) {
  if (event->type() == FrameMessageEvent::EventType()) {
    auto* message = static_cast<FrameMessageEvent*>(event);
    if (message->message == kMsgFirmNip) {
      // The sender passes the address of its own std::string, which must live until the send
      // returns.
      const auto* nip = reinterpret_cast<const std::string*>(message->lParam);
      if (browser_ && nip &&
          browser_->Set().SetNipOfFirm(static_cast<std::int32_t>(message->wParam), *nip))
        browser_->RefreshRows();
      // Answered with 1 even when the firm isn't in the set; the grid is redrawn only if
      // SetNipOfFirm reports success.
      message->result = 1;
      return true;
    }
  }
  return CChildFrame::event(event);
}

bool CFirmaBroMDI::AskMonth(int& year, int& month, bool quarter) {
  const int runs = ModalRunCount();
  // The global function is meant; without the colons the method would call itself.
  const bool answered = ::AskMonth(year, month, quarter);
  // Dialog runs are added even if the user cancels, while the answer is stored only if one was
  // given.
  answerRuns_ += ModalRunCount() - runs;
  if (answered) answers_.push_back({'M', year, month});
  return answered;
}

bool CFirmaBroMDI::AskMonthRange(int& first, int& last) {
  const int runs = ModalRunCount();
  const bool answered = ::AskMonthRange(first, last, this);
  answerRuns_ += ModalRunCount() - runs;
  if (answered) answers_.push_back({'R', first, last});
  return answered;
}

// Its dialog is deliberately not added to answerRuns_, and that is what keeps the windows of such
// a command from being named.
bool CFirmaBroMDI::ChooseFirm(FirmRow& out) { return ChooseFirmFromAll(this, out); }

bool CFirmaBroMDI::ActivateWindow(const std::string& key) {
  CChildFrame* open = FindChildFrame(-1, key);
  if (!open) return false;
  ActivateChildFrame(open);
  return true;
}

bool CFirmaBroMDI::IsCtrlHeld() {
  // A query set by SetCtrlQuery wins. Otherwise the keyboard's present state is asked, not the one
  // of the last event delivered.
  if (CtrlQuery()) return CtrlQuery()();
  return (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) != 0;
}

void CFirmaBroMDI::Refresh() {
  if (browser_) browser_->RefreshRows();
}

void CFirmaBroMDI::BroadcastFirmChanged(std::int32_t firmId, const FirmRecord& record) {
  // The record travels as an address, so receivers have to cast it back to FirmRecord and use it
  // during the message. This window is among the frames too and leaves the message to its base
  // class.
  for (CChildFrame* frame : GetChildFrames())
    SendFrameMessage(frame, kMsgFirmChanged, firmId, reinterpret_cast<qintptr>(&record));
}

void CFirmaBroMDI::BroadcastRegistersRenumbered(std::int32_t firmId) {
  for (CChildFrame* frame : GetChildFrames())
    SendFrameMessage(frame, kMsgRegistersRenumbered, 0, firmId);
}

void CFirmaBroMDI::Find() {
  if (browser_) browser_->Find();
}

void CFirmaBroMDI::FindNext() {
  if (browser_) browser_->FindNext();
}

void CFirmaBroMDI::ChooseRowMarking() {
  if (browser_) browser_->ChooseRowMarking();
}

void CFirmaBroMDI::EditMarkingSet() {
  if (browser_) browser_->EditMarkingSet();
}

// Goes through closeEvent, so a changed set is still asked about.
void CFirmaBroMDI::CloseWindow() { close(); }
