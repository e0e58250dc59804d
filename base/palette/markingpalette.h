#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/palette/markingentry.h"

// The default colours of an unmarked row: the window colours in colour scheme
// 0 (given as system), black with RGB(227,227,227) text in schemes 1 and 2.
MarkingColors DefaultMarkingColorsForScheme(int colorScheme, MarkingColors system);

// Where the current default colours come from; the UI installs one that knows
// the colour scheme and the system colours. Without one: white background,
// black text. Returns the previous source.
using MarkingColorsSource = std::function<MarkingColors()>;
MarkingColorsSource SetDefaultMarkingColorsSource(MarkingColorsSource source);
MarkingColors GetDefaultMarkingColors();

// The colour markings of a list, kept in a ".pal" file of the database folder
// (entries back to back, marking 1 first), or built from fixed colour pairs.
// Marking 0 means none; 1 to the count name an entry.
class MarkingPalette {
 public:
  static constexpr int kMaxEditable = 7;

  explicit MarkingPalette(std::string path);
  // One entry per pair, without description, colours set; no file.
  MarkingPalette(const MarkingColors* pairs, int count);

  // Reads the file. Nothing to do without a path; a missing file leaves the
  // palette empty. A damaged file ("Plik oznaczeń barwnych jest uszkodzony") or
  // an unreadable one ("Błąd odczytu pliku oznaczeń barwnych") empties the
  // palette, is shown, and gives false.
  bool Load();

  // The colours of a marking, the default colours for 0, a number beyond the
  // count, or an entry without colours.
  MarkingColors GetColors(int marking) const;

  int GetCount() const { return static_cast<int>(entries_.size()); }
  const std::vector<MarkingEntry>& GetEntries() const { return entries_; }
  const std::string& GetPath() const { return path_; }

  // Whether the editor may run: a file palette of at most seven entries. With
  // eight or more the user is told a newer program is needed.
  bool CanEdit() const;
  // Takes the entries the editor wrote to the file.
  void SetEntries(std::vector<MarkingEntry> entries) { entries_ = std::move(entries); }

 private:
  std::string path_;
  std::vector<MarkingEntry> entries_;
};

// The editor's OK rule over its rows: count becomes the number of the last row
// with a description or colours (0 when none); the result is the index of the
// first row before it that has neither (to be refused with "Pozycja nie może
// być pusta"), or -1 when the rows are fine.
int CheckPaletteRows(const std::vector<MarkingEntry>& rows, int& count);

// Writes the file anew with the first count entries; false when it cannot.
bool WritePaletteFile(const std::string& path, const std::vector<MarkingEntry>& entries, int count);
