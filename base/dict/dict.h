#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/files/fileerror.h"

// Code dictionaries: short official or internal code lists shipped beside the
// program, one file "<name>.TSV" per list. Windows-1250 text, read line by
// line (a line of more than 1023 characters is read as several); each line is
// split at TAB and line ends, runs of separators counting as one: the first
// field is the code, the second its text, further fields are ignored. A line
// without a second field is no entry. Entries keep file order; when a code
// occurs twice the first wins.

struct DictEntry {
  std::string code;
  std::string text;
};

// Every entry of a dictionary file (any path), or the failure to read it.
struct DictFileResult {
  std::vector<DictEntry> entries;
  std::optional<FileError> error;
};
DictFileResult ReadDictionaryFile(const std::string& path);

// The path of a dictionary beside the program.
std::string DictionaryPath(std::string_view name);

// A dictionary in memory.
class Dict {
 public:
  // Appends the entries of the named dictionary; on a read failure tells the
  // user "Nie można odczytać pliku\n<path>" and returns false.
  bool Load(std::string_view name);

  // The text of the first entry of that code; when none, the empty text with
  // emptyIfMissing, else the code itself.
  std::string Lookup(std::string_view code, bool emptyIfMissing) const;

  bool Contains(std::string_view code) const;
  const std::vector<DictEntry>& Entries() const { return entries_; }

 private:
  std::vector<DictEntry> entries_;
};

// The same answer as Dict::Lookup read straight from the file (anew on every
// call): the empty text at once for an empty code; a read failure is shown as
// a file problem and answered as a missing code.
std::string LookupCodeText(std::string_view name, std::string_view code, bool emptyIfMissing);

// The code as the choosers show and return it: cut to width characters.
std::string CutCodeToWidth(std::string_view code, std::size_t width);
