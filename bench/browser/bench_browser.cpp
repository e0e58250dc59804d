// Pages a recordset browser through a table from the first row to the last
// (and back) and prints the time of each page and the peak memory of the run.
// The baseline is the same browser over a table of 10,000 rows in the same
// run: the large table must cost no more memory, and every page must stay
// under 5 ms.
//
//   bench_browser [rows] [visible rows]
//
// Each page is Page Down of the browser (as many record steps as rows fit,
// the ring reloaded) followed by painting the window; with BENCH_NO_PAINT set
// the painting is left out, to tell the two costs apart.
//
// With BENCH_CONTROL set, a plain arithmetic loop as long as the baseline's
// mean page runs after every page of the large table, outside the page's
// time. On a virtual machine that does not report stolen time, the time the
// host did not run the processor is charged to the thread's CPU clock; such
// stalls hit the loop as they hit the pages, while work of the browser shows
// in the pages alone.

#include <time.h>

#include <QApplication>
#include <QScrollBar>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "baseui/ui/browser/browsercommands.h"
#include "baseui/ui/testing/tablebrowser.h"
#include "platform/dao/dao.h"

using namespace platform::dao;
using Clock = std::chrono::steady_clock;

namespace {

// CPU time of this thread in milliseconds: a page that took long on the clock
// but not on the processor was waiting for the machine, not working.
double ThreadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// VmHWM of this process in KiB.
long PeakKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

// Starts a new high-water mark at the current memory use.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

struct RunResult {
  int rows = 0;
  int pages = 0;
  double meanMs = 0;
  double p99Ms = 0;
  double maxMs = 0;
  int maxAt = 0;
  int over5 = 0;
  double maxCpuMs = 0;
  int cpuOver2 = 0;
  int cpuOver5 = 0;
  long peakKiB = 0;
  long lastId = 0;
  // The control loop after each page, on the processor.
  double controlMaxMs = 0;
  int controlOver2 = 0;
  int controlOver5 = 0;
};

// Runs iterations of a loop that touches no memory beyond one word.
void ControlLoop(long iterations) {
  volatile std::uint32_t x = 1;
  for (long i = 0; i < iterations; ++i) x = x * 1103515245u + 12345u;
}

// Iterations of the control loop per millisecond of this thread's CPU time,
// the best of a few tries.
double ControlLoopRate() {
  constexpr long kIterations = 4000000;
  double best = 1e9;
  for (int i = 0; i < 5; ++i) {
    double c0 = ThreadCpuMs();
    ControlLoop(kIterations);
    best = std::min(best, ThreadCpuMs() - c0);
  }
  return kIterations / std::max(best, 1e-3);
}

RunResult Run(const std::string& folder, int rows, int visible, long controlIterations = 0) {
  RunResult r;
  r.rows = rows;
  CdbDBEngine engine;
  std::string path = folder + "/bench" + std::to_string(rows) + ".mdb";
  std::remove(path.c_str());
  CdbDatabase db = kalder::testing::MakeNumberedTable(engine, path, rows);
  ResetPeak();
  long before = PeakKiB();
  std::vector<double> times;
  {
    kalder::testing::TableBrowser b(db);
    b.layoutSaving = false;
    b.Create("bench", nullptr, IDC_BROWSER, QRect(0, 0, 800, 600));
    b.show();
    int height = GetListHeaderHeight() + visible * (GetListRowHeight() + 1);
    b.resize(800, height + b.horizontalScrollBar()->sizeHint().height());
    QApplication::processEvents();
    auto page = [&](bool down) {
      auto t0 = Clock::now();
      double c0 = ThreadCpuMs();
      down ? b.PageDown() : b.PageUp();
      if (!std::getenv("BENCH_NO_PAINT")) b.viewport()->repaint();
      double cpu = ThreadCpuMs() - c0;
      times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      r.maxCpuMs = std::max(r.maxCpuMs, cpu);
      r.cpuOver2 += cpu >= 2.0;
      r.cpuOver5 += cpu >= 5.0;
      if (controlIterations > 0) {
        double k0 = ThreadCpuMs();
        ControlLoop(controlIterations);
        double k = ThreadCpuMs() - k0;
        r.controlMaxMs = std::max(r.controlMaxMs, k);
        r.controlOver2 += k >= 2.0;
        r.controlOver5 += k >= 5.0;
      }
    };
    long last = -1;
    while (b.id != last) {
      last = b.id;
      page(true);
    }
    r.lastId = b.id;
    while (b.id != 1) page(false);
  }
  r.peakKiB = PeakKiB() - before;
  db.Close();
  std::remove(path.c_str());
  r.pages = static_cast<int>(times.size());
  r.maxAt = static_cast<int>(std::max_element(times.begin(), times.end()) - times.begin());
  r.over5 = static_cast<int>(
      std::count_if(times.begin(), times.end(), [](double t) { return t >= 5.0; }));
  double sum = 0;
  for (double t : times) sum += t;
  r.meanMs = times.empty() ? 0 : sum / times.size();
  std::sort(times.begin(), times.end());
  r.p99Ms = times.empty() ? 0 : times[static_cast<std::size_t>(times.size() * 0.99)];
  r.maxMs = times.empty() ? 0 : times.back();
  return r;
}

void Print(const char* label, const RunResult& r) {
  std::printf(
      "%-9s %9d rows  %6d pages  mean %.3f ms  p99 %.3f ms  max %.3f ms (page %d)  "
      "%d pages of 5 ms or more  slowest on the processor %.3f ms  peak memory +%ld KiB  "
      "(last row %ld)\n",
      label, r.rows, r.pages, r.meanMs, r.p99Ms, r.maxMs, r.maxAt, r.over5, r.maxCpuMs, r.peakKiB,
      r.lastId);
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
  int visible = argc > 2 ? std::atoi(argv[2]) : 40;
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = tmp && *tmp ? tmp : "/tmp";

  // A first small run makes the fonts, caches and allocator pools that every
  // later run shares, so neither measured run pays for them.
  Run(folder, 1000, visible);
  RunResult base = Run(folder, 10000, visible);
  long controlIterations = 0;
  if (std::getenv("BENCH_CONTROL")) {
    controlIterations = static_cast<long>(base.meanMs * ControlLoopRate());
  }
  RunResult big = Run(folder, rows, visible, controlIterations);
  Print("baseline", base);
  Print("table", big);
  if (controlIterations > 0) {
    std::printf(
        "control: on the processor, pages of 2 ms or more %d, of 5 ms or more %d (slowest %.3f "
        "ms); a plain loop of %.3f ms after each page: of 2 ms or more %d, of 5 ms or more %d "
        "(slowest %.3f ms)\n",
        big.cpuOver2, big.cpuOver5, big.maxCpuMs, base.meanMs, big.controlOver2, big.controlOver5,
        big.controlMaxMs);
  }
  bool memoryOk = big.peakKiB <= base.peakKiB + 1024;
  bool timeOk = big.maxMs < 5.0;
  std::printf("memory independent of the table's size: %s (%+ld KiB against the baseline)\n",
              memoryOk ? "yes" : "NO", big.peakKiB - base.peakKiB);
  std::printf(
      "every page under 5 ms: %s (slowest %.3f ms on the clock, %.3f ms on the processor)\n",
      timeOk ? "yes" : "NO", big.maxMs, big.maxCpuMs);
  return memoryOk && timeOk ? 0 : 1;
}
