/*
 * Tracks the main window's tab groups and the one active child frame, and fits the shared toolbar
 * to that frame. Activation signals, focus changes and direct requests all end in SwitchActive,
 * which tells the frame being left before the one being entered; so the old kind's buttons go
 * before the activation handler runs. Groups, toolbar, handler and active frame live in the single
 * Frames() record. A current area must be set through SetMdiArea or SetMdiAreas before CreateFrame
 * can succeed.
 */
#include "baseui/ui/browser/childframe.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMdiArea>
#include <QMenuBar>
#include <QPointer>
#include <QToolBar>
#include <QWidgetAction>
#include <algorithm>
#include <utility>

#include "baseui/ui/dialogs/modalrun.h"
#include "baseui/ui/helpers/menuresources.h"

namespace {

// The windows belong to others, hence QPointer: an entry turns null when its object is destroyed,
// and readers have to test for that.
struct FrameState {
  QPointer<QMdiArea> area;  // the current group
  std::vector<QPointer<QMdiArea>> areas;
  QPointer<QToolBar> toolbar;
  FrameActivatedHandler activated;
  QPointer<CChildFrame> active;
  // Set at the first watched area, so that focusChanged is connected once however many groups
  // follow.
  bool watchingFocus = false;
};

FrameState& Frames() {
  static FrameState state;
  return state;
}

// 0 means no command, as for separators and actions without data.
int ToolCommandOf(const QAction* a) { return a && a->data().isValid() ? a->data().toInt() : 0; }

// Entries of destroyed areas are skipped, and a null area is never a group.
bool IsGroup(const QMdiArea* area) {
  for (const QPointer<QMdiArea>& a : Frames().areas)
    if (a && a == area) return true;
  return false;
}

// A null window, or one that is not a CChildFrame, counts as no active frame. The new frame is
// stored before either callback runs, so a nested call for the same frame returns at once.
void SwitchActive(QMdiSubWindow* window) {
  FrameState& s = Frames();
  CChildFrame* next = qobject_cast<CChildFrame*>(window);
  CChildFrame* previous = s.active.data();
  if (next == previous) return;
  s.active = next;
  if (previous) previous->OnMDIActivate(false, next);
  if (next) next->OnMDIActivate(true, previous);
}

// Each group keeps an active window of its own; only the current group's
// counts. A window activated in another group makes that group current.
void OnAreaActivation(QMdiArea* area, QMdiSubWindow* window) {
  FrameState& s = Frames();
  if (!IsGroup(area)) return;
  // A null window counts only from the current group. When another group reports that it has no
  // active window, the active frame of the current group stays as it is.
  if (window)
    s.area = area;
  else if (area != s.area)
    return;
  SwitchActive(window);
}

// A click into a group's window that is already the active one there gives
// no activation signal: the focus tells that its group became current.
void OnFocusChanged(QWidget*, QWidget* now) {
  FrameState& s = Frames();
  // The focus usually sits deep inside a frame, so the parents are climbed to the nearest MDI
  // window. That one decides, and focus outside any MDI window changes nothing.
  for (QWidget* w = now; w; w = w->parentWidget()) {
    auto* sub = qobject_cast<QMdiSubWindow*>(w);
    if (!sub) continue;
    QMdiArea* area = sub->mdiArea();
    // A window not yet active in its area is left to the activation signal, which reaches
    // OnAreaActivation.
    if (!area || !IsGroup(area) || area->activeSubWindow() != sub) return;
    if (area == s.area && s.active == sub) return;
    s.area = area;
    SwitchActive(sub);
    return;
  }
}

void WatchArea(QMdiArea* area) {
  // The property marks an area already connected. Setting the groups again with the same area
  // would otherwise connect it twice. The connection outlasts the area's time as a group, which is
  // why the handlers ask IsGroup.
  if (!area || area->property("kalderFrameGroup").toBool()) return;
  area->setProperty("kalderFrameGroup", true);
  QObject::connect(area, &QMdiArea::subWindowActivated, area,
                   [area](QMdiSubWindow* w) { OnAreaActivation(area, w); });
  FrameState& s = Frames();
  if (!s.watchingFocus && qApp) {
    s.watchingFocus = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, &OnFocusChanged);
  }
}

}  // namespace

