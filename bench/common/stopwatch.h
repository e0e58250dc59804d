#pragma once

// Wall time, and the process's processor time, which the other load of a
// shared machine disturbs less (but which leaves out waiting for the disk).
#include <time.h>

#include <algorithm>
#include <chrono>

namespace bench {

struct Times {
  double wall = 0;
  double cpu = 0;
};

inline double CpuNow() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

class Stopwatch {
 public:
  Times Elapsed() const {
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_).count(),
            CpuNow() - cpu_};
  }

 private:
  std::chrono::steady_clock::time_point wall_ = std::chrono::steady_clock::now();
  double cpu_ = CpuNow();
};

inline Times Best(const Times& a, const Times& b) {
  return {std::min(a.wall, b.wall), std::min(a.cpu, b.cpu)};
}

}  // namespace bench
