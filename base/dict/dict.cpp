#include "base/dict/dict.h"

#include <cerrno>
#include <fstream>
#include <iterator>

#include "base/app/appfiles.h"
#include "base/msgbox/msgbox.h"
#include "platform/win/codepage.h"
#include "platform/win/utf8.h"

namespace {

constexpr std::size_t kMaxLineChars = 1023;

bool IsDictSeparator(char c) { return c == '\t' || c == '\n' || c == '\r'; }

// The first two fields of one line; false when it has fewer.
bool SplitDictLine(std::string_view line, std::string_view& code, std::string_view& text) {
  std::string_view fields[2];
  int found = 0;
  std::size_t at = 0;
  while (found < 2) {
    while (at < line.size() && IsDictSeparator(line[at])) ++at;
    if (at == line.size()) break;
    const std::size_t start = at;
    while (at < line.size() && !IsDictSeparator(line[at])) ++at;
    fields[found++] = line.substr(start, at - start);
  }
  if (found < 2) return false;
  code = fields[0];
  text = fields[1];
  return true;
}

}  // namespace

DictFileResult ReadDictionaryFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {{}, FileError::FromErrno(errno ? errno : ENOENT, path)};
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return {{}, FileError::FromErrno(EIO, path)};
  // Shipped files are Windows-1250; one saved as UTF-8 by an editor reads too.
  const bool utf8 = platform::win::IsValidUtf8(bytes);
  auto toText = [utf8](std::string_view field) {
    return utf8 ? std::string(field)
                : platform::win::ToUtf8(field, platform::win::CodePage::Windows1250);
  };
  DictFileResult result;
  std::size_t at = 0;
  while (at < bytes.size()) {
    // One line, or a piece of 1023 characters of a longer one.
    std::size_t end = at;
    std::size_t chars = 0;
    while (end < bytes.size() && bytes[end] != '\n' && chars < kMaxLineChars) {
      if (utf8)
        platform::win::DecodeUtf8(bytes, end);
      else
        ++end;
      ++chars;
    }
    const std::string_view line(bytes.data() + at, end - at);
    at = end < bytes.size() && bytes[end] == '\n' ? end + 1 : end;
    std::string_view code, text;
    if (SplitDictLine(line, code, text)) result.entries.push_back({toText(code), toText(text)});
  }
  return result;
}

std::string DictionaryPath(std::string_view name) { return MakeProgramFilePath(name, "TSV"); }

bool Dict::Load(std::string_view name) {
  const std::string path = DictionaryPath(name);
  DictFileResult file = ReadDictionaryFile(path);
  if (file.error) {
    MsgBox("Nie można odczytać pliku\n" + path, MB_OK);
    return false;
  }
  for (DictEntry& e : file.entries) entries_.push_back(std::move(e));
  return true;
}

std::string Dict::Lookup(std::string_view code, bool emptyIfMissing) const {
  for (const DictEntry& e : entries_)
    if (e.code == code) return e.text;
  return emptyIfMissing ? std::string() : std::string(code);
}

bool Dict::Contains(std::string_view code) const {
  for (const DictEntry& e : entries_)
    if (e.code == code) return true;
  return false;
}

std::string LookupCodeText(std::string_view name, std::string_view code, bool emptyIfMissing) {
  if (code.empty()) return {};
  const DictFileResult file = ReadDictionaryFile(DictionaryPath(name));
  if (file.error) ShowFileException(*file.error);
  for (const DictEntry& e : file.entries)
    if (e.code == code) return e.text;
  return emptyIfMissing ? std::string() : std::string(code);
}

std::string CutCodeToWidth(std::string_view code, std::size_t width) {
  return std::string(platform::win::Utf8Prefix(code, width));
}
