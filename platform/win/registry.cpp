#include "platform/win/registry.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>

#include "platform/win/codepage.h"
#include "platform/win/collate.h"
#include "platform/win/fileupdate.h"
#include "platform/win/folders.h"
#include "platform/win/regional.h"

namespace platform::win {

RegValue RegValue::Dword(std::uint32_t v) {
  RegValue value;
  value.type = RegType::Dword;
  value.dword = v;
  return value;
}

RegValue RegValue::String(std::string v) {
  RegValue value;
  value.type = RegType::String;
  value.text = std::move(v);
  return value;
}

RegValue RegValue::Binary(std::vector<unsigned char> v) {
  RegValue value;
  value.type = RegType::Binary;
  value.binary = std::move(v);
  return value;
}

namespace {

// The store in memory. Lines that are not sections or values (comments, or
// values in a form this code does not read) are kept as they stand.
struct RegEntry {
  std::string name;  // "" is the default value, written @
  std::optional<RegValue> value;
  std::string raw;  // the line itself when value is empty
};

struct RegSection {
  std::vector<std::string> path;  // root name first
  std::vector<RegEntry> entries;
};

struct RegDocument {
  std::vector<std::string> preamble;
  std::vector<RegSection> sections;
};

using KeyPath = std::vector<std::string>;

const char* RootName(RegRoot root) {
  switch (root) {
    case RegRoot::ClassesRoot:
      return "HKEY_CLASSES_ROOT";
    case RegRoot::LocalMachine:
      return "HKEY_LOCAL_MACHINE";
    case RegRoot::CurrentUser:
      break;
  }
  return "HKEY_CURRENT_USER";
}

// Parts of a '\'-separated path; empty parts (doubled or trailing '\') drop out.
KeyPath SplitKeyPath(std::string_view path) {
  KeyPath parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('\\', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) parts.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

KeyPath FullKeyPath(RegRoot root, std::string_view keyPath) {
  KeyPath parts = SplitKeyPath(keyPath);
  parts.insert(parts.begin(), RootName(root));
  return parts;
}

std::string JoinKeyPath(const KeyPath& parts) {
  std::string joined;
  for (const std::string& part : parts) {
    if (!joined.empty()) joined.push_back('\\');
    joined += part;
  }
  return joined;
}

// True when path begins with all parts of prefix.
bool KeyPathStartsWith(const KeyPath& path, const KeyPath& prefix) {
  if (path.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (!EqualsNoCasePl(path[i], prefix[i])) return false;
  return true;
}

bool SameKeyPath(const KeyPath& a, const KeyPath& b) {
  return a.size() == b.size() && KeyPathStartsWith(a, b);
}

std::string_view TrimRegBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// Reads a quoted text starting at s[pos] == '"', moving pos past the closing quote.
std::optional<std::string> ReadRegQuoted(std::string_view s, std::size_t& pos) {
  std::string out;
  for (++pos; pos < s.size(); ++pos) {
    char c = s[pos];
    if (c == '"') {
      ++pos;
      return out;
    }
    if (c == '\\' && pos + 1 < s.size()) {
      c = s[++pos];
      if (c == 'n') c = '\n';
      if (c == 'r') c = '\r';
      if (c == '0') c = '\0';
    }
    out.push_back(c);
  }
  return std::nullopt;
}

int RegHexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<RegValue> ParseRegData(std::string_view data) {
  data = TrimRegBlanks(data);
  if (!data.empty() && data.front() == '"') {
    std::size_t pos = 0;
    std::optional<std::string> text = ReadRegQuoted(data, pos);
    if (!text || pos != data.size()) return std::nullopt;
    return RegValue::String(std::move(*text));
  }
  if (data.substr(0, 6) == "dword:") {
    data.remove_prefix(6);
    if (data.empty() || data.size() > 8) return std::nullopt;
    std::uint32_t v = 0;
    for (const char c : data) {
      const int d = RegHexDigit(c);
      if (d < 0) return std::nullopt;
      v = v << 4 | static_cast<std::uint32_t>(d);
    }
    return RegValue::Dword(v);
  }
  if (data.substr(0, 4) == "hex:") {
    data.remove_prefix(4);
    std::vector<unsigned char> bytes;
    while (!data.empty()) {
      if (data.size() < 2) return std::nullopt;
      const int hi = RegHexDigit(data[0]), lo = RegHexDigit(data[1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      bytes.push_back(static_cast<unsigned char>(hi << 4 | lo));
      data.remove_prefix(2);
      if (!data.empty()) {
        if (data.front() != ',') return std::nullopt;
        data.remove_prefix(1);
      }
    }
    return RegValue::Binary(std::move(bytes));
  }
  return std::nullopt;
}

RegEntry ParseRegEntry(std::string_view line) {
  RegEntry entry;
  entry.raw = std::string(line);
  std::size_t pos = 0;
  std::string name;
  if (line.front() == '@') {
    pos = 1;
  } else if (line.front() == '"') {
    std::optional<std::string> quoted = ReadRegQuoted(line, pos);
    if (!quoted) return entry;
    name = std::move(*quoted);
  } else {
    return entry;
  }
  const std::string_view rest = TrimRegBlanks(line.substr(pos));
  if (rest.empty() || rest.front() != '=') return entry;
  entry.value = ParseRegData(rest.substr(1));
  if (entry.value) entry.name = std::move(name);
  return entry;
}

RegDocument ParseRegDocument(std::string_view text) {
  RegDocument doc;
  const std::string utf8 = Utf8OrWindows1250(text);
  std::string_view rest = utf8;
  while (!rest.empty()) {
    std::size_t end = rest.find('\n');
    if (end == std::string_view::npos) end = rest.size();
    const std::string_view line = TrimRegBlanks(rest.substr(0, end));
    rest.remove_prefix(end < rest.size() ? end + 1 : end);
    if (line.empty()) continue;
    if (line.front() == '[' && line.find(']') != std::string_view::npos) {
      const std::size_t close = line.rfind(']');
      doc.sections.push_back({SplitKeyPath(line.substr(1, close - 1)), {}});
    } else if (doc.sections.empty()) {
      doc.preamble.emplace_back(line);
    } else {
      doc.sections.back().entries.push_back(ParseRegEntry(line));
    }
  }
  return doc;
}

std::string QuoteRegText(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\0':
        out += "\\0";
        break;
      default:
        out.push_back(c);
    }
  }
  out.push_back('"');
  return out;
}

std::string FormatRegData(const RegValue& value) {
  switch (value.type) {
    case RegType::Dword: {
      char buffer[20];
      std::snprintf(buffer, sizeof buffer, "dword:%08x", static_cast<unsigned>(value.dword));
      return buffer;
    }
    case RegType::Binary: {
      std::string out = "hex:";
      static constexpr char kHex[] = "0123456789abcdef";
      for (std::size_t i = 0; i < value.binary.size(); ++i) {
        if (i > 0) out.push_back(',');
        out.push_back(kHex[value.binary[i] >> 4]);
        out.push_back(kHex[value.binary[i] & 0xF]);
      }
      return out;
    }
    case RegType::String:
      break;
  }
  return QuoteRegText(value.text);
}

std::string FormatRegDocument(const RegDocument& doc) {
  std::string out;
  for (const std::string& line : doc.preamble) out.append(line).push_back('\n');
  for (const RegSection& section : doc.sections) {
    if (!out.empty()) out.push_back('\n');
    out.push_back('[');
    out.append(JoinKeyPath(section.path)).append("]\n");
    for (const RegEntry& entry : section.entries) {
      if (!entry.value) {
        out += entry.raw;
      } else {
        out.append(entry.name.empty() ? std::string("@") : QuoteRegText(entry.name));
        out.push_back('=');
        out.append(FormatRegData(*entry.value));
      }
      out.push_back('\n');
    }
  }
  return out;
}

RegDocument LoadRegistry() {
  const std::optional<std::string> text = ReadSettingsFile(RegistryFilePath());
  return text ? ParseRegDocument(*text) : RegDocument{};
}

RegSection* FindSection(RegDocument& doc, const KeyPath& path) {
  for (RegSection& section : doc.sections)
    if (SameKeyPath(section.path, path)) return &section;
  return nullptr;
}

bool SameValueName(const RegEntry& entry, std::string_view name) {
  return entry.value && EqualsNoCasePl(entry.name, name);
}

bool KeyExistsIn(const RegDocument& doc, const KeyPath& path) {
  if (path.size() == 1) return true;  // a root always exists
  return std::any_of(doc.sections.begin(), doc.sections.end(),
                     [&](const RegSection& s) { return KeyPathStartsWith(s.path, path); });
}

// Runs change on the store under the file lock; change gives the error code
// and whether the store must be written.
long UpdateRegistry(const std::function<long(RegDocument&, bool& changed)>& change) {
  if (!CreateDirectories(ConfigDir())) {
    SetLastFileUpdateError(errno ? errno : EACCES);
    return kErrorAccessDenied;
  }
  long result = kErrorSuccess;
  const bool ok = UpdateFileLocked(
      RegistryFilePath(),
      [&](std::string& content) {
        RegDocument doc = ParseRegDocument(content);
        bool changed = false;
        result = change(doc, changed);
        if (changed) content = FormatRegDocument(doc);
        return changed;
      },
      kMaxSettingsFileSize);
  return ok ? result : kErrorWriteFault;
}

}  // namespace

std::string RegistryFilePath() { return JoinPath(ConfigDir(), "registry.ini"); }

bool RegKeyExists(RegRoot root, std::string_view keyPath) {
  return KeyExistsIn(LoadRegistry(), FullKeyPath(root, keyPath));
}

std::optional<RegValue> RegQueryValue(RegRoot root, std::string_view keyPath,
                                      std::string_view name) {
  const KeyPath path = FullKeyPath(root, keyPath);
  RegDocument doc = LoadRegistry();
  if (const RegSection* section = FindSection(doc, path)) {
    for (const RegEntry& entry : section->entries)
      if (SameValueName(entry, name)) return entry.value;
  }
  if (root == RegRoot::CurrentUser && SameKeyPath(path, FullKeyPath(root, kInternationalKey))) {
    const std::string_view fallback = RegionalDefault(name);
    if (!fallback.empty()) return RegValue::String(std::string(fallback));
  }
  return std::nullopt;
}

long RegCreateKey(RegRoot root, std::string_view keyPath) {
  const KeyPath path = FullKeyPath(root, keyPath);
  return UpdateRegistry([&](RegDocument& doc, bool& changed) {
    if (!KeyExistsIn(doc, path)) {
      doc.sections.push_back({path, {}});
      changed = true;
    }
    return kErrorSuccess;
  });
}

long RegSetValue(RegRoot root, std::string_view keyPath, std::string_view name,
                 const RegValue& value) {
  const KeyPath path = FullKeyPath(root, keyPath);
  return UpdateRegistry([&](RegDocument& doc, bool& changed) {
    changed = true;
    RegSection* section = FindSection(doc, path);
    if (!section) section = &doc.sections.emplace_back(RegSection{path, {}});
    for (RegEntry& entry : section->entries) {
      if (SameValueName(entry, name)) {
        entry.value = value;
        return kErrorSuccess;
      }
    }
    section->entries.push_back({std::string(name), value, {}});
    return kErrorSuccess;
  });
}

long RegDeleteValue(RegRoot root, std::string_view keyPath, std::string_view name) {
  const KeyPath path = FullKeyPath(root, keyPath);
  return UpdateRegistry([&](RegDocument& doc, bool& changed) {
    RegSection* section = FindSection(doc, path);
    if (!section) return kErrorFileNotFound;
    const auto removed = std::erase_if(
        section->entries, [&](const RegEntry& entry) { return SameValueName(entry, name); });
    changed = removed > 0;
    return changed ? kErrorSuccess : kErrorFileNotFound;
  });
}

long RegDeleteKey(RegRoot root, std::string_view keyPath) {
  const KeyPath path = FullKeyPath(root, keyPath);
  if (path.size() == 1) return kErrorAccessDenied;
  return UpdateRegistry([&](RegDocument& doc, bool& changed) {
    const auto removed = std::erase_if(
        doc.sections, [&](const RegSection& s) { return KeyPathStartsWith(s.path, path); });
    changed = removed > 0;
    return changed ? kErrorSuccess : kErrorFileNotFound;
  });
}

std::vector<std::string> RegEnumValueNames(RegRoot root, std::string_view keyPath) {
  std::vector<std::string> names;
  RegDocument doc = LoadRegistry();
  if (const RegSection* section = FindSection(doc, FullKeyPath(root, keyPath))) {
    for (const RegEntry& entry : section->entries) {
      if (!entry.value) continue;
      const bool seen = std::any_of(names.begin(), names.end(), [&](const std::string& n) {
        return EqualsNoCasePl(n, entry.name);
      });
      if (!seen) names.push_back(entry.name);
    }
  }
  return names;
}

std::vector<std::string> RegEnumSubKeys(RegRoot root, std::string_view keyPath) {
  const KeyPath path = FullKeyPath(root, keyPath);
  std::vector<std::string> names;
  for (const RegSection& section : LoadRegistry().sections) {
    if (section.path.size() <= path.size() || !KeyPathStartsWith(section.path, path)) continue;
    const std::string& child = section.path[path.size()];
    const bool seen = std::any_of(names.begin(), names.end(),
                                  [&](const std::string& n) { return EqualsNoCasePl(n, child); });
    if (!seen) names.push_back(child);
  }
  return names;
}

}  // namespace platform::win
