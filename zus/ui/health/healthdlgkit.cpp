/*
 * Routes the commands of a health-contribution dialog to the hooks its subclass supplies, and lets
 * the result of Save or the user's answer decide whether it closes.
 */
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

void HealthContribDlg::OnCommand(int id) {
  switch (id) {
    case 21:
      Print();
      return;
    case 23:
      TakeOver();
      return;
    default:
      BaseDlg::OnCommand(id);
  }
}

void HealthContribDlg::OnOK() {
  if (Save()) EndDialog(IDOK);
}

void HealthContribDlg::OnCancel() {
  const int answer = AskToSaveContributions(IsNewYear(), IsModified());
  if (answer == IDCANCEL) return;
  // Yes goes through OnOK, so a failed save leaves the dialog open with its entries.
  if (answer == IDYES) {
    OnOK();
    return;
  }
  EndDialog(IDCANCEL);
}
