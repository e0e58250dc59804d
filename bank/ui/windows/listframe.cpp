#include "bank/ui/windows/listframe.h"

#include "baseui/ui/browser/browsercommands.h"
#include "baseui/ui/helpers/menuresources.h"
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
  SetBrowser(browser);
  BuildMenus(menuId, {{QStringLiteral("Ins"), ID_LIST_NEW},
                      {QStringLiteral("Del"), ID_LIST_DELETE},
                      {QStringLiteral("Ctrl+F"), ID_BROWSER_FIND},
                      {QStringLiteral("Shift+F4"), ID_BROWSER_FIND_NEXT}});
  return CListFrame::CreateList(title, layoutName, menuId);
}
