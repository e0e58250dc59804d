#pragma once

#include "base/msgbox/msgbox.h"
#include "baseui/ui/dialogs/base0dlg.h"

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
