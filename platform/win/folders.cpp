#include "platform/win/folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform::win {
namespace {

// The variable's value when it is set and not empty.
const char* EnvValue(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

std::string HomeDir() {
  if (const char* home = EnvValue("HOME")) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/";
}

std::string XdgDir(const char* variable, const char* fallback) {
  if (const char* value = EnvValue(variable); value && value[0] == '/')
    return WithoutTrailingSlash(value);
  return JoinPath(HomeDir(), fallback);
}

std::string ConfigDir() {
  if (const char* dir = EnvValue("KALDER_CONFIG_DIR")) return WithoutTrailingSlash(dir);
  return JoinPath(XdgDir("XDG_CONFIG_HOME", ".config"), "Kalder");
}

std::string CommonDocumentsDir() {
  if (const char* dir = EnvValue("KALDER_DATA_DIR")) return WithoutTrailingSlash(dir);
  return XdgDir("XDG_DATA_HOME", ".local/share");
}

std::string DefaultDatabaseDir() { return JoinPath(CommonDocumentsDir(), "Kalder/Dane"); }

std::string ProgramDir() {
  if (const char* dir = EnvValue("KALDER_PROGRAM_DIR")) return WithoutTrailingSlash(dir);
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return ".";
  return exe.parent_path().string();
}

std::string TempDir() {
  if (const char* dir = EnvValue("TMPDIR")) return WithoutTrailingSlash(dir);
  return "/tmp";
}

std::string JoinPath(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  std::size_t end = a.size();
  while (end > 1 && a[end - 1] == '/') --end;
  std::size_t start = 0;
  while (start < b.size() && b[start] == '/') ++start;
  std::string joined = a.substr(0, end);
  if (joined != "/") joined.push_back('/');
  joined.append(b, start, std::string::npos);
  return joined;
}

bool CreateDirectories(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  const int error = ec.value();
  if (std::filesystem::is_directory(path, ec)) return true;
  errno = error ? error : ENOTDIR;  // why, for the caller's message
  return false;
}

}  // namespace platform::win
