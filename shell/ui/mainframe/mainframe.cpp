#include "shell/ui/mainframe/mainframe.h"

#include "base/app/desktop.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QToolTip>
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "base/amount/numberformat.h"
#include "base/app/apphelpers.h"
#include "base/app/workmonth.h"
#include "base/dates/dateformat.h"
#include "base/dates/monthnames.h"
#include "base/files/formsets.h"
#include "base/msgbox/msgbox.h"
#include "base/settings/profiles.h"
#include "base/settings/registrystore.h"
#include "base/settings/windowplacement.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/browser/browser.h"
#include "baseui/ui/browser/browserseams.h"
#include "baseui/ui/browser/childframe.h"
#include "baseui/ui/display/dialogfont.h"
#include "baseui/ui/display/scheme.h"
#include "baseui/ui/display/themeicons.h"
#include "baseui/ui/helpers/framemessage.h"
#include "baseui/ui/helpers/mainwindow.h"
#include "baseui/ui/helpers/menuresources.h"
#include "shell/app/apphelpers.h"
#include "shell/app/appstate.h"
#include "shell/app/backupreminder.h"
#include "shell/app/exportservice.h"
#include "shell/app/version.h"
#include "shell/mainframe/commandids.h"
#include "shell/mainframe/defaultmonth.h"
#include "shell/mainframe/mainmenu.h"
#include "shell/mainframe/programoptions.h"
#include "shell/ui/app/backupdlg.h"
#include "shell/ui/mainframe/commonmenus.h"

namespace {

CMainFrame*& FrameSlot() {
  static CMainFrame* frame = nullptr;
  return frame;
}

std::map<QString, CMainFrame::DocumentWindowFactory>& DocumentFactories() {
  static std::map<QString, CMainFrame::DocumentWindowFactory> factories;
  return factories;
}

std::map<QString, CMainFrame::DocumentKindFactory>& DocumentKindFactories() {
  static std::map<QString, CMainFrame::DocumentKindFactory> factories;
  return factories;
}

constexpr const char* kCommandKind = "Polecenie";

std::vector<std::function<void()>>& YearChangeListeners() {
  static std::vector<std::function<void()>> listeners;
  return listeners;
}

std::vector<std::function<void()>>& ClosingQuestions() {
  static std::vector<std::function<void()>> questions;
  return questions;
}

constexpr const char* kWatchedProperty = "kalderWatched";

constexpr const char* kDocumentNameProperty = "documentName";

struct ToolEntry {
  int command;       // 0: separator
  const char* icon;  // freedesktop name
  const char* tip;
};

// Toolbar 128; the two lists stand in place of 42341 and 42342.
const ToolEntry kToolbar128[] = {
    {cmd::kFirms, "x-office-address-book", "Firmy"},
    {cmd::kOwners, "system-users", "Właściciele"},
    {0, nullptr, nullptr},
    {cmd::kListNew, "document-new", "Nowy"},
    {cmd::kListEdit, "document-properties", "Edycja"},
    {cmd::kListDelete, "edit-delete", "Usuń"},
    {0, nullptr, nullptr},
    {cmd::kFilter, "view-filter", "Filtr"},
    {0, nullptr, nullptr},
    {cmd::kFind, "edit-find", "Szukaj"},
    {cmd::kFindNext, "go-next", "Szukaj dalej"},
    {0, nullptr, nullptr},
    {cmd::kPrint, "document-print", "Drukuj"},
    {0, nullptr, nullptr},
    {cmd::kMonthList, nullptr, "Miesiąc"},
    {cmd::kYearList, nullptr, "Rok"},
    {0, nullptr, nullptr},
    {cmd::kHelpTopics, "help-contents", "Pomoc"},
    {cmd::kContextHelp, "help-faq", "Pomoc kontekstowa"},
};

// The user's keys and clicks anywhere in the program, a window becoming
// active and buttons put on the toolbar ask the frame to bring its toolbar
// up to date: a list window's selection or rows changed by the keyboard, a
// record saved from a key's dialog, a window's own buttons, never left
// showing the state of before.
class ToolBarWatch : public QObject {
 public:
  explicit ToolBarWatch(CMainFrame* frame) : QObject(frame), frame_(frame) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyRelease:
      case QEvent::MouseButtonRelease:
      case QEvent::Shortcut:
      case QEvent::WindowActivate:
        frame_->QueueToolBarUpdate();
        break;
      case QEvent::ActionAdded:
        if (watched == frame_->ToolBar()) frame_->QueueToolBarUpdate();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  CMainFrame* frame_;
};

}  // namespace

