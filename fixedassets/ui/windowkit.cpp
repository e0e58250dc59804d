/*
 * Builds what the asset list windows have in common: the table menu, the shortcut keys, the
 * frame's start-up sequence, the answer to find messages, and the writing of one row. A window
 * describes itself in a TableWindow, and CreateTable turns that into menus, browser, panes and
 * list in a fixed order.
 */
#include "fixedassets/ui/windowkit.h"

#include <QLineEdit>

#include "baseui/ui/browser/browsercommands.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/framemessage.h"

MenuItemDef TableMenu(const TablePopup& popup) {
  // The text after the tab only displays a key; the binding itself is made in CreateTable, so both
  // places must change together. With no extra items the menu has eight entries, two of them
  // separators.
  std::vector<MenuItemDef> items = {{ID_LIST_NEW, popup.newText + QStringLiteral("\tCtrl+D"), {}},
                                    {ID_LIST_EDIT, QStringLiteral("&Edycja...\tCtrl+Enter"), {}}};
  items.insert(items.end(), popup.afterEdit.begin(), popup.afterEdit.end());
  items.push_back({ID_LIST_DELETE, QStringLiteral("&Usuń\tDel"), {}});
  items.insert(items.end(), popup.afterDelete.begin(), popup.afterDelete.end());
  items.insert(items.end(), {{0, {}, {}},
                             {ID_BROWSER_FIND, QStringLiteral("&Szukaj...\tCtrl+F"), {}},
                             {ID_BROWSER_FIND_NEXT, QStringLiteral("Szukaj dalej\tShift+F4"), {}},
                             {0, {}, {}},
                             {ID_LIST_CLOSE, popup.closeText + QStringLiteral("\tCtrl+F4"), {}}});
  return {0, QStringLiteral("&Tabela"), std::move(items)};
}

MenuItemDef TransferPopup() {
  return {0,
          QStringLiteral("&Operacje"),
          {{CAssetListFrame::kTransfer, QStringLiteral("Przelew..."), {}}}};
}

bool CAssetListFrame::OwnsCommand(int id) const {
  // Tested before the base class, so the transfer is disowned whatever the base would answer.
  // IsCommandEnabled makes the matching exception to keep the item usable.
  return id != kTransfer && CListFrame::OwnsCommand(id);
}

bool CAssetListFrame::IsCommandEnabled(int id) const {
  return id == kTransfer || CListFrame::IsCommandEnabled(id);
}

bool CAssetListFrame::CreateTable(const TableWindow& window, CBrowser* browser,
                                  const std::string& title, const std::function<void()>& addPanes) {
  // Registered once per menu id: a later window with the same id gets the first one's menu, so
  // differing menus need differing ids.
  if (!HasMenuResource(window.menuId)) RegisterMenuResource(window.menuId, window.menu);
  std::vector<std::pair<QString, int>> keys = {{QStringLiteral("Ctrl+D"), ID_LIST_NEW},
                                               {QStringLiteral("Ins"), ID_LIST_NEW},
                                               {QStringLiteral("Del"), ID_LIST_DELETE}};
  keys.insert(keys.end(), window.keys.begin(), window.keys.end());
  keys.insert(keys.end(), {{QStringLiteral("Ctrl+F"), ID_BROWSER_FIND},
                           {QStringLiteral("Shift+F4"), ID_BROWSER_FIND_NEXT},
                           {QStringLiteral("Ctrl+F4"), ID_LIST_CLOSE},
                           {QStringLiteral("Ctrl+Return"), ID_LIST_EDIT}});
  BuildMenus(window.menuId, std::move(keys));
  // The browser is set before addPanes runs, and both precede CreateList, so the list is created
  // with its parts in place.
  SetBrowser(browser);
  if (addPanes) addPanes();
  if (!CreateList(title, window.layoutName, window.menuId)) return false;
  // Reached only after a successful creation; a failed window gets no name.
  SetDocumentName(window.documentName);
  return true;
}

bool CAssetListFrame::event(QEvent* event) {
  if (event->type() == FrameMessageEvent::EventType()) {
    auto* m = static_cast<FrameMessageEvent*>(event);
    // The find message is consumed even when the answer is 0, so OnFrameMessage never sees it.
    // Messages left unhandled there go on to the base class.
    if (m->message == findMessage_) {
      m->result = IsSought(m->wParam, m->lParam) ? 1 : 0;
      return true;
    }
    if (OnFrameMessage(*m)) return true;
  }
  return CListFrame::event(event);
}

QLineEdit* LimitedEdit(QWidget* parent, int id, int maxLength) {
  auto* e = new QLineEdit(parent);
  e->setMaxLength(maxLength);
  SetCtrlId(e, id);
  return e;
}

WriteResult WriteRowAt(platform::dao::CdbRecordset& rs, bool isNew,
                       const std::vector<std::uint8_t>& mark,
                       const std::function<void()>& setFields) {
  return WriteRow(&rs, {}, [&] {
    if (isNew) {
      rs.AddNew();
    } else {
      // Returns to the marked row before Edit, since Edit works on whichever row is current. For a
      // new row the mark is ignored.
      rs.SetBookmark(mark);
      rs.Edit();
    }
    setFields();
    rs.Update();
    // After AddNew and Update, DAO leaves the previously current row current, so the written row
    // has to be selected through its bookmark.
    rs.SetBookmark(rs.GetLastModified());
  });
}
