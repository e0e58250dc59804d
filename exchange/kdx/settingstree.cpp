/*
 * Writes an ini file as an indented tree text and reads such a text back into an ini file. The
 * writer gathers the keys into one sorted list, then prints for each key only the path parts that
 * differ from the key before it. The importer rebuilds each key from the leading TABs, using the
 * names it still remembers from the lines above. Both work in UTF-8 towards the ini functions and
 * in Windows-1250 towards the tree file.
 */
#include "exchange/kdx/settingstree.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string_view>
#include <vector>

#include "base/files/filefolders.h"
#include "documents/shared/joblog.h"
#include "exchange/kdx/tsvfile.h"
#include "platform/win/codepage.h"
#include "platform/win/profile.h"

namespace kdx {

namespace pw = platform::win;

namespace {

// The tree's order: ASCII letters compare as their lower case, every other
// byte (those of Polish letters too) by its value.
int CompareTreeText(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return x < y ? -1 : 1;
  }
  // A text that is the beginning of another sorts first, so S/a comes before S/a/b.
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::vector<std::string_view> SplitParts(std::string_view path) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t slash = path.find('/');
    // With no slash left, substr takes the whole rest; an empty part stays a part, so a//b gives
    // a, an empty text and b.
    parts.push_back(path.substr(0, slash));
    if (slash == std::string_view::npos) return parts;
    path.remove_prefix(slash + 1);
  }
}

}  // namespace

std::optional<FileError> WriteSettingsTree(const std::string& outPath, const std::string& iniPath) {
  if (!PathExists(iniPath)) return std::nullopt;
  struct Key {
    std::string path;  // section '/' key, in the file's bytes
    std::string section;
    std::string key;
  };
  std::vector<Key> keys;
  for (const std::string& section : pw::GetPrivateProfileSectionNames(iniPath)) {
    for (const std::string& key : pw::GetPrivateProfileKeyNames(section, iniPath)) {
      Key k{pw::FromUtf8(section + "/" + key, pw::CodePage::Windows1250), section, key};
      // Before the first element not smaller: equal texts keep the later first.
      const auto at = std::find_if(keys.begin(), keys.end(), [&](const Key& other) {
        return CompareTreeText(other.path, k.path) >= 0;
      });
      keys.insert(at, std::move(k));
    }
  }
  // Tested before the file is opened, so that an ini file without keys neither creates nor empties
  // outPath.
  if (keys.empty()) return std::nullopt;

  errno = 0;
  std::FILE* out = std::fopen(outPath.c_str(), "wb");
  if (!out) return FileError::FromErrno(errno ? errno : EIO, outPath);
  std::vector<std::string> remembered;
  std::string text;
  for (const Key& k : keys) {
    const std::vector<std::string_view> parts = SplitParts(k.path);
    // The value is read under the section and key as the file names them.
    std::size_t depth = remembered.size();
    for (std::size_t i = 0; i < parts.size(); ++i) {
      // After S/a/x, the key S/a/y skips S and a and writes only two TABs, y, a TAB and the value.
      // A path with the very same bytes as the one before skips every part, so only the first of
      // them in the list gives its value.
      if (i < depth && i < remembered.size() && parts[i] == remembered[i]) continue;
      text.append(i, '\t');
      text.append(parts[i]);
      if (i + 1 == parts.size()) {
        const std::string value =
            pw::GetPrivateProfileString(k.section, k.key, "", iniPath, std::string::npos);
        text += '\t';
        text += pw::FromUtf8(value, pw::CodePage::Windows1250);
      }
      text += "\r\n";
      remembered.resize(i + 1);
      remembered[i] = std::string(parts[i]);
      // From the first differing part on, every deeper part is written too, even one that equals
      // the older name at its depth.
      depth = i + 1;
    }
  }
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  // Closed whatever the write gave, since buffered bytes may fail only at this point.
  const bool closed = std::fclose(out) == 0;
  if (!written || !closed) return FileError::FromErrno(errno ? errno : EIO, outPath);
  return std::nullopt;
}

void ImportProfileSettings(const std::string& profilePath, const std::string& iniPath) {
  if (!PathExists(profilePath)) return;
  TsvReader reader;
  if (!reader.Open(profilePath)) {
    ShowFileException(reader.error());
    return;
  }
  std::string section;
  std::vector<std::string> names;  // depth 1 upward
  std::string line;
  for (;;) {
    const LineStatus status = reader.Next(line);
    if (status == LineStatus::End) break;
    if (status != LineStatus::Ok) {
      if (status == LineStatus::Failed) ShowFileException(reader.error());
      break;
    }
    const std::string utf8 = pw::ToUtf8(line, pw::CodePage::Windows1250);
    std::size_t depth = 0;
    while (depth < utf8.size() && utf8[depth] == '\t') ++depth;
    const std::string_view rest = std::string_view(utf8).substr(depth);
    const std::size_t tab = rest.find('\t');
    const std::string name(rest.substr(0, tab));
    if (depth == 0) {
      section = name;
      names.clear();
      continue;
    }
    // Going back up drops the deeper names; a level that was jumped over gets an empty name.
    names.resize(depth);
    names[depth - 1] = name;
    if (tab == std::string_view::npos) continue;
    std::string key;
    for (std::size_t i = 0; i < depth; ++i) key += (i ? "/" : "") + names[i];
    const std::string value(rest.substr(tab + 1));
    pw::WritePrivateProfileString(section.c_str(), key.c_str(), value.c_str(), iniPath);
  }
}

}  // namespace kdx