// The frame's own commands: the one table of the commands this program
// carries out from the main menu. The option commands of "Ustawienia" come
// from the program options; a command of neither shows disabled unless the
// active list window handles it.
struct CMainFrame::CommandEntry {
  int id;
  void (CMainFrame::*handler)(int id);
  bool (CMainFrame::*enabled)(int id) const;
};

namespace {

using Frame = CMainFrame;

}  // namespace

const CMainFrame::CommandEntry* CMainFrame::FindCommand(int id) {
  static const CommandEntry kCommands[] = {
      {cmd::kDefaultMonth, &Frame::OnDefaultMonth, nullptr},
      {cmd::kUserName, &Frame::OnUserName, &Frame::UserNameAllowed},
      {cmd::kFormSet, &Frame::OnFormSet, &Frame::FormsFolderExists},
      {cmd::kExportDatabase, &Frame::OnExportDatabase, &Frame::ExportAvailable},
      {cmd::kArchiver, &Frame::OnArchiver, nullptr},
      {cmd::kSecurity, &Frame::OnSecurity, nullptr},
      {cmd::kFormEditor, &Frame::OnFormEditor, nullptr},
      {cmd::kAppExit, &Frame::OnExit, nullptr},
      {cmd::kPkwiu2008, &Frame::OnClassification, &Frame::BrowserInstalled},
      {cmd::kPkwiu2015, &Frame::OnClassification, &Frame::BrowserInstalled},
      {cmd::kCnBrowser, &Frame::OnClassification, &Frame::BrowserInstalled},
      {cmd::kNewVerticalGroup, &Frame::OnNewTabGroup, &Frame::NewTabGroupAllowed},
      {cmd::kNewHorizontalGroup, &Frame::OnNewTabGroup, &Frame::NewTabGroupAllowed},
      {cmd::kCloseAll, &Frame::OnCloseAll, &Frame::HasChildren},
      {cmd::kLegalHelp, &Frame::OnLegalHelp, nullptr},
      {cmd::kLinkEditionInfo, &Frame::OnLink, &Frame::LinkAvailable},
      {cmd::kLinkMakerHome, &Frame::OnLink, &Frame::LinkAvailable},
      {cmd::kLinkFiskorHome, &Frame::OnLink, &Frame::LinkAvailable},
      {cmd::kLinkLegalActs, &Frame::OnLink, &Frame::LinkAvailable},
      {cmd::kLinkFinanceMinistry, &Frame::OnLink, &Frame::LinkAvailable},
      {cmd::kLinkEDeclarationsNews, &Frame::OnLink, &Frame::LinkAvailable},
      {cmd::kLinkKsefApp, &Frame::OnLink, &Frame::LinkAvailable},
      {cmd::kLinkKsefNotices, &Frame::OnLink, &Frame::LinkAvailable},
      {cmd::kAbout, &Frame::OnAbout, nullptr},
      {cmd::kSystemInfo, &Frame::OnSystemInfo, nullptr},
  };
  for (const CommandEntry& entry : kCommands)
    if (entry.id == id) return &entry;
  return nullptr;
}

namespace {

struct RegisteredCommand {
  CMainFrame::CommandHandler handler;
  CMainFrame::CommandRule enabled;
  CMainFrame::CommandRule checked;
  bool opensWindow = false;  // its list window is kept in the tab layout
};

std::map<int, RegisteredCommand>& RegisteredCommands() {
  static std::map<int, RegisteredCommand> commands;
  return commands;
}

const RegisteredCommand* FindRegisteredCommand(int id) {
  const auto& commands = RegisteredCommands();
  const auto it = commands.find(id);
  return it == commands.end() ? nullptr : &it->second;
}

}  // namespace

void CMainFrame::RegisterCommand(int id, CommandHandler handler, CommandRule enabled,
                                 CommandRule checked) {
  RegisteredCommands()[id] =
      RegisteredCommand{std::move(handler), std::move(enabled), std::move(checked)};
}

void CMainFrame::RegisterWindowCommand(int id, CommandHandler handler, CommandRule enabled) {
  RegisteredCommands()[id] = RegisteredCommand{std::move(handler), std::move(enabled), {}, true};
}

bool CMainFrame::IsCommandRegistered(int id) { return FindRegisteredCommand(id) != nullptr; }

CMainFrame* GetMainFrame() { return FrameSlot(); }

CMainFrame::CMainFrame() {
  FrameSlot() = this;
  static const bool registered = (RegisterCommandWindows(), true);
  (void)registered;
  setWindowTitle(QString::fromUtf8(kApplicationName));
  SetMainWindow(this);
}

