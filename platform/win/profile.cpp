#include "platform/win/profile.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/win/codepage.h"
#include "platform/win/collate.h"
#include "platform/win/fileupdate.h"
#include "platform/win/utf8.h"
#include "platform/win/wholenumber.h"

namespace platform::win {
namespace {

// One line of a profile file. Lines are kept as they stand so that a write
// changes only the line it is about.
struct ProfileLine {
  enum Kind { kOther, kSection, kKey };
  Kind kind = kOther;
  std::string text;
  std::string name;                  // section or key name, trimmed
  std::optional<std::string> value;  // of a key, trimmed; none for a line without '='
  // Its bytes are of both single-byte code pages (its text the Windows-1250
  // reading): the value is not read.
  bool undecodable = false;
};

using ProfileLines = std::vector<ProfileLine>;
constexpr std::size_t kNoLine = static_cast<std::size_t>(-1);

// A carriage return too: one left before a line's CR LF is a line end's, never
// a value's (a write, ending its lines in LF alone, would drop it).
bool IsProfileBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view TrimProfileBlanks(std::string_view s) {
  while (!s.empty() && IsProfileBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsProfileBlank(s.back())) s.remove_suffix(1);
  return s;
}

ProfileLine ParseProfileLine(std::string_view line) {
  ProfileLine parsed;
  parsed.text = std::string(line);
  const std::string_view trimmed = TrimProfileBlanks(line);
  if (trimmed.empty() || trimmed.front() == ';') return parsed;
  if (trimmed.front() == '[') {
    parsed.kind = ProfileLine::kSection;
    parsed.name = std::string(TrimProfileBlanks(trimmed.substr(1, trimmed.find(']') - 1)));
    return parsed;
  }
  const std::size_t eq = trimmed.find('=');
  parsed.name = std::string(TrimProfileBlanks(trimmed.substr(0, eq)));
  if (parsed.name.empty()) return parsed;
  parsed.kind = ProfileLine::kKey;
  if (eq != std::string_view::npos)
    parsed.value = std::string(TrimProfileBlanks(trimmed.substr(eq + 1)));
  return parsed;
}

// What bytes that are not UTF-8 say of their code page: Windows-1250 has
// characters at 0x80-0x9F (ISO-8859-2's controls) and its ą and Ą at 0xB9
// and 0xA5; ISO-8859-2 has ą ś ź Ą Ś Ź at 0xB1 0xB6 0xBC 0xA1 0xA6 0xAC
// (± ¶ ľ ˇ ¦ ¬ in Windows-1250). The other Polish letters stand alike.
struct CodePageSigns {
  bool windows = false;
  bool iso = false;
};
CodePageSigns SignsOf(std::string_view bytes) {
  CodePageSigns signs;
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 0x80 && c <= 0x9F) || c == 0xA5 || c == 0xB9) signs.windows = true;
    if (c == 0xA1 || c == 0xA6 || c == 0xAC || c == 0xB1 || c == 0xB6 || c == 0xBC) signs.iso = true;
  }
  return signs;
}

ProfileLines ParseProfile(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  const bool utf8 = IsValidUtf8(bytes);
  // The file's code page when its bytes say one; else each line's.
  const CodePageSigns file = utf8 ? CodePageSigns() : SignsOf(bytes);
  ProfileLines lines;
  std::string_view rest = bytes;
  while (!rest.empty()) {
    std::size_t end = rest.find('\n');
    const bool last = end == std::string_view::npos;
    if (last) end = rest.size();
    std::string_view line = rest.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (utf8) {
      lines.push_back(ParseProfileLine(line));
    } else {
      const CodePageSigns signs = file.windows && file.iso ? SignsOf(line) : file;
      const bool iso = signs.iso && !signs.windows;
      lines.push_back(ParseProfileLine(ToUtf8(line, iso ? CodePage::Iso8859_2 : CodePage::Windows1250)));
      lines.back().undecodable = signs.iso && signs.windows;
    }
    rest.remove_prefix(last ? end : end + 1);
  }
  return lines;
}

std::string FormatProfile(const ProfileLines& lines) {
  std::string out;
  for (const ProfileLine& line : lines) out.append(line.text).push_back('\n');
  return out;
}

