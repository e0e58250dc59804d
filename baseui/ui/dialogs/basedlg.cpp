#include "baseui/ui/dialogs/basedlg.h"

#include "base/msgbox/msgbox.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/dialogs/commands.h"
#include "baseui/ui/dialogs/dialogcommon.h"

BaseDlg::BaseDlg(unsigned templateId, unsigned barFlags, QWidget* parent)
    : Base0Dlg(templateId, parent), cmdBar_(this, this, barFlags) {
  fitToScreen_ = false;
  if (UseCaptionButtons()) {
    // The strip carries the close command; the window manager's close box goes.
    setWindowFlags(CaptionButtonWindowFlags(windowFlags()));
  }
}

BaseDlg::~BaseDlg() = default;

int BaseDlg::GetMenuBarHeight() const { return TopStrip() ? 0 : cmdBar_.ExpectedHeight(); }

bool BaseDlg::OnInitDialog() {
  const bool result = Base0Dlg::OnInitDialog();
  if (!TopStrip()) SetTopStrip(cmdBar_.Build());
  return result;
}

void BaseDlg::EnableCommand(int kind, bool enable) { cmdBar_.EnableCommand(kind, enable); }

void BaseDlg::OnOK() {
  if ((BarFlags() & kBarConfirmMask) == 0) return;
  Base0Dlg::OnOK();
}

void BaseDlg::OnCommand(int id) {
  switch (id) {
    case ID_CMD_PRINT:
      MsgBox("Wydruk", MB_OK | MB_ICONINFORMATION);
      break;
    case ID_CMD_EDEK:
      MsgBox("Złożenie e-deklaracji", MB_OK | MB_ICONINFORMATION);
      break;
    case ID_CMD_UPDATE:
      break;
    default:
      Base0Dlg::OnCommand(id);
      break;
  }
}