CMainFrame::~CMainFrame() {
  delete toolBarWatch_;
  // The groups still announce activations while the window is taken down.
  const std::vector<QMdiArea*> groups = TabGroups();
  for (QMdiArea* group : groups) disconnect(group, nullptr, this, nullptr);
  SetWorkMonthSync(nullptr);
  if (GetMainWindow() == this) SetMainWindow(nullptr);
  if (std::find(groups.begin(), groups.end(), GetMdiArea()) != groups.end()) SetMdiArea(nullptr);
  if (GetMainToolBar() == toolbar_) SetMainToolBar(nullptr);
  SetFrameActivatedHandler(nullptr);
  if (FrameSlot() == this) FrameSlot() = nullptr;
}

bool CMainFrame::Create() {
  setMinimumSize(kMinimumSize);
  groups_ = new QSplitter(Qt::Horizontal, this);
  groups_->setChildrenCollapsible(false);
  setCentralWidget(groups_);
  QMdiArea* first = MakeTabGroup();
  groups_->addWidget(first);
  PublishTabGroups(first);
  if (!BuildToolBar()) return false;
  SetMainToolBar(toolbar_);
  // An activated list window has set up its toolbar buttons; their state follows it.
  SetFrameActivatedHandler([this](CChildFrame* child) {
    OnChildActivated(child);
    ShowMenusOf(child);
    for (QAction* a : toolbar_->actions()) UpdateCommandUi(a);
  });
  BuildMenus();
  BuildStatusBar();
  ApplyColorScheme();
  AttachTabGroup(first);
  short year = 0;
  GetWorkMonth(&year, nullptr);
  lastYear_ = year;
  SetWorkMonthSync([this](bool refresh) { SyncMonthCombos(refresh); });
  toolBarWatch_ = new ToolBarWatch(this);
  if (qApp) qApp->installEventFilter(toolBarWatch_);
  return true;
}

void CMainFrame::QueueToolBarUpdate() {
  if (toolBarUpdateQueued_ || !toolbar_) return;
  toolBarUpdateQueued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        toolBarUpdateQueued_ = false;
        for (QAction* a : toolbar_->actions()) UpdateCommandUi(a);
      },
      Qt::QueuedConnection);
}

void CMainFrame::BuildMenus() {
  // Menu 128 without its System, Window and Help pull-downs leaves the
  // operations menu; the common pull-downs come around it.
  RegisterMainMenuResource();
  const int n = static_cast<int>(MainMenuDefinition().size());
  for (int pos = 1; pos < n - 2; ++pos)
    if (QMenu* own = LoadSubMenu(kMainMenuId, pos, menuBar())) menuBar()->addMenu(own);
  AddCommonSubmenus(menuBar());
  connect(menuBar(), &QMenuBar::triggered, this,
          [this](QAction* a) { OnCommand(MenuCommandOf(a)); });
  for (QAction* top : menuBar()->actions())
    if (top->menu()) {
      WatchMenu(top->menu());
      top->menu()->setProperty(kWatchedProperty, true);
    }
  ownMenus_ = menuBar()->actions();
  // A pull-down of the bar is checked again whenever the bar is about to be used.
  menuBar()->installEventFilter(this);
  UpdateMenuBar();
  for (QAction* a : menuBar()->actions()) {
    if (!a->menu()) continue;
    if (QAction* firms = FindMenuCommand(a->menu(), cmd::kFirms)) firms->setShortcut(Qt::Key_F5);
    if (QAction* owners = FindMenuCommand(a->menu(), cmd::kOwners)) owners->setShortcut(Qt::Key_F6);
  }
}

void CMainFrame::WatchMenu(QMenu* menu) {
  connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateSubmenus(menu); });
  connect(menu, &QMenu::hovered, this, [this](QAction* a) {
    const int id = MenuCommandOf(a);
    if (id != 0) statusBar()->showMessage(GetMessageString(id));
  });
  for (QAction* a : menu->actions())
    if (a->menu()) WatchMenu(a->menu());
}

void CMainFrame::UpdateSubmenus(QMenu* menu) {
  // Nested menus are brought up to date with their parent, so that one whose
  // items are all disabled shows disabled before it is opened.
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) continue;
    if (QMenu* sub = a->menu()) {
      UpdateSubmenus(sub);
      continue;
    }
    UpdateCommandUi(a);
  }
  bool any = false;
  for (QAction* a : menu->actions())
    if (!a->isSeparator() && a->isVisible() && a->isEnabled()) any = true;
  menu->menuAction()->setEnabled(any);
}