ProfileLines LoadProfile(const std::string& file) {
  const std::optional<std::string> bytes = ReadSettingsFile(file);
  return bytes ? ParseProfile(*bytes) : ProfileLines{};
}

std::size_t FindProfileSection(const ProfileLines& lines, std::string_view section) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].kind == ProfileLine::kSection && EqualsNoCasePl(lines[i].name, section)) return i;
  return kNoLine;
}

// The line after the last line of the section whose header is at start.
std::size_t ProfileSectionEnd(const ProfileLines& lines, std::size_t start) {
  std::size_t end = start + 1;
  while (end < lines.size() && lines[end].kind != ProfileLine::kSection) ++end;
  return end;
}

bool IsProfileKey(const ProfileLine& line, std::string_view key) {
  return line.kind == ProfileLine::kKey && EqualsNoCasePl(line.name, key);
}

const ProfileLine* FindProfileKey(const ProfileLines& lines, std::string_view section,
                                  std::string_view key) {
  const std::size_t start = FindProfileSection(lines, section);
  if (start == kNoLine) return nullptr;
  const std::size_t end = ProfileSectionEnd(lines, start);
  for (std::size_t i = start + 1; i < end; ++i)
    if (IsProfileKey(lines[i], key)) return &lines[i];
  return nullptr;
}

// One pair of matching quotes around a value is not part of it.
std::string_view UnquoteProfileValue(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

void AddUniqueName(std::vector<std::string>& names, const std::string& name) {
  const bool seen = std::any_of(names.begin(), names.end(),
                                [&](const std::string& n) { return EqualsNoCasePl(n, name); });
  if (!seen) names.push_back(name);
}

// Text for the file: valid UTF-8 (callers handing over Windows-1250 bytes get
// them converted rather than spoiling the encoding of the whole file).
std::string ProfileText(const char* text) { return Utf8OrWindows1250(text); }

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != text.npos; }

bool SetProfileValue(ProfileLines& lines, const std::string& section, const std::string& key,
                     const std::string& value) {
  const std::size_t start = FindProfileSection(lines, section);
  if (start == kNoLine) {
    if (!lines.empty() && !TrimProfileBlanks(lines.back().text).empty())
      lines.push_back(ParseProfileLine(""));
    lines.push_back(ParseProfileLine("[" + section + "]"));
    lines.push_back(ParseProfileLine(key + "=" + value));
    return true;
  }
  const std::size_t end = ProfileSectionEnd(lines, start);
  std::size_t insertAt = start + 1;
  for (std::size_t i = start + 1; i < end; ++i) {
    if (lines[i].kind != ProfileLine::kKey) continue;
    if (EqualsNoCasePl(lines[i].name, key)) {
      if (lines[i].value == TrimProfileBlanks(value)) return false;
      lines[i] = ParseProfileLine(lines[i].name + "=" + value);
      return true;
    }
    insertAt = i + 1;
  }
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt),
               ParseProfileLine(key + "=" + value));
  return true;
}

bool DeleteProfileKey(ProfileLines& lines, const std::string& section, const std::string& key) {
  const std::size_t start = FindProfileSection(lines, section);
  if (start == kNoLine) return false;
  const auto first = lines.begin() + static_cast<std::ptrdiff_t>(start + 1);
  const auto last = lines.begin() + static_cast<std::ptrdiff_t>(ProfileSectionEnd(lines, start));
  const auto kept =
      std::remove_if(first, last, [&](const ProfileLine& line) { return IsProfileKey(line, key); });
  if (kept == last) return false;
  lines.erase(kept, last);
  return true;
}

// Every section of the name goes, so that no later copy comes to light.
bool DeleteProfileSection(ProfileLines& lines, const std::string& section) {
  bool changed = false;
  for (std::size_t start; (start = FindProfileSection(lines, section)) != kNoLine;) {
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(start),
                lines.begin() + static_cast<std::ptrdiff_t>(ProfileSectionEnd(lines, start)));
    changed = true;
  }
  return changed;
}

