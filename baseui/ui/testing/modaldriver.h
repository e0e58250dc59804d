#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <vector>

class QDialog;

namespace kalder::testing {

// For tests: drives modal dialogs from a queue. Each modal run takes the next
// driver, which is called once the dialog is shown and running; it may set
// fields, press keys and buttons, and end the dialog. A dialog the driver left
// open ends with IDCANCEL after a watchdog time (counted in timeouts()). A run
// with no driver left is not shown and answers IDCANCEL (counted in
// unexpected()). Restores the previous hook at the end of its scope.
class ScopedModalDriver {
 public:
  using Driver = std::function<void(QDialog&)>;
  struct Run {
    QString title;
    QString className;
    int result = 0;
  };

  explicit ScopedModalDriver(std::deque<Driver> drivers = {}, int watchdogMs = 20000);
  ~ScopedModalDriver();
  ScopedModalDriver(const ScopedModalDriver&) = delete;
  ScopedModalDriver& operator=(const ScopedModalDriver&) = delete;

  void Push(Driver driver) { drivers_.push_back(std::move(driver)); }
  const std::vector<Run>& runs() const { return runs_; }
  int unexpected() const { return unexpected_; }
  int timeouts() const { return timeouts_; }

 private:
  int RunOne(QDialog& dialog);

  std::deque<Driver> drivers_;
  std::vector<Run> runs_;
  int watchdogMs_;
  int unexpected_ = 0;
  int timeouts_ = 0;
  std::function<int(QDialog&)> previous_;
};

}  // namespace kalder::testing