void CMainFrame::ShowMenusOf(CChildFrame* child) {
  QMenuBar* own = child ? child->FrameMenuBar() : nullptr;
  QList<QAction*> wanted = ownMenus_;
  if (own && !own->actions().isEmpty() && ownMenus_.size() >= 3) {
    // The window's pull-downs between the common ones, which stay the main
    // window's own (with their keys, F5 and F6).
    wanted = {ownMenus_.first()};
    wanted += own->actions();
    wanted << ownMenus_.at(ownMenus_.size() - 2) << ownMenus_.last();
  }
  if (menuBar()->actions() == wanted) return;
  for (QAction* a : menuBar()->actions()) menuBar()->removeAction(a);
  menuBar()->addActions(wanted);
  for (QAction* a : wanted) {
    QMenu* menu = a->menu();
    if (!menu || menu->property(kWatchedProperty).toBool()) continue;
    WatchMenu(menu);
    menu->setProperty(kWatchedProperty, true);
    menu->setPalette(palette());
  }
  UpdateMenuBar();
}

void CMainFrame::UpdateMenuBar() {
  for (QAction* top : menuBar()->actions())
    if (top->menu()) UpdateSubmenus(top->menu());
}

bool CMainFrame::BuildToolBar() {
  toolbar_ = addToolBar(LoadStringId(65424).empty() ? QStringLiteral("Pasek poleceń")
                                                    : QString::fromStdString(LoadStringId(65424)));
  if (!toolbar_) return false;
  toolbar_->setObjectName(QStringLiteral("mainToolbar"));
  toolbar_->setFloatable(true);
  const bool ownersOn = ModuleSwitches.bookkeeping || ModuleSwitches.payroll;
  for (const ToolEntry& entry : kToolbar128) {
    if (entry.command == 0 || (entry.command == cmd::kOwners && !ownersOn)) {
      toolbar_->addSeparator();
      continue;
    }
    if (entry.command == cmd::kMonthList || entry.command == cmd::kYearList) {
      auto* list = new QComboBox(toolbar_);
      list->setToolTip(QString::fromUtf8(entry.tip));
      if (entry.command == cmd::kMonthList) {
        for (int m = 1; m <= 12; ++m) list->addItem(QString::fromStdString(GetMonthAbbrDot(m)));
        monthList_ = list;
        connect(list, &QComboBox::activated, this, [this] { OnMonthSelected(); });
      } else {
        for (int i = 0; i < kYearListSize; ++i) list->addItem(QString::number(kFirstListYear + i));
        yearList_ = list;
        connect(list, &QComboBox::activated, this, [this] { OnYearSelected(); });
      }
      list->setCurrentIndex(-1);
      QAction* holder = toolbar_->addWidget(list);
      holder->setData(entry.command);
      continue;
    }
    QAction* a = toolbar_->addAction(ThemeIcon(QString::fromLatin1(entry.icon)),
                                     QString::fromUtf8(entry.tip));
    a->setData(entry.command);
  }
  connect(toolbar_, &QToolBar::actionTriggered, this,
          [this](QAction* a) { OnCommand(MenuCommandOf(a)); });
  connect(toolbar_->toggleViewAction(), &QAction::triggered, this,
          [](bool shown) { GetProgramSettings().toolbar = shown ? 1 : 0; });
  for (QAction* a : toolbar_->actions()) UpdateCommandUi(a);
  return true;
}

void CMainFrame::BuildStatusBar() {
  userPane_ = new QLabel(statusBar());
  userPane_->setFixedWidth(kUserPaneWidth);
  userPane_->setObjectName(QStringLiteral("userNamePane"));
  statusBar()->addPermanentWidget(userPane_);
}

QString CMainFrame::FitUserNamePane(QLabel* pane, const QString& name) {
  // At least the designed 140 pixels, wider for a longer name, up to about
  // fifty characters; only a name longer than that is cut with "…".
  const QFontMetrics metrics(pane->font());
  const int margin = metrics.averageCharWidth() * 2;
  const int widest = metrics.averageCharWidth() * 50;
  const QString shown = metrics.elidedText(name, Qt::ElideRight, widest);
  pane->setFixedWidth(
      std::clamp(metrics.horizontalAdvance(shown) + margin, kUserPaneWidth, widest + margin));
  pane->setText(shown);
  pane->setToolTip(shown == name ? QString() : name);
  return shown;
}

void CMainFrame::SetUserName(const QString& name) {
  if (userPane_) FitUserNamePane(userPane_, name);
}

QString CMainFrame::GetMessageString(int id) {
  short year = 0;
  GetWorkMonth(&year, nullptr);
  if (year < 2020 && id == 42347)
    return QStringLiteral("Zmniejszenie kosztów wg art. 24d ust. 1-3 i 5 ustawy o PIT");
  if (year < 2020 && id == 42348)
    return QStringLiteral("Zwiększenie kosztów wg art. 24d ust. 4 ustawy o PIT");
  const QString text = QString::fromStdString(LoadStringId(static_cast<unsigned>(id)));
  return text.section(QLatin1Char('\n'), 0, 0);
}

