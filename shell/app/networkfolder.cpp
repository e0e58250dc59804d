#include "shell/app/networkfolder.h"

#include <strings.h>

std::string MapNetworkFolder(const std::string& folder, const DriveShareResolver& resolver) {
  if (folder.size() <= 4 || folder.compare(0, 2, "\\\\") != 0 || !resolver) return folder;
  // The share prefix ends before the fourth backslash.
  std::size_t cut = folder.find('\\', 2);
  if (cut != std::string::npos) cut = folder.find('\\', cut + 1);
  const std::string share = folder.substr(0, cut);
  const std::string rest = cut == std::string::npos ? std::string() : folder.substr(cut);
  for (char drive = 'A'; drive <= 'Z'; ++drive) {
    const std::optional<std::string> universal = resolver(drive);
    if (universal && strcasecmp(universal->c_str(), share.c_str()) == 0)
      return std::string(1, drive) + ":" + rest;
  }
  return folder;
}
