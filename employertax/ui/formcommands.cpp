#include "employertax/ui/formcommands.h"

#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/display/scheme.h"
#include "edeclarations/kit/edekkit.h"
#include "employertax/pit11/pit11print.h"

int Pit11PrintModeOf(int command, int current) {
  switch (command) {
    case edekcmd::kPrintPositions:
      return kPit11PrintList;
    case edekcmd::kPrintFormsProgram:
      return kPit11PrintProgram;
    case edekcmd::kPrintOnBlankForm:
    case edekcmd::kPrintFilledPdf:
      return kPit11PrintForm;
    default:
      return current;
  }
}

bool MaySignWithPitR(int command, bool pitR) {
  if (!pitR || command < edekcmd::kSendSigned || command > edekcmd::kRegisterAuthData) return true;
  MsgBox("Program nie obsługuje e-deklaracji z załącznikiem PIT-R", MB_OK | MB_ICONEXCLAMATION);
  return false;
}

bool MarkDiffering(const std::map<int, CNumEdit*>& edits, const std::function<bool(int ctrl)>& differs) {
  bool any = false;
  for (const auto& [ctrl, edit] : edits) {
    const bool marked = differs(ctrl);
    any |= marked;
    SetMarked(edit, marked);
  }
  return any;
}
