#pragma once

#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/msgbox/msgbox.h"
#include "baseui/ui/browser/browsercommands.h"
#include "baseui/ui/browser/childframe.h"
#include "baseui/ui/browser/listframe.h"
#include "baseui/ui/dialogs/base0dlg.h"
#include "baseui/ui/helpers/menuresources.h"
#include "firms/ui/recordbrowser.h"
#include "firms/ui/uikit.h"
#include "fixedassets/vehicles/writerow.h"

class CBrowser;
class FrameMessageEvent;
class QLineEdit;
class QWidget;

// What the fixed-asset, vehicle and equipment windows and dialogs share.

// The commands of every one of these windows: the base's list commands and
// the transfer.
namespace assetcmd {
inline constexpr int kAdd = ID_LIST_NEW;
inline constexpr int kEdit = ID_LIST_EDIT;
inline constexpr int kDelete = ID_LIST_DELETE;
inline constexpr int kTransfer = 32836;
}  // namespace assetcmd

// The "&Tabela" pop-up of these windows, the keys written beside its items:
// new (Ctrl+D), edit (Ctrl+Enter), the window's items after edit, delete
// (Del), its items after delete, then find (Ctrl+F) and find next
// (Shift+F4), and close (Ctrl+F4), each behind a separator.
struct TablePopup {
  QString newText = QStringLiteral("&Dopisz...");
  std::vector<MenuItemDef> afterEdit = {};
  std::vector<MenuItemDef> afterDelete = {};
  QString closeText = QStringLiteral("&Zamknij tabelę");
};
MenuItemDef TableMenu(const TablePopup& popup);

// The "&Operacje" pop-up of these windows: the transfer alone.
MenuItemDef TransferPopup();

// What a window is made of: its menu resource (the pop-ups), its keys beside
// the table keys (Ctrl+D new, Del delete, Ctrl+F find, Shift+F4 find next,
// Ctrl+F4 close, Ctrl+Return edit), the browser's layout name and the
// window's name in the saved tab layout.
struct TableWindow {
  unsigned menuId = 0;
  std::vector<MenuItemDef> menu = {};
  std::vector<std::pair<QString, int>> keys = {};
  std::string layoutName = {};
  QString documentName = {};
};

// The list windows of fixed assets, vehicles and equipment. "Przelew..."
// (32836) of their menus is the main window's general transfer: never the
// window's own, always enabled. Each answers its find message with whether
// it is the window the message's parameters name.
class CAssetListFrame : public CListFrame {
  Q_OBJECT
 public:
  static constexpr int kTransfer = assetcmd::kTransfer;

  bool OwnsCommand(int id) const override;
  bool IsCommandEnabled(int id) const override;

 protected:
  explicit CAssetListFrame(int findMessage) : findMessage_(findMessage) {}
  // Makes the window around the browser: its menu (registered once) with the
  // table keys and its own, the browser, then what addPanes puts under it,
  // an MDI child with the title and the window's name; false when it cannot
  // be made.
  bool CreateTable(const TableWindow& window, CBrowser* browser, const std::string& title,
                   const std::function<void()>& addPanes = {});
  virtual bool IsSought(qintptr wParam, qintptr lParam) const = 0;
  // The window's other messages; true when handled.
  virtual bool OnFrameMessage(FrameMessageEvent&) { return false; }
  bool event(QEvent* event) override;

 private:
  int findMessage_;
};

// The open window answering the key, activated; else a new one made of the
// arguments and created with the title (null when that fails).
template <class Window, class... Args>
Window* OpenOrActivate(const std::string& key, const std::string& title, Args&&... args) {
  if (auto* open = dynamic_cast<Window*>(FindChildFrame(-1, key))) {
    ActivateFrame(open);
    return open;
  }
  auto* window = new Window(std::forward<Args>(args)...);
  if (!window->Create(title)) {
    delete window;
    return nullptr;
  }
  return window;
}

// A line edit of at most maxLength characters with the control id.
QLineEdit* LimitedEdit(QWidget* parent, int id, int maxLength);

// Cancel of an edited dialog: "Czy zapisać zmiany?" with Yes (OK runs), No
// (closes) and Cancel (stays); an unchanged dialog closes at once.
inline void CancelAskingSave(Base0Dlg* dialog, bool changed) {
  if (!changed) return dialog->EndDialog(IDCANCEL);
  switch (MsgBoxId(61218, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
      return dialog->OnCommand(IDOK);
    case IDNO:
      return dialog->EndDialog(IDCANCEL);
    default:
      return;
  }
}

// Deletes the browser's current row after "Czy usunąć zaznaczoną pozycję?"
// (No the default) and shows the rows again: the next one after a delete,
// from the first after a failure (shown). True when the row was deleted.
inline bool DeleteCurrentRow(RecordBrowser& browser, platform::dao::CdbRecordset& rs,
                             unsigned icon = MB_ICONQUESTION) {
  if (!browser.HasRows() || MsgBoxId(65189, MB_YESNO | icon | MB_DEFBUTTON2) != IDYES) return false;
  if (WriteRow(&rs, {}, [&] { rs.Delete(); }) != WriteResult::kWritten) {
    browser.ShowRow({});
    return false;
  }
  browser.ShowAfterDelete();
  return true;
}

// Writes a row of rs, new or the one of the bookmark, with the fields
// setFields puts in (WriteRow's answer); the written row is current then.
WriteResult WriteRowAt(platform::dao::CdbRecordset& rs, bool isNew,
                       const std::vector<std::uint8_t>& mark,
                       const std::function<void()>& setFields);
