#include "employertax/ui/formcommands.h"

#include "base/msgbox/msgbox.h"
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