std::string ShortFrameCaption(const std::string& title) {
  QString t = QString::fromStdString(title);
  // Counted in QString characters, not UTF-8 bytes, so Polish letters are not cut in half. 35
  // characters pass unchanged; 36 become 35 and three dots.
  if (t.size() <= 35) return title;
  return (t.left(35) + QStringLiteral("...")).toStdString();
}

int GetFrameKind(const QWidget* window) {
  const auto* f = qobject_cast<const CChildFrame*>(window);
  return f ? f->GetWindowKind() : 0;
}

void SetMdiArea(QMdiArea* area) {
  FrameState& s = Frames();
  if (!area) {
    s.area = nullptr;
    s.areas.clear();
    return;
  }
  // An area that is already a group keeps the whole list; only a foreign one replaces it.
  if (!IsGroup(area)) s.areas = {QPointer<QMdiArea>(area)};
  WatchArea(area);
  s.area = area;
}

QMdiArea* GetMdiArea() { return Frames().area.data(); }

void SetMdiAreas(const std::vector<QMdiArea*>& areas, QMdiArea* current) {
  FrameState& s = Frames();
  s.areas.clear();
  for (QMdiArea* a : areas) {
    if (!a) continue;
    s.areas.emplace_back(a);
    WatchArea(a);
  }
  // A current area that is null or not in the list gives way to the first group, or to none when
  // the list is empty.
  if (!IsGroup(current)) current = s.areas.empty() ? nullptr : s.areas.front().data();
  s.area = current;
  // Changing the current group raises no signal of its own, so the active frame is brought into
  // line here.
  SwitchActive(current ? current->activeSubWindow() : nullptr);
}

std::vector<QMdiArea*> GetMdiAreas() {
  std::vector<QMdiArea*> out;
  for (const QPointer<QMdiArea>& a : Frames().areas)
    if (a) out.push_back(a.data());
  return out;
}

void ActivateChildFrame(QMdiSubWindow* frame) {
  QMdiArea* area = frame ? frame->mdiArea() : nullptr;
  if (!area) return;
  FrameState& s = Frames();
  if (IsGroup(area)) s.area = area;
  // Qt gives no activation signal for a window already active in its area, so the switch is made
  // directly. Otherwise setActiveSubWindow raises the signal and OnAreaActivation makes the
  // switch.
  if (area->activeSubWindow() == frame)
    SwitchActive(frame);
  else
    area->setActiveSubWindow(frame);
  frame->setFocus();
}
void SetMainToolBar(QToolBar* toolbar) { Frames().toolbar = toolbar; }
QToolBar* GetMainToolBar() { return Frames().toolbar.data(); }

FrameActivatedHandler SetFrameActivatedHandler(FrameActivatedHandler handler) {
  return std::exchange(Frames().activated, std::move(handler));
}

std::vector<CChildFrame*> GetChildFrames(int kind) {
  std::vector<CChildFrame*> out;
  for (QMdiArea* area : GetMdiAreas()) {
    for (QMdiSubWindow* w : area->subWindowList(QMdiArea::CreationOrder)) {
      auto* f = qobject_cast<CChildFrame*>(w);
      // A negative kind takes every frame.
      if (f && (kind < 0 || f->GetWindowKind() == kind)) out.push_back(f);
    }
  }
  return out;
}

CChildFrame* FindChildFrame(int kind, const std::string& key) {
  for (CChildFrame* f : GetChildFrames(kind)) {
    if (f->GetInstanceKey() == key) return f;
  }
  return nullptr;
}

void RemoveKindToolButtons(QToolBar* toolbar) {
  if (!toolbar) return;
  QList<QAction*> actions = toolbar->actions();
  int print = -1;
  for (int i = 0; i < actions.size(); ++i) {
    if (ToolCommandOf(actions[i]) == ID_TOOLBAR_PRINT) {
      print = i;
      break;
    }
  }
  // Without the print button there is no reference point, and nothing is removed.
  if (print < 0) return;
  // Everything from two places after it up to the 42341 button goes,
  // separators included, so no button of the old kind is left behind.
  int start = print + 2;
  // The index stands still because each removal moves the next action into its place; the list is
  // therefore read anew every time. Without a 42341 button, removal runs to the end of the
  // toolbar.
  while (start < toolbar->actions().size()) {
    QAction* a = toolbar->actions().at(start);
    if (ToolCommandOf(a) == ID_TOOLBAR_WORK_MONTH) {
      a->setVisible(true);  // a frame may have stood its button in its place
      break;
    }
    toolbar->removeAction(a);
    // Only actions the toolbar owns are destroyed; others are just taken off. Deletion is deferred
    // because this can run while the action's own signal is still being handled.
    if (a->parent() == toolbar) a->deleteLater();
  }
}

