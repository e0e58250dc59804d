#pragma once

#include "baseui/ui/dialogs/basedlg.h"

// Closing a health-contribution dialog: IDNO (close) when the year's row is
// stored and unchanged; else the answer (IDYES, IDNO, IDCANCEL) to "Czy
// zapisać te składki?..." for a new row or "Czy zapisać zmiany?".
int AskToSaveContributions(bool isNew, bool modified);

// What both health-contribution dialogs do with their commands: "Drukuj"
// (21) prints, "Aktualizuj" (23) takes the books' values over, "Zapisz"
// stores and closes (a failure keeps the dialog), closing asks as above.
class HealthContribDlg : public BaseDlg {
  Q_OBJECT
 public:
  using BaseDlg::BaseDlg;
  void OnCommand(int id) override;

 protected:
  virtual void Print() = 0;
  virtual void TakeOver() = 0;
  virtual bool Save() = 0;
  virtual bool IsNewYear() const = 0;
  virtual bool IsModified() const = 0;
  void OnOK() override;
  void OnCancel() override;
};
