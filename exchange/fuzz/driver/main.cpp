// The fuzzing driver of the readers of outside files (scripts/fuzz runs it,
// built with the sanitizers): kdx_fuzz <entry|all> [seconds] [seed].
#include <cstdio>
#include <cstdlib>
#include <string>

#include "exchange/fuzz/entries.h"

int main(int argc, char** argv) {
  const std::string which = argc > 1 ? argv[1] : "all";
  const double seconds = argc > 2 ? std::atof(argv[2]) : 60;
  const std::uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1;
  bool any = false;
  for (const auto& e : kdx::fuzz::FuzzEntries()) {
    if (which != "all" && which != e.name) continue;
    any = true;
    const auto result = kdx::fuzz::RunFuzz(e.entry, e.seeds(), seed, -1, seconds);
    std::printf("%s: %d runs, largest input %zu bytes\n", e.name, result.runs, result.largest);
  }
  if (!any) {
    std::fprintf(stderr, "unknown entry %s (see scripts/fuzz, or all)\n", which.c_str());
    return 2;
  }
  return 0;
}
