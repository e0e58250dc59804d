#pragma once

#include <string>

namespace platform::win {

// A folder built aside and moved into place whole once complete (a whole
// import's staging folder). Until then nothing in it is live: a run cut off
// leaves a folder that is thrown away, so syncing each write inside it buys
// nothing. While the scope lasts, writes under the folder skip their syncs:
// files and renames of this layer, and the commits of databases opened there
// (opened while the scope lasts). SyncTree makes the finished folder durable
// once, before it is moved.
class UnsyncedFolderScope {
 public:
  explicit UnsyncedFolderScope(const std::string& folder);
  ~UnsyncedFolderScope();
  UnsyncedFolderScope(const UnsyncedFolderScope&) = delete;
  UnsyncedFolderScope& operator=(const UnsyncedFolderScope&) = delete;

 private:
  std::string folder_;
};

// Whether path lies in a folder of a live UnsyncedFolderScope.
bool IsUnsyncedPath(const std::string& path);

// Syncs every file and folder below folder, the folder itself last. False
// (errno set) when one of them cannot be opened or synced.
bool SyncTree(const std::string& folder);

}  // namespace platform::win
