#include "formeditor/app/profile.h"

#include <algorithm>

#include "platform/win/registry.h"

namespace pw = platform::win;

namespace {

std::string SectionKey(std::string_view section) {
  std::string key(kEditorProfileKey);
  key += '\\';
  key += section;
  return key;
}

constexpr std::string_view kRecentSection = "Recent File List";

}  // namespace

int GetEditorProfileInt(std::string_view section, std::string_view key, int def) {
  const auto v = pw::RegQueryValue(pw::RegRoot::CurrentUser, SectionKey(section), key);
  if (!v || v->type != pw::RegType::Dword) return def;
  return static_cast<int>(v->dword);
}

bool WriteEditorProfileInt(std::string_view section, std::string_view key, int value) {
  return pw::RegSetValue(pw::RegRoot::CurrentUser, SectionKey(section), key,
                         pw::RegValue::Dword(static_cast<std::uint32_t>(value))) == pw::kErrorSuccess;
}

int GetMaxErrors() { return GetEditorProfileInt("Output", "MaxErrors", 20); }

std::vector<std::string> LoadRecentFiles() {
  std::vector<std::string> files;
  for (int i = 1; i <= kRecentFileCount; ++i) {
    const auto v = pw::RegQueryValue(pw::RegRoot::CurrentUser, SectionKey(kRecentSection),
                                     "File" + std::to_string(i));
    if (v && v->type == pw::RegType::String && !v->text.empty()) files.push_back(v->text);
  }
  return files;
}

void SaveRecentFiles(const std::vector<std::string>& files) {
  for (int i = 1; i <= kRecentFileCount; ++i) {
    const std::string name = "File" + std::to_string(i);
    if (static_cast<std::size_t>(i) <= files.size())
      pw::RegSetValue(pw::RegRoot::CurrentUser, SectionKey(kRecentSection), name,
                      pw::RegValue::String(files[static_cast<std::size_t>(i - 1)]));
    else
      pw::RegDeleteValue(pw::RegRoot::CurrentUser, SectionKey(kRecentSection), name);
  }
}

void AddRecentFile(std::vector<std::string>& files, const std::string& path) {
  files.erase(std::remove(files.begin(), files.end(), path), files.end());
  files.insert(files.begin(), path);
  if (files.size() > static_cast<std::size_t>(kRecentFileCount)) files.resize(kRecentFileCount);
}
