// Pages a recordset browser through a table from the first row to the last
// (and back) and prints the time of each page and the memory of the run.
// The baseline is the same browser over a table of 10,000 rows in the same
// run: the large table must cost no more heap memory, and every page must
// stay under 5 ms.
//
//   bench_browser [rows] [visible rows]
//
// Each size runs in a child process of its own, after a small warm-up run.
// Memory is told in two parts: the heap (anonymous pages), which is judged,
// and the mapped pages of files, mostly the database file read through its
// memory mapping, which grow with the part of the file walked and which the
// system drops when it needs the memory; the peak of the two together
// (VmHWM) is shown too. The child's allocator keeps what it frees (no
// trimming, no separate mappings below 32 MiB), so the anonymous pages
// sampled after every page are the heap's high-water mark.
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

#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QScrollBar>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "baseui/ui/browser/browsercommands.h"
#include "baseui/ui/testing/tablebrowser.h"
#include "bench/common/childrun.h"
#include "bench/common/qtruntime.h"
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

// Resident pages of this process in KiB: anonymous (the heap) and of mapped
// files (the database file, the libraries).
struct Resident {
  long anonKiB = 0;
  long fileKiB = 0;
};

Resident ReadResident() {
  static const int fd = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  char buf[4096];
  const ssize_t n = fd < 0 ? -1 : pread(fd, buf, sizeof buf - 1, 0);
  Resident r;
  if (n <= 0) return r;
  buf[n] = '\0';
  if (const char* p = std::strstr(buf, "RssAnon:")) r.anonKiB = std::strtol(p + 8, nullptr, 10);
  if (const char* p = std::strstr(buf, "RssFile:")) r.fileKiB = std::strtol(p + 8, nullptr, 10);
  return r;
}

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
  long heapKiB = 0;
  long mappedKiB = 0;
  long lastId = 0;
  // Of the pages of 5 ms or more on the clock: those that waited for the
  // disk (a major page fault, a read of the mapped file), those that gave
  // up the processor otherwise (a lock, a sync), those only put off by the
  // scheduler (no wait of their own: the machine's other load); the major
  // faults of the whole run.
  int over5Faulted = 0;
  int over5Waited = 0;
  int over5Preempted = 0;
  long majorFaults = 0;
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

// The table of a run, made by the parent, so that building it adds nothing
// to the memory a child measures.
std::string TablePath(const std::string& folder, int rows) {
  return folder + "/bench" + std::to_string(rows) + ".mdb";
}

void MakeTable(const std::string& folder, int rows) {
  CdbDBEngine engine;
  kalder::testing::MakeNumberedTable(engine, TablePath(folder, rows), rows).Close();
}

RunResult Run(const std::string& folder, int rows, int visible, long controlIterations = 0) {
  RunResult r;
  r.rows = rows;
  CdbDBEngine engine;
  CdbDatabase db = engine.OpenDatabase(TablePath(folder, rows));
  ResetPeak();
  long before = PeakKiB();
  const Resident start = ReadResident();
  Resident high = start;
  auto sample = [&] {
    const Resident now = ReadResident();
    high.anonKiB = std::max(high.anonKiB, now.anonKiB);
    high.fileKiB = std::max(high.fileKiB, now.fileKiB);
  };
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
      rusage u0{}, u1{};
      getrusage(RUSAGE_THREAD, &u0);
      auto t0 = Clock::now();
      double c0 = ThreadCpuMs();
      down ? b.PageDown() : b.PageUp();
      if (!std::getenv("BENCH_NO_PAINT")) b.viewport()->repaint();
      double cpu = ThreadCpuMs() - c0;
      times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      getrusage(RUSAGE_THREAD, &u1);
      const long faults = u1.ru_majflt - u0.ru_majflt;
      r.majorFaults += faults;
      if (times.back() >= 5.0) {
        if (faults > 0)
          ++r.over5Faulted;
        else if (u1.ru_nvcsw > u0.ru_nvcsw)
          ++r.over5Waited;
        else
          ++r.over5Preempted;
      }
      r.maxCpuMs = std::max(r.maxCpuMs, cpu);
      r.cpuOver2 += cpu >= 2.0;
      r.cpuOver5 += cpu >= 5.0;
      sample();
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
  sample();
  r.peakKiB = PeakKiB() - before;
  r.heapKiB = high.anonKiB - start.anonKiB;
  r.mappedKiB = high.fileKiB - start.fileKiB;
  db.Close();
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
      "%d pages of 5 ms or more (%d waited for the disk, %d for something else, %d only put off "
      "by the scheduler)  slowest on the processor %.3f ms  major faults %ld  heap +%ld KiB  "
      "mapped files +%ld KiB  peak of both +%ld KiB  (last row %ld)\n",
      label, r.rows, r.pages, r.meanMs, r.p99Ms, r.maxMs, r.maxAt, r.over5, r.over5Faulted,
      r.over5Waited, r.over5Preempted, r.maxCpuMs, r.majorFaults, r.heapKiB, r.mappedKiB,
      r.peakKiB, r.lastId);
}

