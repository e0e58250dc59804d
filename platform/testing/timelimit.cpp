#include "platform/testing/timelimit.h"

#include <cstdio>
#include <cstdlib>

namespace kalder::testing {

TimeLimit::TimeLimit(std::chrono::seconds limit, std::string what)
    : watcher_([this, limit, what = std::move(what)] {
        std::unique_lock<std::mutex> lock(mutex_);
        if (done_.wait_for(lock, limit, [this] { return ended_; })) return;
        std::fprintf(stderr, "%s did not end within %lld s\n", what.c_str(),
                     static_cast<long long>(limit.count()));
        std::fflush(stderr);
        std::_Exit(1);
      }) {}

TimeLimit::~TimeLimit() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ended_ = true;
  }
  done_.notify_one();
  watcher_.join();
}

}  // namespace kalder::testing