CChildFrame* CMainFrame::ActiveChild() const {
  QMdiArea* group = MdiArea();
  return group ? qobject_cast<CChildFrame*>(group->activeSubWindow()) : nullptr;
}

// Commands of the main menu belong to the frame; the others (the list
// commands of the toolbar, a list window's own) go to the active list window.
bool CMainFrame::ChildHandles(int id) const {
  CChildFrame* child = ActiveChild();
  return child && !IsMainMenuCommand(id) && child->IsCommandEnabled(id);
}

void CMainFrame::UpdateCommandUi(QAction* action) {
  const int id = MenuCommandOf(action);
  if (id == 0) return;
  if (id == cmd::kSecurity)
    action->setText(IsLoginSecurityOn() ? QStringLiteral("Wyłącz zabezpieczenia")
                                        : QStringLiteral("Włącz zabezpieczenia"));
  if (IsOptionCommand(id)) {
    const OptionState state = GetOptionState(id);
    action->setCheckable(true);
    action->setChecked(state.checked);
    action->setEnabled(state.enabled);
    if (id == cmd::kToolbar) action->setChecked(state.checked && toolbar_ && toolbar_->isVisible());
    return;
  }
  CChildFrame* child = ActiveChild();
  if (child && child->OwnsCommand(id)) {
    const int owned = child->GetCommandCheck(id);
    if (owned >= 0) {
      action->setCheckable(true);
      action->setChecked(owned != 0);
    }
    action->setEnabled(child->IsCommandEnabled(id));
    return;
  }
  if (const CommandEntry* entry = FindCommand(id)) {
    action->setEnabled(!entry->enabled || (this->*(entry->enabled))(id));
    return;
  }
  if (const RegisteredCommand* registered = FindRegisteredCommand(id)) {
    action->setEnabled(!registered->enabled || registered->enabled(id));
    if (registered->checked) {
      action->setCheckable(true);
      action->setChecked(registered->checked(id));
    }
    return;
  }
  if (id == cmd::kMonthList || id == cmd::kYearList) {
    action->setEnabled(true);
    return;
  }
  const int check = child && !IsMainMenuCommand(id) ? child->GetCommandCheck(id) : -1;
  if (check >= 0) {
    action->setCheckable(true);
    action->setChecked(check != 0);
  }
  action->setEnabled(ChildHandles(id));
}

void CMainFrame::OnCommand(int id) {
  if (id == 0) return;
  if (IsOptionCommand(id)) {
    const unsigned effects = ExecuteOptionCommand(id, [this] {
      QWidget* found = SendToChildFrames(WM_USER + 222, 0, 0);
      if (found) ActivateChildFrame(qobject_cast<QMdiSubWindow*>(found));
      return found != nullptr;
    });
    ApplyOptionEffects(effects);
    return;
  }
  CChildFrame* child = ActiveChild();
  if (child && child->OwnsCommand(id)) {
    if (child->IsCommandEnabled(id)) child->OnCommand(id);
  } else if (const CommandEntry* entry = FindCommand(id)) {
    if (!entry->enabled || (this->*(entry->enabled))(id)) (this->*(entry->handler))(id);
  } else if (FindRegisteredCommand(id)) {
    RunRegisteredCommand(id);
  } else if (ChildHandles(id)) {
    ActiveChild()->OnCommand(id);
  }
  if (toolbar_)
    for (QAction* a : toolbar_->actions()) UpdateCommandUi(a);
  UpdateMenuBar();
}

std::vector<CChildFrame*> CMainFrame::RunRegisteredCommand(int id) {
  const RegisteredCommand* registered = FindRegisteredCommand(id);
  if (!registered || (registered->enabled && !registered->enabled(id))) return {};
  const OpenedFramesWatch watch;
  registered->handler(*this, id);
  const std::vector<CChildFrame*> opened = watch.Opened();
  // Only a window command that asked nothing opens the same window again at
  // the next start; a window that names itself (the firm list) keeps its name.
  if (registered->opensWindow && watch.ModalRunsSince() == 0)
    NameOpenedWindows(opened, QStringLiteral("%1:%2").arg(QLatin1String(kCommandKind)).arg(id));
  return opened;
}

