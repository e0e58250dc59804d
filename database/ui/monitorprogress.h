#pragma once

#include <string_view>

#include "baseui/ui/progress/monitor.h"
#include "database/folder/stepprogress.h"

// The progress window behind the core's StepProgress: shown while it lives,
// with "Anuluj" when made with cancel (the runs the user may stop).
class MonitorProgress : public StepProgress {
 public:
  explicit MonitorProgress(bool withCancel = false);
  ~MonitorProgress() override;
  void SetRange(int total) override;
  void SetPos(int pos) override;
  void SetText(std::string_view text) override;
  bool Cancelled() const override;
  void DisableCancel() override;

 private:
  CMonitor monitor_;
};
