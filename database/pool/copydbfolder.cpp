#include "database/pool/copydbfolder.h"

#include <dirent.h>
#include <sys/stat.h>

namespace {

bool IsSystemRoot(const std::string& folder) {
  if (folder == "/") return true;
  return folder.size() == 3 && (folder[0] == 'C' || folder[0] == 'c') && folder[1] == ':' &&
         folder[2] == '\\';
}

}  // namespace

std::string CheckCopyDbFolder(const std::string& folder) {
  if (folder.empty()) return "Trzeba wybrać folder";
  if (IsSystemRoot(folder))
    return "Baza może znajdować się w podkatalogu, ale nie w korzeniu dysku C:";
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return "Wybrany folder nie istnieje";
  bool empty = true;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") {
      empty = false;
      break;
    }
  }
  ::closedir(dir);
  if (!empty) return "Wybrany folder jest niepusty.\nProszę wybrać inny - pusty.";
  return {};
}