void ReplaceWorkMonthToolButton(QToolBar* toolbar, int command, const QString& text) {
  if (!toolbar) return;
  QAction* box = nullptr;
  for (QAction* a : toolbar->actions()) {
    if (ToolCommandOf(a) == ID_TOOLBAR_WORK_MONTH) box = a;
  }
  // A hidden box means a replacement already stands there, which is what makes a second call do
  // nothing.
  if (!box || !box->isVisible()) return;
  QAction* a = new QAction(text, toolbar);
  a->setData(command);
  toolbar->insertAction(box, a);
  box->setVisible(false);
}

void ShowKindToolText(QToolBar* toolbar, const QString& text) {
  if (!toolbar) return;
  static const QString kName = QStringLiteral("kindToolText");
  QAction* box = nullptr;
  for (QAction* a : toolbar->actions()) {
    if (ToolCommandOf(a) == ID_TOOLBAR_WORK_MONTH) box = a;
    // A widget on a toolbar is held by a QWidgetAction, so the label is looked for through its
    // action and recognised by object name.
    auto* held = qobject_cast<QWidgetAction*>(a);
    if (auto* label = held ? qobject_cast<QLabel*>(held->defaultWidget()) : nullptr;
        label && label->objectName() == kName) {
      label->setText(text);
      return;
    }
  }
  if (!box) return;
  auto* label = new QLabel(text, toolbar);
  label->setObjectName(kName);
  label->setContentsMargins(6, 0, 6, 0);
  // The toolbar wraps the label in an action it owns, so RemoveKindToolButtons deletes the two
  // together.
  toolbar->insertWidget(box, label);
}

void InsertKindToolButtons(QToolBar* toolbar, const std::vector<int>& commands,
                           const std::function<QString(int)>& textOf) {
  if (!toolbar) return;
  // Stays null when there is no 42341 button, and insertAction then appends at the end.
  QAction* before = nullptr;
  for (QAction* a : toolbar->actions()) {
    if (ToolCommandOf(a) == ID_TOOLBAR_WORK_MONTH) before = a;
  }
  for (int id : commands) {
    QAction* a = new QAction(toolbar);
    if (id == 0) {
      a->setSeparator(true);
    } else {
      a->setText(textOf ? textOf(id) : QString::number(id));
      a->setData(id);
    }
    // Inserting each time before the same action keeps the given order: 10, 0, 20 gives button,
    // separator, button.
    toolbar->insertAction(before, a);
  }
}

namespace {

// The least a window asks of its tab group: a tab's title and a few rows.
constexpr QSize kLeastInGroup{160, 120};

}  // namespace

CChildFrame::CChildFrame() {
  // Closing destroys the frame, so a plain pointer to it must not be used after a close.
  setAttribute(Qt::WA_DeleteOnClose);
  // The keys of the window's own menu (its Ctrl+F4 "Zamknij") count only for
  // the window holding the focus, not for every window of the main window,
  // which would make each press ambiguous and lose it.
  if (QMenu* menu = systemMenu())
    for (QAction* a : menu->actions()) a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
}

CChildFrame::~CChildFrame() {
  // The QPointer would clear itself only in the QObject destructor. Clearing it here keeps a
  // window change during the base destructors from calling back into a frame half destroyed.
  if (Frames().active == this) Frames().active = nullptr;
}

bool CChildFrame::CreateFrame(const std::string& title, const std::string& windowName,
                              unsigned resourceId) {
  QMdiArea* area = GetMdiArea();
  if (!area) return false;
  // A title given earlier through SetCaption wins over this one.
  if (title_.empty()) title_ = title;
  helpId_ = resourceId;
  setWindowTitle(QString::fromStdString(ShortFrameCaption(windowName)));
  setToolTip(QString::fromStdString(windowName));
  // As the frame is itself a QMdiSubWindow, the area takes it directly instead of wrapping it in
  // another.
  area->addSubWindow(this);
  show();
  area->setActiveSubWindow(this);
  return true;
}

void CChildFrame::SetCaption(const std::string& title, const std::string& windowText) {
  title_ = title;
  setWindowTitle(QString::fromStdString(ShortFrameCaption(windowText)));
  setToolTip(QString::fromStdString(windowText));
}

