#pragma once

// Qt's runtime folder for a benchmark. When the session names none, Qt makes
// one in the temporary folder and leaves it there; this makes a private one
// (mode 0700) for the scope, which child processes started meanwhile inherit,
// and removes it at the end.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace bench {

class ScopedQtRuntimeDir {
 public:
  ScopedQtRuntimeDir() {
    if (std::getenv("XDG_RUNTIME_DIR")) return;
    const char* tmp = std::getenv("TMPDIR");
    std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/bench_runtime.XXXXXX";
    if (!mkdtemp(dir.data())) return;
    dir_ = dir;
    setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
  }
  ~ScopedQtRuntimeDir() {
    if (dir_.empty()) return;
    unsetenv("XDG_RUNTIME_DIR");
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  ScopedQtRuntimeDir(const ScopedQtRuntimeDir&) = delete;
  ScopedQtRuntimeDir& operator=(const ScopedQtRuntimeDir&) = delete;

 private:
  std::string dir_;
};

}  // namespace bench
