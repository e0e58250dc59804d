/*
 * Lists the firms or owners an archive holds by reading one table straight from the zip, without
 * unpacking the rest. ReadArchiveObjects turns each line into an object with a key of digits and a
 * name in UTF-8, and sorts the list with ArchiveObjectBefore. PresetSelection then finds the entry
 * to start on, and LabelRefusal tells from the label alone whether the archive suits the wanted
 * kind.
 */
#include "exchange/kdx/objectlist.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "base/text/ansi.h"
#include "base/text/identifiers.h"
#include "base/text/tabfields.h"
#include "platform/zip/zipreader.h"

namespace kdx {
namespace {

bool SameNameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Owners moved to another table name at version 25: version 24 is looked up as "wsl.tsv", version
// 25 as "wsl25.tsv".
const char* ListTableName(int kind, std::uint16_t version) {
  if (kind == kOneFirm) return "frm.tsv";
  return version >= 25 ? "wsl25.tsv" : "wsl.tsv";
}

// The line is kept in its original bytes beside the converted name, since the import takes the
// object's line as file bytes. An owner's name is two fields joined by a tab, so the sort compares
// the first field before the second.
ArchiveObject ObjectOfLine(std::string_view line, int kind) {
  std::vector<std::string_view> fields;
  SplitTabFields(line, fields, 11);
  ArchiveObject object;
  object.line = std::string(line);
  if (kind == kOneFirm) {
    object.key = DigitsOnly(fields[4]);
    object.name = AnsiToUtf8(fields[3]);
  } else {
    object.key = DigitsOnly(fields[9]);
    object.name = AnsiToUtf8(fields[2]) + '\t' + AnsiToUtf8(fields[3]);
  }
  // Longer digit strings are cut to the key's 14 digits.
  if (object.key.size() > 14) object.key.resize(14);
  return object;
}

}  // namespace

ObjectListStatus ReadArchiveObjects(const std::string& archivePath, int kind, std::uint16_t version,
                                    std::vector<ArchiveObject>& objects, std::uint64_t maxBytes) {
  using platform::zip::ZipStatus;
  // Cleared first and filled only after the whole entry was read, so the list is empty on every
  // failure.
  objects.clear();
  platform::zip::ZipReader reader;
  if (!reader.Open(archivePath)) return ObjectListStatus::Unreadable;
  const char* table = ListTableName(kind, version);
  ZipStatus s = reader.First();
  // Leaving by break keeps s at Ok and the reader on the entry found. Reaching End means the table
  // is missing, and any other status that the archive could not be walked.
  for (; s == ZipStatus::Ok; s = reader.Next())
    if (!reader.Entry().IsFolder() && SameNameIgnoringAsciiCase(reader.Entry().name, table)) break;
  if (s == ZipStatus::End) return ObjectListStatus::Missing;
  if (s != ZipStatus::Ok) return ObjectListStatus::Unreadable;
  platform::zip::ReadLimits limits;
  limits.maxSize = maxBytes;
  if (reader.OpenEntry(limits) != ZipStatus::Ok) return ObjectListStatus::Unreadable;
  std::string bytes;
  char buffer[65535];
  // Declared outside the loop because its last value matters: 0 is the end of the entry, a
  // negative one a failure. After a failure the bytes already read are dropped, so no partial list
  // is offered.
  long n = 0;
  while ((n = reader.Read(buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<std::size_t>(n));
  reader.CloseEntry();
  if (n < 0) return ObjectListStatus::Unreadable;
  std::string_view rest(bytes);
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    // A line feed at the very end adds no empty object: "a\r\nb\n" gives the lines "a" and "b".
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    objects.push_back(ObjectOfLine(line, kind));
  }
  // The sort is stable, so objects with the same key and name keep their order in the archive.
  std::stable_sort(objects.begin(), objects.end(), ArchiveObjectBefore);
  return ObjectListStatus::Ok;
}

// Keys compare as text, not as numbers, so "10" comes before "9". Names compare byte by byte in
// UTF-8, which puts "Ż" after "z", and a name that begins another one comes first. An empty key
// sorts ahead of the others.
bool ArchiveObjectBefore(const ArchiveObject& a, const ArchiveObject& b) {
  if (a.key != b.key) return a.key < b.key;
  const std::size_t shorter = std::min(a.name.size(), b.name.size());
  const int c = shorter ? std::memcmp(a.name.data(), b.name.data(), shorter) : 0;
  if (c != 0) return c < 0;
  return a.name.size() < b.name.size();
}

// Returns -1 only for an empty list. Without a match the first object is chosen, and among objects
// with the same key the first in the list. Keys hold at most 14 digits, so a longer preset matches
// none.
int PresetSelection(const std::vector<ArchiveObject>& objects, const std::string& presetDigits) {
  if (objects.empty()) return -1;
  if (!presetDigits.empty())
    for (std::size_t i = 0; i < objects.size(); ++i)
      if (objects[i].key == presetDigits) return static_cast<int>(i);
  return 0;
}

// A whole database suits either kind. The kind is checked before the version, so an archive that
// fails both gets the message about its kind. An empty text means there is no objection.
std::string LabelRefusal(const TransferLabel& label, int kind) {
  if (label.kind != kWholeDatabase && label.kind != kind)
    return kind == kOneFirm
               ? "Trzeba wskazać plik zawierający bazę danych firmy. Wskazany plik zawiera tylko bazę "
                 "danych właściciela"
               : "Trzeba wskazać plik zawierający bazę danych właściciela. Wskazany plik zawiera tylko "
                 "bazę danych firmy";
  if (label.version > kArchiveVersion)
    return "Do zaimportowania wskazanego pliku potrzebna jest nowsza wersja programu";
  return {};
}

}  // namespace kdx
