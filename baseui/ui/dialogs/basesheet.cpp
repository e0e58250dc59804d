#include "baseui/ui/dialogs/basesheet.h"

#include "base/msgbox/msgbox.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/dialogs/basepage.h"
#include "baseui/ui/dialogs/commands.h"
#include "baseui/ui/dialogs/dialogcommon.h"

BaseSheet::BaseSheet(unsigned captionId, unsigned barFlags, QWidget* parent, unsigned selectPage)
    : Base0Sheet(captionId, parent, selectPage), cmdBar_(this, this, barFlags) {
  if (UseCaptionButtons()) setWindowFlags(CaptionButtonWindowFlags(windowFlags()));
}

BaseSheet::BaseSheet(const QString& caption, unsigned barFlags, QWidget* parent,
                     unsigned selectPage)
    : Base0Sheet(caption, parent, selectPage), cmdBar_(this, this, barFlags) {
  if (UseCaptionButtons()) setWindowFlags(CaptionButtonWindowFlags(windowFlags()));
}

BaseSheet::~BaseSheet() = default;

int BaseSheet::GetMenuBarHeight() const { return TopStrip() ? 0 : cmdBar_.ExpectedHeight(); }

bool BaseSheet::OnInitDialog() {
  const bool result = Base0Sheet::OnInitDialog();
  if (!TopStrip()) SetTopStrip(cmdBar_.Build());
  return result;
}

void BaseSheet::EnableCommand(int kind, bool enable) { cmdBar_.EnableCommand(kind, enable); }

void BaseSheet::PressDefault() { OnCommand(IDOK); }

void BaseSheet::OnCommand(int id) {
  switch (id) {
    case IDOK: {
      if ((BarFlags() & kBarConfirmMask) == 0) return;
      BasePage* page = GetActivePage();
      if (page && !page->OnKillActive()) return;
      EndDialog(IDOK);
      break;
    }
    case IDCANCEL:
      if (!modified_) {
        EndDialog(IDCANCEL);
        return;
      }
      switch (MsgBox("Czy zapisać zmiany?", MB_YESNOCANCEL | MB_ICONQUESTION, 0)) {
        case IDYES:
          OnCommand(IDOK);
          break;
        case IDNO:
          EndDialog(IDCANCEL);
          break;
        default:
          break;
      }
      break;
    case ID_CMD_PRINT:
    case ID_CMD_EDEK:
    case ID_CMD_UPDATE:
      break;
    default:
      Base0Sheet::OnCommand(id);
      break;
  }
}
