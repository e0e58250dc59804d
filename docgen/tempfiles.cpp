#include "docgen/tempfiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <mutex>
#include <vector>

#include "docgen/internal/hooks.h"
#include "docgen/internal/platform.h"

namespace {

// Deletes the registered files when the library's static objects are destroyed,
// that is when the library is unloaded or the program ends.
class FilesToDelete {
 public:
  ~FilesToDelete() {
    for (const std::string& path : files_) ::unlink(path.c_str());
  }
  void Add(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    files_.push_back(path);
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> files_;
};

FilesToDelete& TheFilesToDelete() {
  static FilesToDelete files;
  return files;
}

unsigned long NextTick() {
  static std::mutex mutex;
  static unsigned long last = 0;
  std::lock_guard<std::mutex> lock(mutex);
  auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                 std::chrono::steady_clock::now().time_since_epoch())
                 .count();
  unsigned long tick = static_cast<unsigned long>(now);
  last = tick > last ? tick : last + 1;
  return last;
}

}  // namespace

std::string MakeTempFileName(const std::string& prefix, const std::string& extension) {
  std::string safePrefix = prefix;
  for (char& c : safePrefix) {
    if (c == '/') c = '_';
  }
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::string folder = quorin::sys::TempFolder() + "/";
  for (;;) {
    std::string path = quorin::Format("%s%s_%02d%02d%02d_%lx.%s", folder.c_str(),
                                      safePrefix.c_str(), local.tm_year % 100,
                                      local.tm_mon + 1, local.tm_mday, NextTick(),
                                      extension.c_str());
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return path;
  }
}

void AddFileToDelete(const std::string& path) { TheFilesToDelete().Add(path); }
