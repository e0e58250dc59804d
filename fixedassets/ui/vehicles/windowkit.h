#pragma once

#include <string>
#include <utility>

#include "base/msgbox/msgbox.h"
#include "baseui/ui/browser/childframe.h"
#include "baseui/ui/dialogs/base0dlg.h"
#include "firms/ui/uikit.h"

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
