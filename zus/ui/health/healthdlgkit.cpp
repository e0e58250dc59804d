#include "zus/ui/health/healthdlgkit.h"

#include <QString>

#include "base/msgbox/msgbox.h"
#include "ownertax/ui/ownertaxuikit.h"

int AskToSaveContributions(bool isNew, bool modified) {
  if (isNew)
    return MsgBox("Czy zapisać te składki?\nInaczej nie będą uwzględniane w raportach dla ZUS.",
                  MB_YESNOCANCEL | MB_ICONQUESTION);
  return ownertaxui::AskToSaveOnCancel(modified);
}
