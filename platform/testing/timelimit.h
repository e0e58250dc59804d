#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace kalder::testing {

// Ends the test program with a message naming what was running when the
// scope outlasts its time: work that never ends fails in seconds instead of
// holding the run until its time-out.
class TimeLimit {
 public:
  TimeLimit(std::chrono::seconds limit, std::string what);
  ~TimeLimit();
  TimeLimit(const TimeLimit&) = delete;
  TimeLimit& operator=(const TimeLimit&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool ended_ = false;
  std::thread watcher_;
};

}  // namespace kalder::testing
