// The main window's tab groups: the new vertical and horizontal groups of the
// Window menu, the walk over every group, and the saved tab layout.
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSplitter>
#include <QTabBar>
#include <QToolBar>
#include <QMouseEvent>
#include <QResizeEvent>
#include <algorithm>
#include <utility>

#include "base/app/databaseid.h"
#include "base/settings/registrystore.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/browser/childframe.h"
#include "baseui/ui/helpers/framemessage.h"
#include "shell/mainframe/commandids.h"
#include "shell/ui/mainframe/mainframe.h"

namespace {

constexpr const char* kLayoutNameProperty = "documentName";

// The saved layout: "Documents" holds the groups' document names, the
// groups apart by '|', the windows of a group by ';' (one group reads as
// the single list of earlier versions); "Orientation" 1 vertical, 0
// horizontal; "GroupSizes" the groups' shares of the window; "Database"
// the identity of the database they were saved in. A window of a firm, an
// owner or a command ("Firma:12:3") opens again only in that database: the
// same numbers elsewhere are another firm. The windows of plain names (the
// firms, the owners) come back in any.
constexpr const char* kWorkspace = "Workspace";
constexpr const char* kDocumentsKey = "Documents";
constexpr const char* kOrientationKey = "Orientation";
constexpr const char* kSizesKey = "GroupSizes";
constexpr const char* kDatabaseKey = "Database";

QTabBar* TabBarOf(const QMdiArea* group) { return group ? group->findChild<QTabBar*>() : nullptr; }

// A group shows its active window maximised, covering the group, also after
// the group was resized (a new group beside it, the splitter moved), which
// leaves the area's window in its normal state: else the next window it
// activates would not be maximised either and the grey area would show.
class TabGroupArea : public QMdiArea {
 public:
  void FillWithActive() {
    QMdiSubWindow* active = activeSubWindow();
    if (!active) return;
    if (!active->isMaximized()) active->showMaximized();
    if (active->geometry() != viewport()->rect()) active->setGeometry(viewport()->rect());
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QMdiArea::resizeEvent(event);
    FillWithActive();
  }
};

}  // namespace

std::vector<QMdiArea*> CMainFrame::TabGroups() const {
  std::vector<QMdiArea*> out;
  if (!groups_) return out;
  for (int i = 0; i < groups_->count(); ++i)
    if (auto* group = qobject_cast<QMdiArea*>(groups_->widget(i))) out.push_back(group);
  return out;
}

QMdiArea* CMainFrame::MdiArea() const {
  const std::vector<QMdiArea*> groups = TabGroups();
  QMdiArea* current = GetMdiArea();
  if (std::find(groups.begin(), groups.end(), current) != groups.end()) return current;
  return groups.empty() ? nullptr : groups.front();
}

QList<QMdiSubWindow*> CMainFrame::AllSubWindows() const {
  QList<QMdiSubWindow*> out;
  for (QMdiArea* group : TabGroups()) out += group->subWindowList(QMdiArea::CreationOrder);
  return out;
}

QMdiArea* CMainFrame::MakeTabGroup() {
  auto* group = new TabGroupArea;
  group->setViewMode(QMdiArea::TabbedView);
  group->setActivationOrder(QMdiArea::ActivationHistoryOrder);
  group->setTabsClosable(true);
  group->setTabsMovable(true);
  group->setDocumentMode(true);
  group->setBackground(GetColorScheme() != 0 ? QBrush(QColor(16, 16, 16))
                                             : palette().brush(QPalette::Dark));
  if (QTabBar* tabs = TabBarOf(group)) tabs->installEventFilter(this);
  group->viewport()->installEventFilter(this);
  return group;
}

void CMainFrame::AttachTabGroup(QMdiArea* group) {
  // After the list windows' own handler, which has made the group current:
  // a list window with a menu of its own shows it in the bar while active.
  connect(group, &QMdiArea::subWindowActivated, this, [this, group](QMdiSubWindow*) {
    if (auto* tabs = dynamic_cast<TabGroupArea*>(group)) tabs->FillWithActive();
    ShowMenusOf(ActiveChild());
  });
}

void CMainFrame::PublishTabGroups(QMdiArea* current) { SetMdiAreas(TabGroups(), current); }

