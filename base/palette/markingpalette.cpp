#include "base/palette/markingpalette.h"

#include <cerrno>
#include <fstream>
#include <utility>

#include "base/msgbox/msgbox.h"
#include "platform/win/fileupdate.h"

namespace {

MarkingColorsSource& ColorsSource() {
  static MarkingColorsSource source;
  return source;
}

}  // namespace

MarkingColors DefaultMarkingColorsForScheme(int colorScheme, MarkingColors system) {
  if (colorScheme == 1 || colorScheme == 2) return {RGB(0, 0, 0), RGB(227, 227, 227)};
  return system;
}

MarkingColorsSource SetDefaultMarkingColorsSource(MarkingColorsSource source) {
  return std::exchange(ColorsSource(), std::move(source));
}

MarkingColors GetDefaultMarkingColors() {
  if (ColorsSource()) return ColorsSource()();
  return {RGB(255, 255, 255), RGB(0, 0, 0)};
}

MarkingPalette::MarkingPalette(std::string path) : path_(std::move(path)) {}

MarkingPalette::MarkingPalette(const MarkingColors* pairs, int count) {
  for (int i = 0; i < count; ++i) {
    MarkingEntry e;
    e.SetColors(pairs[i].background, pairs[i].text);
    entries_.push_back(std::move(e));
  }
}

bool MarkingPalette::Load() {
  if (path_.empty()) return true;
  entries_.clear();
  std::ifstream in(path_, std::ios::binary);
  if (!in) {
    if (errno == ENOENT) return true;
    MsgBox("Błąd odczytu pliku oznaczeń barwnych", MB_OK);
    return false;
  }
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) {
    MsgBox("Błąd odczytu pliku oznaczeń barwnych", MB_OK);
    return false;
  }
  if (bytes.size() % MarkingEntry::kRecordSize != 0) {
    MsgBox("Plik oznaczeń barwnych jest uszkodzony", MB_OK);
    return false;
  }
  for (std::size_t at = 0; at < bytes.size(); at += MarkingEntry::kRecordSize)
    entries_.push_back(
        MarkingEntry::FromRecord(reinterpret_cast<const unsigned char*>(bytes.data() + at)));
  return true;
}

MarkingColors MarkingPalette::GetColors(int marking) const {
  if (marking < 1 || marking > GetCount()) return GetDefaultMarkingColors();
  return entries_[static_cast<std::size_t>(marking - 1)].GetColors();
}

bool MarkingPalette::CanEdit() const {
  if (path_.empty()) return false;
  if (GetCount() > kMaxEditable) {
    MsgBox("Do edycji oznaczeń barwnych potrzebna jest nowsza wersja programu", MB_OK);
    return false;
  }
  return true;
}

int CheckPaletteRows(const std::vector<MarkingEntry>& rows, int& count) {
  auto used = [](const MarkingEntry& e) { return e.hasColors || !e.description.empty(); };
  count = 0;
  for (int i = 0; i < static_cast<int>(rows.size()); ++i)
    if (used(rows[static_cast<std::size_t>(i)])) count = i + 1;
  for (int i = 0; i < count; ++i)
    if (!used(rows[static_cast<std::size_t>(i)])) return i;
  return -1;
}

bool WritePaletteFile(const std::string& path, const std::vector<MarkingEntry>& entries,
                      int count) {
  std::string bytes;
  for (int i = 0; i < count && i < static_cast<int>(entries.size()); ++i) {
    const MarkingEntry::Record r = entries[static_cast<std::size_t>(i)].ToRecord();
    bytes.append(reinterpret_cast<const char*>(r.data()), r.size());
  }
  return platform::win::UpdateFileLocked(path, [&](std::string& content) {
    content = bytes;
    return true;
  });
}
