#pragma once

#include <string>
#include <utility>

#include "base/msgbox/msgbox.h"
#include "baseui/ui/browser/childframe.h"
#include "baseui/ui/dialogs/base0dlg.h"
#include "firms/ui/recordbrowser.h"
#include "firms/ui/uikit.h"
#include "fixedassets/vehicles/writerow.h"

// What the vehicle and equipment windows and dialogs share.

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
