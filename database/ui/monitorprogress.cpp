#include "database/ui/monitorprogress.h"

MonitorProgress::MonitorProgress(bool withCancel) : monitor_(withCancel) { monitor_.Show(); }

MonitorProgress::~MonitorProgress() { monitor_.Close(); }

void MonitorProgress::SetRange(int total) {
  monitor_.SetRange(total);
  PumpMessages();
}

void MonitorProgress::SetPos(int pos) {
  monitor_.SetPos(pos);
  PumpMessages();
}

void MonitorProgress::SetText(std::string_view text) {
  monitor_.SetText(text);
  PumpMessages();
}

bool MonitorProgress::Cancelled() const {
  PumpMessages();
  return monitor_.IsCancelled();
}

void MonitorProgress::DisableCancel() { monitor_.DisableCancel(); }