QMdiArea* CMainFrame::GroupOfTabBar(const QObject* tabs) const {
  for (QMdiArea* group : TabGroups())
    if (TabBarOf(group) == tabs) return group;
  return nullptr;
}

void CMainFrame::SetGroupOrientation(int orientation) {
  // Vertical groups stand side by side, horizontal ones one above the other.
  groups_->setOrientation(orientation == 1 ? Qt::Horizontal : Qt::Vertical);
}

bool CMainFrame::NewTabGroupAllowed(int id) const {
  int withTabs = 0;
  for (QMdiArea* group : TabGroups())
    if (!group->subWindowList().isEmpty()) ++withTabs;
  if (withTabs == 0) return false;
  const int own = id == cmd::kNewVerticalGroup ? 1 : 0;
  if (withTabs != 1 && lastGroupOrientation_ != own) return false;
  const QMdiArea* active = MdiArea();
  return active && active->subWindowList().size() > 1;
}

void CMainFrame::OnNewTabGroup(int id) {
  QMdiArea* from = MdiArea();
  QMdiSubWindow* tab = from ? from->activeSubWindow() : nullptr;
  if (!tab) return;
  lastGroupOrientation_ = id == cmd::kNewVerticalGroup ? 1 : 0;
  SetGroupOrientation(lastGroupOrientation_);
  QMdiArea* group = MakeTabGroup();
  groups_->insertWidget(groups_->indexOf(from) + 1, group);
  PublishTabGroups(from);
  AttachTabGroup(group);
  // The groups share the window equally, as a new group is made.
  const int count = groups_->count();
  const int length = groups_->orientation() == Qt::Horizontal ? groups_->width() : groups_->height();
  groups_->setSizes(QList<int>(count, std::max(1, length / count)));
  MoveToGroup(tab, group);
}

void CMainFrame::MoveToGroup(QMdiSubWindow* window, QMdiArea* group) {
  // The window a group activates for one taken away fills the group as tabs
  // do (the area maximises only after a maximised one).
  if (QMdiArea* from = window->mdiArea()) {
    from->removeSubWindow(window);
    if (QMdiSubWindow* next = from->activeSubWindow()) next->showMaximized();
  }
  group->addSubWindow(window);
  window->showMaximized();
  PublishTabGroups(group);
  ActivateChildFrame(window);
}

void CMainFrame::PruneEmptyGroups() {
  pruneQueued_ = false;
  std::vector<QMdiArea*> groups = TabGroups();
  if (groups.size() < 2) return;
  QMdiArea* current = MdiArea();
  bool pruned = false;
  for (std::size_t i = 0; i < groups.size() && TabGroups().size() > 1; ++i) {
    QMdiArea* group = groups[i];
    if (!group->subWindowList().isEmpty()) continue;
    if (group == current) {
      // The neighbour before it (or after the first) becomes current.
      const std::vector<QMdiArea*> left = TabGroups();
      const auto at = std::find(left.begin(), left.end(), group) - left.begin();
      current = at > 0 ? left[static_cast<std::size_t>(at - 1)] : left[1];
    }
    group->hide();
    group->setParent(nullptr);
    group->deleteLater();
    pruned = true;
  }
  if (!pruned) return;
  PublishTabGroups(current);
  ShowMenusOf(ActiveChild());
  for (QAction* a : ToolBar()->actions()) UpdateCommandUi(a);
}

void CMainFrame::OnTabBarMouse(QTabBar* tabs, const QMouseEvent& event) {
  if (event.button() != Qt::LeftButton) return;
  QMdiArea* group = GroupOfTabBar(tabs);
  if (!group) return;
  const QList<QMdiSubWindow*> windows = group->subWindowList(QMdiArea::CreationOrder);
  if (event.type() == QEvent::MouseButtonPress) {
    const int index = tabs->tabAt(event.position().toPoint());
    draggedTab_ = index >= 0 && index < windows.size() ? windows[index] : nullptr;
    // The tab of its group's active window, clicked while another group is
    // current, makes that window the active one (no other tab became current).
    if (draggedTab_ && draggedTab_ == group->activeSubWindow()) ActivateChildFrame(draggedTab_);
    return;
  }
  QPointer<QMdiSubWindow> dragged = std::exchange(draggedTab_, nullptr);
  if (!dragged || dragged->mdiArea() != group) return;
  // A tab dragged from its bar and let go over another group moves there,
  // once the bar has finished with the drag.
  const QPoint at = event.globalPosition().toPoint();
  for (QMdiArea* target : TabGroups()) {
    if (target == group || !target->rect().contains(target->mapFromGlobal(at))) continue;
    QPointer<QMdiArea> into = target;
    QMetaObject::invokeMethod(
        this,
        [this, dragged, into] {
          if (dragged && into) MoveToGroup(dragged, into);
        },
        Qt::QueuedConnection);
    return;
  }
}

