#include "database/ui/dbsetupwizard.h"

#include <memory>

#include "base/ui/dialogs/base0sheet.h"
#include "base/ui/progress/monitor.h"
#include "database/folder/stepprogress.h"
#include "database/folder/upgradedriver.h"
#include "database/ui/dbsetuppages.h"

namespace {

// The progress window of an upgrade step (and of core work the user may
// cancel, made with cancel).
class MonitorProgress : public StepProgress {
 public:
  explicit MonitorProgress(bool withCancel = false) : monitor_(withCancel) { monitor_.Show(); }
  ~MonitorProgress() override { monitor_.Close(); }
  void SetRange(int total) override {
    monitor_.SetRange(total);
    PumpMessages();
  }
  void SetPos(int pos) override {
    monitor_.SetPos(pos);
    PumpMessages();
  }
  void SetText(std::string_view text) override {
    monitor_.SetText(text);
    PumpMessages();
  }
  bool Cancelled() const override {
    PumpMessages();
    return monitor_.IsCancelled();
  }
  void DisableCancel() override { monitor_.DisableCancel(); }

 private:
  CMonitor monitor_;
};

}  // namespace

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
  SetStepProgressFactory([] { return std::make_unique<MonitorProgress>(); });
  SetCancellableProgressFactory([] { return std::make_unique<MonitorProgress>(true); });
}