void CMainFrame::RegisterCommandWindows() {
  RegisterDocumentWindowKind(QLatin1String(kCommandKind), [](CMainFrame& frame, const QStringList& parts) -> QWidget* {
    // Only a window command the main menu offers now, run by the frame itself
    // (never a list window's command of the same number, nor one a module
    // switched off since took from the menu).
    bool number = false;
    const int id = parts.size() == 1 ? parts.front().toInt(&number) : 0;
    const RegisteredCommand* registered = number ? FindRegisteredCommand(id) : nullptr;
    if (!registered || !registered->opensWindow || !IsMainMenuCommand(id)) return nullptr;
    const std::vector<int> removed = SystemMenuRemovals(CurrentMenuConditions(IsLoginSecurityOn() != 0));
    if (std::find(removed.begin(), removed.end(), id) != removed.end()) return nullptr;
    const std::vector<CChildFrame*> opened = frame.RunRegisteredCommand(id);
    return opened.empty() ? nullptr : opened.front();
  });
}

void CMainFrame::ApplyOptionEffects(unsigned effects) {
  const ProgramSettings& s = GetProgramSettings();
  if (effects & kOptionToolbar) toolbar_->setVisible(s.toolbar != 0);
  if (effects & kOptionStatusBar) statusBar()->setVisible(s.statusBar != 0);
  if (effects & kOptionDialogFont) {
    CreateDialogFont(static_cast<unsigned>(GetDialogFontIndex()));
    NotifyDialogFontChanged(this);
    SendToEveryChild(WM_USER + 299, 0, 0);
  }
  if (effects & kOptionSchemeChrome) ApplyColorScheme();
  if (effects & kOptionSchemeCrossed) {
    for (QMdiSubWindow* sub : AllSubWindows()) sub->update();
    for (QMdiArea* group : TabGroups()) group->viewport()->update();
  }
  if (effects & kOptionRepaintChildren) {
    ApplyListOptions();
    for (QMdiSubWindow* sub : AllSubWindows()) sub->update();
  }
}

void CMainFrame::ApplyListOptions() {
  SetListFont(GetListFontSize());
  SetColourMarkingsShown(!GetColorMarkingsOff());
}

void CMainFrame::ApplyColorScheme() {
  // Menu bar, toolbar, status bar and the menus (windows of their own, which
  // take no palette from the frame) follow the dark scheme of the dialogs.
  const QPalette chrome = SchemePalette(GetColorScheme() == 2 ? 2 : 0);
  setPalette(chrome);
  for (QMenu* menu : findChildren<QMenu*>()) menu->setPalette(chrome);
  for (QMdiArea* group : TabGroups())
    group->setBackground(GetColorScheme() != 0 ? QBrush(QColor(16, 16, 16))
                                               : palette().brush(QPalette::Dark));
}

QWidget* CMainFrame::SendToChildFrames(int message, qintptr wParam, qintptr lParam) {
  // Group by group; a group's tab order is its creation order (a moved tab
  // moves there too), and its rightmost tab is asked first.
  for (QMdiArea* group : TabGroups()) {
    const QList<QMdiSubWindow*> tabs = group->subWindowList(QMdiArea::CreationOrder);
    for (auto it = tabs.crbegin(); it != tabs.crend(); ++it) {
      auto* child = qobject_cast<CChildFrame*>(*it);
      if (child && SendFrameMessage(child, message, wParam, lParam) != 0) return child;
    }
  }
  return nullptr;
}

void CMainFrame::SyncMonthCombos(bool save) {
  short year = 0;
  std::uint8_t month = 0;
  GetWorkMonth(&year, &month);
  if (monthList_ && month >= 1 && month <= 12) monthList_->setCurrentIndex(month - 1);
  if (yearList_ && year >= kFirstListYear && year < kFirstListYear + kYearListSize)
    yearList_->setCurrentIndex(year - kFirstListYear);
  if (save) SaveDefaultMonth();
  OnYearSelected();
}

void CMainFrame::OnMonthSelected() {
  if (!monthList_ || monthList_->currentIndex() < 0) return;
  short year = 0;
  GetWorkMonth(&year, nullptr);
  SetWorkMonth(year, monthList_->currentIndex() + 1);
  SaveDefaultMonth();
}

void CMainFrame::OnYearSelected() {
  if (!yearList_ || yearList_->currentIndex() < 0) return;
  std::uint8_t month = 0;
  GetWorkMonth(nullptr, &month);
  const int year = kFirstListYear + yearList_->currentIndex();
  SetWorkMonth(year, month);
  SaveDefaultMonth();
  if (year == lastYear_) return;
  lastYear_ = year;
  for (const auto& listener : YearChangeListeners())
    if (listener) listener();
}

void CMainFrame::AddYearChangeListener(std::function<void()> listener) {
  YearChangeListeners().push_back(std::move(listener));
}

void CMainFrame::AddClosingQuestion(std::function<void()> question) {
  ClosingQuestions().push_back(std::move(question));
}

