/*
 * Builds paths below the database, template and program folders. The database folder is asked for
 * on each call, so paths follow a newly opened database; only program files are looked up without
 * regard to case.
 */
#include "base/app/appfiles.h"

#include <filesystem>

#include "base/app/appcontext.h"
#include "base/settings/registrystore.h"
#include "platform/win/collate.h"
#include "platform/win/folders.h"

namespace fs = std::filesystem;
namespace pw = platform::win;

std::string GetDataFolder() { return GetDatabaseFolder(); }

std::string GetPalettePath(std::string_view name) {
  return pw::JoinPath(GetDataFolder(), std::string(name) + ".pal");
}

std::string GetTemplateFolder() {
  std::string dir = GetRegistryString("Template", "Dir", "");
  if (!dir.empty()) return dir;
  return pw::JoinPath(GetDataFolder(), "TEMPLATE");
}

std::string GetTemplatePath(std::string_view name) {
  return pw::JoinPath(GetTemplateFolder(), std::string(name) + ".rtf");
}

std::string FindFileNoCase(const std::string& folder, std::string_view name) {
  std::string path = pw::JoinPath(folder, std::string(name));
  std::error_code ec;
  // An exact match avoids reading the folder and wins over names that differ in case.
  if (fs::exists(path, ec)) return path;
  const std::string wanted = pw::ToUpperPl(name);
  // A folder that cannot be read sets ec and ends the loop without throwing; the caller then gets
  // the path as asked, which need not exist.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string candidate = it->path().filename().string();
    if (pw::ToUpperPl(candidate) == wanted) return pw::JoinPath(folder, candidate);
  }
  return path;
}

std::string MakeProgramFilePath(std::string_view name, std::string_view extension, bool* found) {
  std::string fileName(name);
  fileName += '.';
  fileName += extension;
  const std::string folder = pw::ProgramDir();
  // Tells whether the folder is known, not whether the file exists.
  if (found) *found = !folder.empty();
  if (folder.empty()) return fileName;
  return FindFileNoCase(folder, fileName);
}

bool ProgramFileExists(std::string_view name, std::string_view extension) {
  bool found = false;
  const std::string path = MakeProgramFilePath(name, extension, &found);
  std::error_code ec;
  return !found || fs::exists(path, ec);
}
