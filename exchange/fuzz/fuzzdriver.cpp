#include "exchange/fuzz/fuzzdriver.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "exchange/fuzz/mutator.h"

namespace kdx::fuzz {

namespace {

const NamedEntry* Find(const std::vector<NamedEntry>& entries, const std::string& name) {
  for (const NamedEntry& e : entries)
    if (name == e.name) return &e;
  return nullptr;
}

void ListNames(const std::vector<NamedEntry>& entries, std::FILE* to) {
  for (const NamedEntry& e : entries) std::fprintf(to, "%s\n", e.name);
}

// The seeds as files seed-<n> of the folder (made when missing).
int WriteSeeds(const NamedEntry& e, const std::string& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  int n = 0;
  for (const std::string& seed : e.seeds()) {
    std::ofstream out(folder + "/seed-" + std::to_string(n++), std::ios::binary);
    out.write(seed.data(), static_cast<std::streamsize>(seed.size()));
    if (!out) {
      std::fprintf(stderr, "cannot write the seeds of %s into %s\n", e.name, folder.c_str());
      return 1;
    }
  }
  return 0;
}

// A finding (an entry's abort, a sanitizer's report with abort_on_error)
// leaves the input it was found on as crash-<entry> in the working folder.
char gCrashName[256] = "crash";

extern "C" void KeepCrashInput(int signal) {
  const std::string_view input = CurrentFuzzInput();
  const int fd = ::open(gCrashName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd >= 0) {
    std::size_t done = 0;
    while (done < input.size()) {
      const ssize_t n = ::write(fd, input.data() + done, input.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::close(fd);
  }
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

void KeepCrashInputs(const char* entry) {
  std::snprintf(gCrashName, sizeof gCrashName, "crash-%s", entry);
  for (int s : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) ::signal(s, KeepCrashInput);
}

const NamedEntry*& Selected() {
  static const NamedEntry* selected = nullptr;
  return selected;
}

}  // namespace

int RunFuzzDriver(int argc, char** argv, const std::vector<NamedEntry>& entries) {
  const std::string which = argc > 1 ? argv[1] : "all";
  if (which == "list") {
    ListNames(entries, stdout);
    return 0;
  }
  if (which == "seeds") {
    const NamedEntry* e = argc > 3 ? Find(entries, argv[2]) : nullptr;
    if (!e) {
      std::fprintf(stderr, "usage: %s seeds <entry> <folder>\n", argv[0]);
      return 2;
    }
    return WriteSeeds(*e, argv[3]);
  }
  const double seconds = argc > 2 ? std::atof(argv[2]) : 60;
  const std::uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1;
  bool any = false;
  for (const NamedEntry& e : entries) {
    if (which != "all" && which != e.name) continue;
    any = true;
    KeepCrashInputs(e.name);
    const FuzzResult result = RunFuzz(e.entry, e.seeds(), seed, -1, seconds);
    std::printf("%s: %d runs, largest input %zu bytes\n", e.name, result.runs, result.largest);
  }
  if (!any) {
    std::fprintf(stderr, "unknown entry %s; the entries:\n", which.c_str());
    ListNames(entries, stderr);
    return 2;
  }
  return 0;
}

void SelectLibFuzzerEntry(const std::vector<NamedEntry>& entries) {
  const char* name = std::getenv("KALDER_FUZZ_ENTRY");
  if (name && std::string(name) == "list") {
    ListNames(entries, stdout);
    std::exit(0);
  }
  Selected() = name ? Find(entries, name) : nullptr;
  if (const char* folder = std::getenv("KALDER_FUZZ_WRITE_SEEDS"); Selected() && folder)
    std::exit(WriteSeeds(*Selected(), folder));
  if (!Selected()) {
    std::fprintf(stderr, "KALDER_FUZZ_ENTRY names no entry (%s); the entries:\n", name ? name : "unset");
    ListNames(entries, stderr);
    std::exit(2);
  }
}

int RunSelectedEntry(const std::uint8_t* data, std::size_t size) { return Selected()->entry(data, size); }

}  // namespace kdx::fuzz
