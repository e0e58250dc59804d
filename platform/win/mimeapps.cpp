#include "platform/win/mimeapps.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include "platform/win/collate.h"
#include "platform/win/folders.h"

namespace platform::win {
namespace {

// The types a file of the extension is opened as, its parent types after it
// (a text editor opens XML and RTF too); empty for an extension not known.
std::vector<std::string_view> TypesOf(const std::string& path) {
  const std::string ext = ToLowerPl(std::filesystem::path(path).extension().string());
  if (ext == ".pdf") return {"application/pdf"};
  if (ext == ".txt") return {"text/plain"};
  if (ext == ".rtf") return {"application/rtf", "text/rtf", "text/plain"};
  if (ext == ".htm" || ext == ".html") return {"text/html"};
  if (ext == ".xml") return {"application/xml", "text/xml", "text/plain"};
  if (ext == ".ods") return {"application/vnd.oasis.opendocument.spreadsheet"};
  if (ext == ".xlsx") return {"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"};
  return {};
}

// A colon-separated list of folders, each absolute; the fallback when unset.
std::vector<std::string> FolderList(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  std::string_view rest = value && *value ? value : fallback;
  std::vector<std::string> out;
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string_view part = rest.substr(0, colon);
    if (!part.empty() && part.front() == '/') out.emplace_back(part);
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return out;
}

bool Names(std::string_view list, const std::vector<std::string_view>& types) {
  for (std::string_view type : types)
    if (list.substr(0, list.find('=')) == type) {
      const std::string_view apps = list.substr(list.find('=') + 1);
      return apps.find_first_not_of("; \t") != std::string_view::npos;
    }
  return false;
}

// A type=application line of the file, in one of the sections given (any
// section when none is).
bool FileAssociates(const std::string& file, const std::vector<std::string_view>& sections,
                    const std::vector<std::string_view>& types) {
  std::ifstream in(file);
  std::string line;
  bool inSection = sections.empty();
  while (std::getline(in, line)) {
    if (!line.empty() && line.front() == '[') {
      inSection = sections.empty();
      for (std::string_view s : sections)
        if (line.rfind(s, 0) == 0) inSection = true;
      continue;
    }
    if (inSection && line.find('=') != std::string::npos && Names(line, types)) return true;
  }
  return false;
}

// A desktop file of an application whose MimeType list holds one of the types.
bool DesktopFileNames(const std::filesystem::path& file,
                      const std::vector<std::string_view>& types) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("MimeType=", 0) != 0) continue;
    std::string_view rest = std::string_view(line).substr(9);
    while (!rest.empty()) {
      const std::size_t semicolon = rest.find(';');
      const std::string_view entry = rest.substr(0, semicolon);
      for (std::string_view type : types)
        if (entry == type) return true;
      if (semicolon == std::string_view::npos) break;
      rest.remove_prefix(semicolon + 1);
    }
  }
  return false;
}

}  // namespace

bool DesktopHasApplicationFor(const std::string& path) {
  const std::vector<std::string_view> types = TypesOf(path);
  if (types.empty()) return true;
  const std::vector<std::string_view> listed = {"[Default Applications]", "[Added Associations]"};
  std::vector<std::string> configs = {XdgDir("XDG_CONFIG_HOME", ".config")};
  for (std::string& dir : FolderList("XDG_CONFIG_DIRS", "/etc/xdg")) configs.push_back(dir);
  std::vector<std::string> applications = {
      JoinPath(XdgDir("XDG_DATA_HOME", ".local/share"), "applications")};
  for (const std::string& dir : FolderList("XDG_DATA_DIRS", "/usr/local/share:/usr/share"))
    applications.push_back(JoinPath(dir, "applications"));

  for (const std::string& dir : configs)
    if (FileAssociates(JoinPath(dir, "mimeapps.list"), listed, types)) return true;
  for (const std::string& dir : applications) {
    if (FileAssociates(JoinPath(dir, "mimeapps.list"), listed, types) ||
        FileAssociates(JoinPath(dir, "defaults.list"), {}, types) ||
        FileAssociates(JoinPath(dir, "mimeinfo.cache"), {}, types))
      return true;
  }
  for (const std::string& dir : applications) {
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(dir, ec), end; !ec && it != end;
         it.increment(ec))
      if (it->path().extension() == ".desktop" && DesktopFileNames(it->path(), types)) return true;
  }
  return false;
}

}  // namespace platform::win
