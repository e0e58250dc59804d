#include "database/ui/dbsetupwizard.h"

#include <memory>

#include "baseui/ui/dialogs/base0sheet.h"
#include "database/folder/stepprogress.h"
#include "database/folder/upgradedriver.h"
#include "database/restructure/copystage.h"
#include "database/ui/copydbdlg.h"
#include "database/ui/dbsetuppages.h"
#include "database/ui/monitorprogress.h"

bool RunDbSetupWizard(DbSetupState& state) {
  PgMode mode(state);
  PgImport import(state);
  PgDir dir(state);
  Base0Sheet sheet(QString{});
  sheet.setWindowTitle(QString::fromUtf8(kDbSetupCaption));
  sheet.AddPage(&mode);
  sheet.AddPage(&import);
  sheet.AddPage(&dir);
  sheet.SetWizardMode(false);
  return sheet.DoModal() == ID_WIZFINISH;
}

void InstallDatabaseUi() {
  SetSetupWizardRunner(RunDbSetupWizard);
  SetCopyDialogRunner(RunCopyDbDialog);
  SetStepProgressFactory([] { return std::make_unique<MonitorProgress>(); });
  SetCancellableProgressFactory([] { return std::make_unique<MonitorProgress>(true); });
}
