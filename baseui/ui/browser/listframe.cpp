#include "baseui/ui/browser/listframe.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "baseui/ui/browser/browser.h"
#include "baseui/ui/browser/browsercommands.h"
#include "baseui/ui/helpers/menuresources.h"

CListFrame::CListFrame() {
  auto* body = new QWidget;
  layout_ = new QVBoxLayout(body);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  setWidget(body);
  // The main window shows these menus in its bar and carries their commands
  // here (OwnsCommand, IsCommandEnabled, OnCommand).
  menuBar_ = new QMenuBar(this);
  menuBar_->hide();
}

CListFrame::~CListFrame() = default;

void CListFrame::BuildMenus(unsigned menuId, std::vector<std::pair<QString, int>> shortcuts) {
  if (shortcuts.empty()) {
    shortcuts = {{QStringLiteral("Ins"), ID_LIST_NEW},
                 {QStringLiteral("Ctrl+Return"), ID_LIST_EDIT},
                 {QStringLiteral("Ctrl+Del"), ID_LIST_DELETE},
                 {QStringLiteral("Ctrl+F"), ID_BROWSER_FIND},
                 {QStringLiteral("Shift+F4"), ID_BROWSER_FIND_NEXT},
                 {QStringLiteral("Ctrl+F4"), ID_LIST_CLOSE}};
  }
  LoadFrameMenus(menuBar_, menuId);
  for (const auto& [keys, id] : shortcuts) {
    AddCommandKey(QKeySequence(keys), id);
    keyCommands_.push_back(id);
    if (QAction* item = MenuAction(id)) {
      // A second key of the command (Insert beside Ctrl+D) comes after the
      // one the menu shows.
      item->setShortcuts(item->shortcuts() + WithBothEnterKeys(QKeySequence(keys)));
      item->setShortcutContext(Qt::WidgetShortcut);
    }
  }
}

QMenuBar* CListFrame::FrameMenuBar() const {
  return menuBar_->actions().isEmpty() ? nullptr : menuBar_;
}

bool CListFrame::OwnsCommand(int id) const {
  return id != 0 && (MenuAction(id) != nullptr ||
                     std::find(keyCommands_.begin(), keyCommands_.end(), id) != keyCommands_.end());
}

QAction* CListFrame::MenuAction(int id) const {
  for (QAction* top : menuBar_->actions())
    if (QAction* a = FindMenuCommand(top->menu(), id)) return a;
  return nullptr;
}

void CListFrame::UpdateMenus() {
  std::function<void(QMenu*)> update = [&](QMenu* menu) {
    for (QAction* a : menu->actions()) {
      if (a->menu()) {
        update(a->menu());
      } else if (const int id = MenuCommandOf(a)) {
        a->setEnabled(IsCommandEnabled(id));
      }
    }
  };
  for (QAction* top : menuBar_->actions())
    if (top->menu()) update(top->menu());
}

void CListFrame::SetBrowser(CBrowser* browser) {
  browser_ = browser;
  layout_->addWidget(browser, 1);
  setFocusProxy(browser);
}

bool CListFrame::CreateList(const std::string& title, const std::string& layoutName,
                            unsigned menuId) {
  if (!browser_ || !browser_->Create(layoutName, widget(), AFX_IDW_PANE_FIRST, QRect()))
    return false;
  return CreateFrame(title, title, menuId);
}

bool CListFrame::HasRows() const { return browser_ && browser_->GetFilled() > 0; }

bool CListFrame::IsCommandEnabled(int id) const {
  switch (id) {
    case ID_LIST_NEW:
    case ID_LIST_CLOSE:
      return true;
    case ID_LIST_EDIT:
    case ID_LIST_DELETE:
    case ID_BROWSER_FIND:
    case ID_BROWSER_FIND_NEXT:
      return HasRows();
    default:
      return browser_ && browser_->IsCommandEnabled(id);
  }
}

void CListFrame::OnCommand(int id) {
  switch (id) {
    case ID_LIST_NEW:
      AddRecord();
      break;
    case ID_LIST_EDIT:
      if (HasRows()) EditRecord();
      break;
    case ID_LIST_DELETE:
      if (HasRows()) DeleteRecord();
      break;
    case ID_BROWSER_FIND:
      if (browser_) browser_->Find();
      break;
    case ID_BROWSER_FIND_NEXT:
      if (browser_) browser_->FindNext();
      break;
    case ID_LIST_CLOSE:
      close();
      break;
    default:
      if (browser_) browser_->OnCommand(id);
      break;
  }
}

void RegisterListMenu(unsigned menuId, const QString& title, const QString& newText) {
  if (HasMenuResource(menuId)) return;
  RegisterMenuResource(menuId, {{0,
                                 title,
                                 {{ID_LIST_NEW, newText, {}},
                                  {ID_LIST_EDIT, QStringLiteral("&Edycja..."), {}},
                                  {ID_LIST_DELETE, QStringLiteral("&Usuń"), {}},
                                  {0, {}, {}},
                                  {ID_BROWSER_FIND, QStringLiteral("&Szukaj..."), {}},
                                  {ID_BROWSER_FIND_NEXT, QStringLiteral("Szukaj dalej"), {}},
                                  {0, {}, {}},
                                  {ID_LIST_CLOSE, QStringLiteral("&Zamknij"), {}}}}});
}

void CListFrame::SetDocumentName(const QString& name) {
  // The main window keeps the open windows' names under this property when
  // it saves the tab layout.
  setProperty("documentName", name);
}