void CMainFrame::SetDocumentName(QWidget* window, const QString& name) {
  if (window) window->setProperty(kDocumentNameProperty, name);
}

QString CMainFrame::GetDocumentName(const QWidget* window) {
  return window ? window->property(kDocumentNameProperty).toString() : QString();
}

bool CMainFrame::IsRestorableDocumentName(const QString& name) {
  if (DocumentFactories().count(name)) return true;
  const int colon = name.indexOf(QLatin1Char(':'));
  return colon > 0 && DocumentKindFactories().count(name.left(colon)) != 0;
}

void CMainFrame::NameOpenedWindows(const std::vector<CChildFrame*>& frames, const QString& name) {
  for (CChildFrame* frame : frames)
    if (!IsRestorableDocumentName(GetDocumentName(frame))) SetDocumentName(frame, name);
}

void CMainFrame::RegisterDocumentWindowKind(const QString& kind, DocumentKindFactory factory) {
  DocumentKindFactories()[kind] = std::move(factory);
}

WindowPlacement CMainFrame::CurrentPlacement() const {
  WindowPlacement p;
  p.showCmd = isMaximized() ? 3u : (isMinimized() ? 2u : 1u);
  const QRect r = normalGeometry().isValid() ? normalGeometry() : geometry();
  p.left = r.left();
  p.top = r.top();
  p.right = r.left() + r.width();
  p.bottom = r.top() + r.height();
  return p;
}

bool CMainFrame::ApplyPlacement(const WindowPlacement& placement) {
  // A rectangle that is empty, inverted or off every screen is damaged: the
  // default placement (maximised) stands. A usable one keeps its place, never
  // smaller than the window's minimum nor larger than its screen.
  constexpr long long kLargest = 1 << 16;
  const long long width = static_cast<long long>(placement.right) - placement.left;
  const long long height = static_cast<long long>(placement.bottom) - placement.top;
  const bool sized = width > 0 && height > 0 && width < kLargest && height < kLargest &&
                     std::llabs(placement.left) < kLargest && std::llabs(placement.top) < kLargest;
  const QRect saved = sized ? QRect(placement.left, placement.top, static_cast<int>(width),
                                    static_cast<int>(height))
                            : QRect();
  const QScreen* screen = nullptr;
  if (sized) {
    for (const QScreen* s : QGuiApplication::screens()) {
      const QRect seen = s->availableGeometry().intersected(saved);
      if (seen.width() >= kVisibleSliver.width() && seen.height() >= kVisibleSliver.height()) {
        screen = s;
        break;
      }
    }
  }
  if (!screen) return true;
  const QSize size =
      saved.size().expandedTo(minimumSize()).boundedTo(screen->availableGeometry().size());
  setGeometry(QRect(saved.topLeft(), size));
  return placement.showCmd == 3;
}

void CMainFrame::RegisterDocumentWindow(const QString& name, DocumentWindowFactory factory) {
  DocumentFactories()[name] = std::move(factory);
}

QWidget* CMainFrame::CreateDocumentWindow(const QString& name) {
  const bool allowed =
      name == QLatin1String("Frm") ||
      (name == QLatin1String("Wsl") && (ModuleSwitches.bookkeeping || ModuleSwitches.payroll)) ||
      (name == QLatin1String("Zrd") && ModuleSwitches.bookkeeping) ||
      (name != QLatin1String("Wsl") && name != QLatin1String("Zrd"));
  auto it = DocumentFactories().find(name);
  if (it == DocumentFactories().end()) {
    // A kind's name: what opened the window, opened again.
    const QStringList parts = name.split(QLatin1Char(':'));
    auto kind = DocumentKindFactories().find(parts.front());
    if (parts.size() < 2 || kind == DocumentKindFactories().end()) return nullptr;
    QWidget* window = kind->second(*this, parts.mid(1));
    if (window) window->setProperty(kDocumentNameProperty, name);
    return window;
  }
  if (!allowed) return nullptr;
  QWidget* window = it->second(*this);
  if (window) window->setProperty(kDocumentNameProperty, name);
  return window;
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ChildRemoved && !pruneQueued_) {
    // A group whose last window went is taken away once the removal is over.
    auto* group = qobject_cast<QMdiArea*>(watched->parent());
    if (group && group->viewport() == watched) {
      pruneQueued_ = true;
      QMetaObject::invokeMethod(this, &CMainFrame::PruneEmptyGroups, Qt::QueuedConnection);
    }
  }
  if (watched == menuBar() &&
      (event->type() == QEvent::Enter || event->type() == QEvent::ShortcutOverride))
    UpdateMenuBar();
  auto* tabs = qobject_cast<QTabBar*>(watched);
  if (tabs && (event->type() == QEvent::MouseButtonPress ||
               event->type() == QEvent::MouseButtonRelease))
    OnTabBarMouse(tabs, *static_cast<QMouseEvent*>(event));
  if (tabs && event->type() == QEvent::ToolTip) {
    // A tab shows the full title of its window only when the tab text is cut.
    const auto* help = static_cast<QHelpEvent*>(event);
    const int index = tabs->tabAt(help->pos());
    QMdiArea* group = GroupOfTabBar(tabs);
    const QList<QMdiSubWindow*> windows =
        group ? group->subWindowList(QMdiArea::CreationOrder) : QList<QMdiSubWindow*>();
    auto* child =
        index >= 0 && index < windows.size() ? qobject_cast<CChildFrame*>(windows[index]) : nullptr;
    const QString title = child ? QString::fromStdString(child->GetTitle()) : QString();
    if (!title.isEmpty() && title != tabs->tabText(index))
      QToolTip::showText(help->globalPos(), title, tabs);
    else
      QToolTip::hideText();
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

bool CMainFrame::event(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) {
    LoadNumberFormatSettings();
    LoadDateFormatSettings();
  }
  return QMainWindow::event(event);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  if (!RunClosingSequence()) {
    event->ignore();
    return;
  }
  for (QMdiArea* group : TabGroups()) group->closeAllSubWindows();
  if (!AllSubWindows().isEmpty()) {
    event->ignore();
    return;
  }
  event->accept();
}