UnreadProfileValueHandler& UnreadValueHandler() {
  static UnreadProfileValueHandler handler;
  return handler;
}

}  // namespace

std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view def, const std::string& file,
                                    std::size_t maxChars) {
  const ProfileLines lines = LoadProfile(file);
  const ProfileLine* line =
      FindProfileKey(lines, TrimProfileBlanks(section), TrimProfileBlanks(key));
  if (line && line->value && line->undecodable) {
    if (const UnreadProfileValueHandler& tell = UnreadValueHandler())
      tell(file, section, key, *line->value,
           "nie wiadomo, czy to tekst w kodowaniu windows-1250 czy ISO-8859-2");
  } else if (line && line->value) {
    return std::string(Utf8Prefix(UnquoteProfileValue(*line->value), maxChars));
  }
  // Trailing blanks of the default are dropped, as Windows does.
  while (!def.empty() && IsProfileBlank(def.back())) def.remove_suffix(1);
  return std::string(Utf8Prefix(def, maxChars));
}

UnreadProfileValueHandler SetUnreadProfileValueHandler(UnreadProfileValueHandler handler) {
  return std::exchange(UnreadValueHandler(), std::move(handler));
}

int ProfileStringToInt(std::string_view text, int def, const std::string& file, std::string_view section,
                       std::string_view key) {
  std::int64_t value = 0;
  switch (ReadWholeNumber(text, INT_MIN, INT_MAX, value)) {
    case WholeNumber::kRead:
      return static_cast<int>(value);
    case WholeNumber::kEmpty:
      return def;
    case WholeNumber::kNotNumber:
    case WholeNumber::kOutOfRange:
      break;
  }
  if (const UnreadProfileValueHandler& tell = UnreadValueHandler()) tell(file, section, key, text, {});
  return def;
}

int GetPrivateProfileInt(std::string_view section, std::string_view key, int def,
                         const std::string& file) {
  return ProfileStringToInt(GetPrivateProfileString(section, key, "", file), def, file, section, key);
}

std::vector<std::string> GetPrivateProfileSectionNames(const std::string& file) {
  std::vector<std::string> names;
  for (const ProfileLine& line : LoadProfile(file))
    if (line.kind == ProfileLine::kSection) AddUniqueName(names, line.name);
  return names;
}

std::vector<std::string> GetPrivateProfileKeyNames(std::string_view section,
                                                   const std::string& file) {
  std::vector<std::string> names;
  const ProfileLines lines = LoadProfile(file);
  const std::size_t start = FindProfileSection(lines, TrimProfileBlanks(section));
  if (start == kNoLine) return names;
  const std::size_t end = ProfileSectionEnd(lines, start);
  for (std::size_t i = start + 1; i < end; ++i)
    if (lines[i].kind == ProfileLine::kKey) AddUniqueName(names, lines[i].name);
  return names;
}

bool WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const std::string& file) {
  if (!section) return !key && !value;  // only a cache flush on Windows
  const std::string sectionName(TrimProfileBlanks(ProfileText(section)));
  if (sectionName.find(']') != std::string::npos || HasLineBreak(sectionName)) return false;
  std::string keyName;
  if (key) {
    keyName = std::string(TrimProfileBlanks(ProfileText(key)));
    if (keyName.empty() || keyName.find('=') != std::string::npos || HasLineBreak(keyName) ||
        keyName.front() == '[' || keyName.front() == ';')
      return false;
  }
  std::string text;
  if (value) {
    // A line break would let the value write lines of its own; a read gives
    // back the first line only anyway.
    text = ProfileText(value);
    text.erase(std::min(text.find_first_of("\r\n"), text.size()));
  }
  return UpdateFileLocked(
      file,
      [&](std::string& content) {
        ProfileLines lines = ParseProfile(content);
        bool changed;
        if (!key)
          changed = DeleteProfileSection(lines, sectionName);
        else if (!value)
          changed = DeleteProfileKey(lines, sectionName, keyName);
        else
          changed = SetProfileValue(lines, sectionName, keyName, text);
        if (changed) content = FormatProfile(lines);
        return changed;
      },
      kMaxSettingsFileSize);
}

}  // namespace platform::win