void CChildFrame::OnMDIActivate(bool active, CChildFrame* other) {
  if (active) {
    if (Frames().activated) Frames().activated(this);
    return;
  }
  // No other frame counts as kind 0. Going from firms (1) to none, or to documents (3), clears the
  // buttons; going from one firms window to another keeps them.
  int otherKind = other ? other->GetWindowKind() : 0;
  if (otherKind != GetWindowKind()) RemoveKindToolButtons(GetMainToolBar());
}

void CChildFrame::closeEvent(QCloseEvent* event) { QMdiSubWindow::closeEvent(event); }

QSize CChildFrame::minimumSizeHint() const {
  // Each side takes the smaller value: a hint of 400 by 90 becomes 160 by 90.
  return QMdiSubWindow::minimumSizeHint().boundedTo(kLeastInGroup);
}

OpenedFramesWatch::OpenedFramesWatch() : modalRuns_(ModalRunCount()) {
  // Kept for comparison only. A frame closed later leaves a stale pointer here, which must not be
  // dereferenced.
  for (CChildFrame* frame : GetChildFrames()) before_.push_back(frame);
}

std::vector<CChildFrame*> OpenedFramesWatch::Opened() const {
  std::vector<CChildFrame*> opened;
  for (CChildFrame* frame : GetChildFrames())
    if (std::find(before_.begin(), before_.end(), frame) == before_.end() &&
        frame->GetWindowKind() != CChildFrame::kReport)
      opened.push_back(frame);
  return opened;
}

int OpenedFramesWatch::ModalRunsSince() const { return ModalRunCount() - modalRuns_; }

QList<QKeySequence> WithBothEnterKeys(const QKeySequence& keys) {
  QList<QKeySequence> all{keys};
  // An empty sequence or one of several strokes comes back unchanged. A single Ctrl+Return gives
  // Ctrl+Return and Ctrl+Enter.
  if (keys.count() != 1) return all;
  const QKeyCombination k = keys[0];
  if (k.key() == Qt::Key_Return) all << QKeySequence(QKeyCombination(k.keyboardModifiers(), Qt::Key_Enter));
  if (k.key() == Qt::Key_Enter) all << QKeySequence(QKeyCombination(k.keyboardModifiers(), Qt::Key_Return));
  return all;
}

void CChildFrame::AddCommandKey(const QKeySequence& keys, int id) {
  // Keys that earlier calls gave to the same command are struck out first, since Qt treats a key
  // held by two actions in one context as ambiguous and triggers neither. Keys of other commands
  // are not compared.
  QList<QKeySequence> both = WithBothEnterKeys(keys);
  // A window that names both Enter keys itself gets each once.
  for (const QAction* given : actions())
    if (given->property("kalderCommandKey").toInt() == id)
      for (const QKeySequence& taken : given->shortcuts()) both.removeAll(taken);
  if (both.isEmpty()) return;
  // A key of the list's commands comes before the same key of the window's
  // own menu (Ctrl+F4 of its "Zamknij" among them).
  if (QMenu* menu = systemMenu())
    for (QAction* item : menu->actions()) {
      QList<QKeySequence> own = item->shortcuts();
      bool taken = false;
      // removeAll must stand before taken. The other way round, the first match would
      // short-circuit the rest and leave the second Enter key in the menu.
      for (const QKeySequence& key : both) taken = own.removeAll(key) > 0 || taken;
      if (taken) item->setShortcuts(own);
    }
  auto* a = new QAction(this);
  a->setProperty("kalderCommandKey", id);
  a->setShortcuts(both);
  a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(a, &QAction::triggered, this, [this, id] {
    // Asked at each press, so the answer follows the frame's present state.
    if (IsCommandEnabled(id)) OnCommand(id);
  });
  addAction(a);
}

void CChildFrame::LoadFrameMenus(QMenuBar* bar, unsigned menuId) {
  // Positions are read from 0 until LoadSubMenu returns null, so a gap would end the bar early.
  for (int pos = 0;; ++pos) {
    QMenu* menu = LoadSubMenu(menuId, pos, bar);
    if (!menu) break;
    bar->addMenu(menu);
  }
  // Call this once per bar: a second call would add another connection, and one item would run its
  // command twice.
  connect(bar, &QMenuBar::triggered, this, [this](QAction* a) {
    const int id = MenuCommandOf(a);
    if (id && IsCommandEnabled(id)) OnCommand(id);
  });
}
