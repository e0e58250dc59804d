#include "baseui/ui/testing/modaldriver.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include "base/msgbox/msgbox.h"
#include "baseui/ui/dialogs/modalrun.h"

namespace kalder::testing {

ScopedModalDriver::ScopedModalDriver(std::deque<Driver> drivers, int watchdogMs)
    : drivers_(std::move(drivers)), watchdogMs_(watchdogMs) {
  previous_ = SetModalRunHook([this](QDialog& d) { return RunOne(d); });
}

ScopedModalDriver::~ScopedModalDriver() { SetModalRunHook(std::move(previous_)); }

int ScopedModalDriver::RunOne(QDialog& dialog) {
  Run run{dialog.windowTitle(), QString::fromLatin1(dialog.metaObject()->className()), 0};
  if (drivers_.empty()) {
    ++unexpected_;
    run.result = IDCANCEL;
    runs_.push_back(run);
    return IDCANCEL;
  }
  Driver driver = std::move(drivers_.front());
  drivers_.pop_front();
  QPointer<QDialog> guard(&dialog);
  QTimer::singleShot(0, &dialog, [this, guard, driver] {
    if (!guard) return;
    driver(*guard);
    if (guard && guard->isVisible()) {
      QTimer::singleShot(watchdogMs_, guard.data(), [this, guard] {
        if (guard && guard->isVisible()) {
          ++timeouts_;
          guard->done(IDCANCEL);
        }
      });
    }
  });
  run.result = dialog.exec();
  runs_.push_back(run);
  return run.result;
}

}  // namespace kalder::testing
