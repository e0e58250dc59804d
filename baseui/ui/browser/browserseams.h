#pragma once

#include <functional>
#include <optional>
#include <string>

class CBrowser;
class MarkingPalette;
class QWidget;

// The search options of a browser, as the search dialog shows and returns them.
struct BrowserSearch {
  int column = 0;
  std::string text;  // UTF-8; "X" or "" for a check-mark column
  bool matchCase = false;
  bool wholeField = false;
  bool down = true;
  bool fromCurrent = false;
};

// The search dialog ("Szukaj") belongs to the shell, which installs it: it
// shows the browser's columns with the options and returns true on OK with
// the options changed. Without one Find does nothing.
using FindDialogRunner = std::function<bool(CBrowser& browser, BrowserSearch& search)>;
FindDialogRunner SetFindDialogRunner(FindDialogRunner runner);
const FindDialogRunner& GetFindDialogRunner();

// The two dialogs of colour markings: choosing the marking of a row (true
// only when a different one was confirmed, written back into marking) and
// editing the palette's set (true after OK, the palette updated). Installed by
// the UI that provides them; without them both give false.
using MarkingChooser = std::function<bool(MarkingPalette& palette, int& marking)>;
using MarkingSetEditor = std::function<bool(MarkingPalette& palette)>;
MarkingChooser SetMarkingChooser(MarkingChooser chooser);
MarkingSetEditor SetMarkingSetEditor(MarkingSetEditor editor);
bool ChooseMarking(MarkingPalette& palette, int& marking);
bool EditMarkings(MarkingPalette& palette);

// The process-wide switch of colour markings read from palette files (the
// main window's command 42260 turns it off and on). On at start.
void SetColourMarkingsShown(bool shown);
bool AreColourMarkingsShown();

// The save-file dialog of the program: proposes a file name, adds the default
// extension, filters with a designed filter text ("Opis (*.txt)|*.txt||") and
// asks before overwriting. Runs through the program's modal seam; the chosen
// path, or nothing when cancelled.
std::optional<std::string> AskSaveFileName(QWidget* parent, const std::string& proposedName,
                                           const std::string& defaultExtension,
                                           const std::string& filter);
// The open-file dialog of the program: an existing file, starting at the
// current one, filtered as above.
std::optional<std::string> AskOpenFileName(QWidget* parent, const std::string& current,
                                           const std::string& filter);