namespace {

CMainFrame::PendingUpoService& UpoService() {
  static CMainFrame::PendingUpoService service;
  return service;
}

CMainFrame::PendingTransferService& TransferService() {
  static CMainFrame::PendingTransferService service;
  return service;
}

}  // namespace

void CMainFrame::SetPendingUpoService(PendingUpoService service) {
  UpoService() = std::move(service);
}

void CMainFrame::SetPendingTransferService(PendingTransferService service) {
  TransferService() = std::move(service);
}

bool CMainFrame::RunClosingSequence() {
  AppState& app = TheAppState();
  ProgramSettings& s = app.settings;
  if (s.confirmExit && MsgBox("Czy na pewno chcesz zamknąć aplikację?",
                              MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return false;
  const PendingTransferService& transfers = TransferService();
  if (transfers.hasUnsent && transfers.hasUnsent() &&
      MsgBoxId(65164, MB_OKCANCEL | MB_ICONSTOP | MB_DEFBUTTON2) != IDOK) {
    if (transfers.show) transfers.show(true);
    return false;
  }
  const PendingUpoService& upos = UpoService();
  if (upos.hasPending && upos.hasPending() && GetPrintUpoReminder() &&
      MsgBox("Czy wydrukować ostatnio pobrane UPO?", MB_YESNO | MB_ICONQUESTION) == IDYES) {
    WaitCursorScope wait;
    if (upos.printPending) upos.printPending();
  }
  if (!app.started) return true;

  const int saveFlag = app.saveSettings ? 1 : 0;
  if (saveFlag != app.saveSettingsStored && SetUserIniInt("Settings", "Save Settings", saveFlag))
    app.saveSettingsStored = saveFlag;
  if (app.saveSettings) {
    // Only what changed in this run is written, key by key, so another
    // instance's changes to other keys stay.
    s.Save();
    s.SaveDisplayToRegistry();
    SaveTabLayout();
    SaveWindowPlacementChange(CurrentPlacement(), "Frame");
  }
  for (const auto& question : ClosingQuestions())
    if (question) question();

  if (s.remindBackup) {
    const BackupReminder reminder = CurrentBackupReminder();
    if (reminder.needed) {
      BackupDlg dlg(this);
      dlg.message = reminder.message;
      dlg.choice = reminder.lastWasExport ? 1 : 0;
      if (dlg.DoModal() == IDOK) {
        if (dlg.choice == 1)
          ExportAllDatabases(false);
        else
          app.archiveAtExit = true;
      }
    }
  }
  return true;
}

bool CMainFrame::BrowserInstalled(int id) const {
  return IsClassificationBrowserInstalled(id == cmd::kPkwiu2008   ? kPkwiu2008Library
                                          : id == cmd::kCnBrowser ? kCn2020Library
                                                                  : kPkwiu2015Library);
}

bool CMainFrame::FormsFolderExists(int) const {
  const std::string folder = GetFormsFolder();
  std::error_code ec;
  return !folder.empty() && std::filesystem::is_directory(folder, ec);
}

bool CMainFrame::HasChildren(int) const { return !AllSubWindows().isEmpty(); }
