#include "platform/win/staging.h"

#include <fcntl.h>
#include <ftw.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <vector>

namespace platform::win {
namespace {

std::mutex gMutex;
std::vector<std::string>& Folders() {
  static std::vector<std::string> folders;
  return folders;
}

// Absolute and without "." or "..", so prefixes compare.
std::string Normal(const std::string& path) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(path, ec);
  if (ec) p = path;
  std::string out = p.lexically_normal().string();
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

int gTreeError = 0;

int SyncEntry(const char* path, const struct stat*, int type, struct FTW*) {
  if (type != FTW_F && type != FTW_DP) return 0;  // links and the like: nothing to sync
  const int fd = ::open(path, (type == FTW_DP ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0) {
    gTreeError = errno;
    if (fd >= 0) ::close(fd);
    return 1;
  }
  ::close(fd);
  return 0;
}

}  // namespace

UnsyncedFolderScope::UnsyncedFolderScope(const std::string& folder) : folder_(Normal(folder)) {
  const std::lock_guard<std::mutex> lock(gMutex);
  Folders().push_back(folder_);
}

UnsyncedFolderScope::~UnsyncedFolderScope() {
  const std::lock_guard<std::mutex> lock(gMutex);
  auto& folders = Folders();
  const auto it = std::find(folders.begin(), folders.end(), folder_);
  if (it != folders.end()) folders.erase(it);
}

bool IsUnsyncedPath(const std::string& path) {
  const std::lock_guard<std::mutex> lock(gMutex);
  if (Folders().empty()) return false;
  const std::string p = Normal(path);
  for (const std::string& f : Folders())
    if (p.size() > f.size() && p.compare(0, f.size(), f) == 0 && p[f.size()] == '/') return true;
  return false;
}

bool SyncTree(const std::string& folder) {
  static std::mutex treeMutex;  // nftw's callback has no context of its own
  const std::lock_guard<std::mutex> lock(treeMutex);
  gTreeError = 0;
  if (::nftw(folder.c_str(), SyncEntry, 16, FTW_DEPTH | FTW_PHYS) != 0) {
    errno = gTreeError ? gTreeError : errno;
    return false;
  }
  return true;
}

}  // namespace platform::win