void CMainFrame::OnChildActivated(QMdiSubWindow* child) {
  if (!child) return;
  for (QMdiArea* group : TabGroups()) {
    const int index = group->subWindowList(QMdiArea::CreationOrder).indexOf(child);
    if (index < 0) continue;
    QTabBar* tabs = TabBarOf(group);
    if (tabs && tabs->currentIndex() != index) tabs->setCurrentIndex(index);
    return;
  }
}

void CMainFrame::SendToEveryChild(int message, qintptr wParam, qintptr lParam) {
  QList<QPointer<QMdiSubWindow>> children;
  for (QMdiSubWindow* sub : AllSubWindows()) children << sub;
  for (const QPointer<QMdiSubWindow>& sub : children)
    if (sub) SendFrameMessage(sub, message, wParam, lParam);
}

void CMainFrame::SaveTabLayout() {
  QStringList groups;
  QStringList sizes;
  const QList<int> shares = groups_->sizes();
  int i = 0;
  for (QMdiArea* group : TabGroups()) {
    QStringList names;
    for (QMdiSubWindow* sub : group->subWindowList(QMdiArea::CreationOrder)) {
      const QString name = sub->property(kLayoutNameProperty).toString();
      if (!name.isEmpty()) names << name;
    }
    const int share = i < shares.size() ? shares[i] : 0;
    ++i;
    if (names.isEmpty()) continue;
    groups << names.join(QLatin1Char(';'));
    sizes << QString::number(share);
  }
  SetRegistryString(kWorkspace, kDocumentsKey, groups.join(QLatin1Char('|')).toStdString());
  SetRegistryDword(kWorkspace, kDatabaseKey, GetDatabaseId());
  if (groups.size() > 1) {
    SetRegistryDword(kWorkspace, kOrientationKey,
                     groups_->orientation() == Qt::Horizontal ? 1u : 0u);
    SetRegistryString(kWorkspace, kSizesKey, sizes.join(QLatin1Char(',')).toStdString());
  }
}

void CMainFrame::RestoreTabLayout() {
  const QString saved =
      QString::fromStdString(GetRegistryLongString(kWorkspace, kDocumentsKey, ""));
  const QStringList groups = saved.split(QLatin1Char('|'), Qt::SkipEmptyParts);
  if (groups.size() > 1)
    SetGroupOrientation(GetRegistryDword(kWorkspace, kOrientationKey, 1) != 0 ? 1 : 0);
  // A layout of no database (an earlier version's) is of none.
  const std::uint32_t database = GetDatabaseId();
  const bool sameDatabase = GetRegistryDword(kWorkspace, kDatabaseKey, ~database) == database;
  QMdiArea* group = MdiArea();
  for (int g = 0; g < groups.size(); ++g) {
    if (g > 0 && !group->subWindowList().isEmpty()) {
      QMdiArea* next = MakeTabGroup();
      groups_->insertWidget(groups_->indexOf(group) + 1, next);
      AttachTabGroup(next);
      group = next;
    }
    PublishTabGroups(group);
    for (const QString& name : groups[g].split(QLatin1Char(';'), Qt::SkipEmptyParts))
      if (sameDatabase || !name.contains(QLatin1Char(':'))) CreateDocumentWindow(name);
  }
  // A group none of whose windows could be made is not kept.
  PruneEmptyGroups();
  const std::vector<QMdiArea*> made = TabGroups();
  if (made.size() < 2) return;
  lastGroupOrientation_ = groups_->orientation() == Qt::Horizontal ? 1 : 0;
  const QStringList sizes =
      QString::fromStdString(GetRegistryString(kWorkspace, kSizesKey, ""))
          .split(QLatin1Char(','), Qt::SkipEmptyParts);
  QList<int> shares;
  for (const QString& size : sizes) shares << std::max(1, size.toInt());
  if (shares.size() == static_cast<int>(made.size())) groups_->setSizes(shares);
}
