#include "bank/ui/windows/listframe.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

#include "base/ui/browser/browsercommands.h"
#include "base/ui/helpers/menuresources.h"
#include "database/pool/dbhelpers.h"

namespace dao = platform::dao;

CTableBro::CTableBro(Opener open, std::function<void()> fetch, std::function<void()> edit)
    : open_(std::move(open)), fetch_(std::move(fetch)), edit_(std::move(edit)) {}

bool CTableBro::OnCreate() {
  if (!CBrowser2::OnCreate()) return false;
  try {
    rs_ = open_();
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  return true;
}

void CTableBro::AddTextColumn(unsigned id, const std::string& title, int widthQuarters,
                              std::function<std::string()> text, int alignment) {
  AdoptColumn(std::make_unique<FnColumn>(std::move(text)), id, title, widthQuarters, alignment);
}

void CTableBro::ShowKey(const std::vector<dao::Variant>& key) {
  try {
    rs_.Seek(">=", key);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
  Refill();
}

void RegisterBankMenus() {
  auto listMenu = [](const QString& title, const QString& newText) {
    return std::vector<MenuItemDef>{
        {0,
         title,
         {{ID_LIST_NEW, newText + QStringLiteral("\tIns"), {}},
          {ID_LIST_EDIT, QStringLiteral("&Edytuj...\tEnter"), {}},
          {ID_LIST_DELETE, QStringLiteral("&Usuń\tDel"), {}},
          {0, {}, {}},
          {ID_BROWSER_FIND, QStringLiteral("&Szukaj...\tCtrl+F"), {}},
          {ID_BROWSER_FIND_NEXT, QStringLiteral("Szukaj &dalej\tShift+F4"), {}},
          {0, {}, {}},
          {ID_BROWSER_SAVE_TEXT, QStringLiteral("Zapisz jako &tekst..."), {}}}}};
  };
  if (!HasMenuResource(kBanksMenuId))
    RegisterMenuResource(kBanksMenuId,
                         listMenu(QStringLiteral("&Banki"), QStringLiteral("&Nowy bank...")));
  if (!HasMenuResource(kAccountsMenuId))
    RegisterMenuResource(kAccountsMenuId, listMenu(QStringLiteral("&Rachunki"),
                                                   QStringLiteral("&Nowy rachunek...")));
}

CBankListFrame::~CBankListFrame() = default;

bool CBankListFrame::CreateList(CTableBro* browser, unsigned menuId, const std::string& title,
                                const std::string& layoutName) {
  RegisterBankMenus();
  browser_ = browser;
  auto* body = new QWidget;
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  menuBar_ = new QMenuBar(body);
  if (QMenu* menu = LoadSubMenu(menuId, 0, menuBar_)) {
    menuBar_->addMenu(menu);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
      for (QAction* a : menu->actions())
        if (int id = MenuCommandOf(a)) a->setEnabled(IsCommandEnabled(id));
    });
    connect(menu, &QMenu::triggered, this, [this](QAction* a) {
      if (int id = MenuCommandOf(a); id && IsCommandEnabled(id)) OnCommand(id);
    });
  }
  layout->setMenuBar(menuBar_);
  if (!browser_->Create(layoutName, body, AFX_IDW_PANE_FIRST, QRect())) {
    delete body;
    browser_ = nullptr;
    return false;
  }
  layout->addWidget(browser_, 1);
  setWidget(body);
  setFocusProxy(browser_);
  for (const auto& [keys, id] : {std::pair{QKeySequence(Qt::Key_Insert), ID_LIST_NEW},
                                 std::pair{QKeySequence(Qt::Key_Delete), ID_LIST_DELETE},
                                 std::pair{QKeySequence(Qt::CTRL | Qt::Key_F), ID_BROWSER_FIND},
                                 std::pair{QKeySequence(Qt::SHIFT | Qt::Key_F4),
                                           ID_BROWSER_FIND_NEXT}}) {
    auto* action = new QAction(this);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(action, &QAction::triggered, this, [this, id = id] {
      if (IsCommandEnabled(id)) OnCommand(id);
    });
    addAction(action);
  }
  return CreateFrame(title, title, menuId);
}

bool CBankListFrame::HasRows() const { return browser_ && browser_->GetFilled() > 0; }

bool CBankListFrame::IsCommandEnabled(int id) const {
  switch (id) {
    case ID_LIST_NEW:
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

void CBankListFrame::OnCommand(int id) {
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
    default:
      if (browser_) browser_->OnCommand(id);
      break;
  }
}