// The child's side: a warm-up run, then the measured run of one size, its
// result written raw to the pipe on standard output.
int RunChild(int argc, char** argv) {
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  const std::string folder = argv[2];
  const int rows = std::atoi(argv[3]);
  const int visible = std::atoi(argv[4]);
  const double controlMs = std::atof(argv[5]);
  // A first small run makes the fonts, caches and allocator pools that the
  // measured run shares, so it does not pay for them.
  Run(folder, 1000, visible);
  const long controlIterations =
      controlMs > 0 ? static_cast<long>(controlMs * ControlLoopRate()) : 0;
  const RunResult r = Run(folder, rows, visible, controlIterations);
  return bench::WriteChildResult(r);
}

// One size measured in a child process; false when the child failed.
bool RunInChild(const std::string& folder, int rows, int visible, double controlMs,
                RunResult& out) {
  return bench::RunChildProgram({"bench_browser", "--run", folder, std::to_string(rows),
                                 std::to_string(visible), std::to_string(controlMs)},
                                out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 6 && std::strcmp(argv[1], "--run") == 0) return RunChild(argc, argv);
  const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
  const int visible = argc > 2 ? std::atoi(argv[2]) : 40;
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/bench_browser.XXXXXX";
  bench::ScopedQtRuntimeDir runtime;
  if (!mkdtemp(folder.data())) {
    std::perror("bench_browser: temporary folder");
    return 1;
  }
  for (int n : {1000, 10000, rows})
    if (!std::filesystem::exists(TablePath(folder, n))) MakeTable(folder, n);
  RunResult base, big;
  bool ran = RunInChild(folder, 10000, visible, 0, base);
  // With BENCH_CONTROL the loop after each page is as long as the baseline's
  // mean page.
  ran =
      ran && RunInChild(folder, rows, visible, std::getenv("BENCH_CONTROL") ? base.meanMs : 0, big);
  std::filesystem::remove_all(folder);
  if (!ran) {
    std::fprintf(stderr, "bench_browser: a measuring run failed\n");
    return 1;
  }
  Print("baseline", base);
  Print("table", big);
  if (std::getenv("BENCH_CONTROL")) {
    std::printf(
        "control: on the processor, pages of 2 ms or more %d, of 5 ms or more %d (slowest %.3f "
        "ms); a plain loop of %.3f ms after each page: of 2 ms or more %d, of 5 ms or more %d "
        "(slowest %.3f ms)\n",
        big.cpuOver2, big.cpuOver5, big.maxCpuMs, base.meanMs, big.controlOver2, big.controlOver5,
        big.controlMaxMs);
  }
  const bool memoryOk = big.heapKiB <= base.heapKiB + 1024;
  const bool timeOk = big.maxMs < 5.0;
  std::printf(
      "heap independent of the table's size: %s (%+ld KiB against the baseline; the mapped "
      "database file %+ld KiB, not judged)\n",
      memoryOk ? "yes" : "NO", big.heapKiB - base.heapKiB, big.mappedKiB - base.mappedKiB);
  std::printf(
      "every page under 5 ms: %s (slowest %.3f ms on the clock, %.3f ms on the processor)\n",
      timeOk ? "yes" : "NO", big.maxMs, big.maxCpuMs);
  std::printf("%s\n", memoryOk && timeOk ? "Target met." : "Target NOT met.");
  return memoryOk && timeOk ? 0 : 1;
}
