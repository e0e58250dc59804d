#pragma once

#include <cstdint>
#include <string>

#include "firms/firmrow.h"

class FirmClipboard;
class FirmRecord;
class FirmSet;

// What a firm list command may ask of the window it runs in: the user's
// choices, the keyboard, the display and the other windows. The firm list
// window implements it; tests answer it.
class FirmListHost {
 public:
  virtual ~FirmListHost() = default;

  // The month a command works on, starting from the working month (with
  // quarter, a quarter's last month); false when the user cancels.
  virtual bool AskMonth(int& year, int& month, bool quarter) = 0;
  // A month range of the working year; false when the user cancels.
  virtual bool AskMonthRange(int& first, int& last) = 0;
  // The firm chooser ("Wybierz firmę"); false when cancelled.
  virtual bool ChooseFirm(FirmRow& out) = 0;
  // Activates the open window whose instance key is key; false when none.
  virtual bool ActivateWindow(const std::string& key) = 0;
  // Whether Ctrl is held down at this moment.
  virtual bool IsCtrlHeld() = 0;
  // Redraws the list after its rows changed.
  virtual void Refresh() = 0;
  // Tells every open list window that a firm's data changed (1322) or that
  // its VAT registers were renumbered (1328).
  virtual void BroadcastFirmChanged(std::int32_t firmId, const FirmRecord& record) = 0;
  virtual void BroadcastRegistersRenumbered(std::int32_t firmId) = 0;
  // The browser's own work: find, find next, the marking dialogs.
  virtual void Find() = 0;
  virtual void FindNext() = 0;
  virtual void ChooseRowMarking() = 0;
  virtual void EditMarkingSet() = 0;
  // Closes the window (its close asks about the set first).
  virtual void CloseWindow() = 0;
  virtual FirmClipboard& Clipboard() = 0;
};

// What the enabling rules read.
struct FirmListState {
  const FirmRow* current = nullptr;  // null: the list is empty
  int workYear = 0;
  bool notes = false;
  bool clipboardHoldsFirm = false;
};

// The enabling rules of the command table.
enum class FirmRule {
  kAlways,
  kRows,
  kRowsBook,
  kRowsLumpSum,
  kRowsVat,
  kRowsBook2020,
  kNotes,
  kClipboard,
  kNotHere,  // the main window's command (42324)
};

// The right a command needs: an option of class 2 for the current firm, the
// administrator, or nothing.
inline constexpr int kRightNone = 0;
inline constexpr int kRightAdministrator = -1;

// One command of the firm list, as data: the enabling rule and the right;
// how it is carried out is the dispatcher's.
struct FirmCommandDef {
  int id;
  FirmRule rule;
  int right;
};

// The command table (every command of menu 123, the toolbar-only 32860 and
// the menu-less 40983); null for an id that is not the firm list's.
const FirmCommandDef* FindFirmCommand(int id);

// Whether the command is enabled: its rule holds and, for a command carried
// out by another subsystem, that subsystem registered its operation.
bool IsFirmCommandEnabled(int id, const FirmListState& state);
// Whether the menu shows the command checked (the notes of the current firm).
bool IsFirmCommandChecked(int id, const FirmListState& state);

// The one way every command of the firm list is carried out, however it
// came (menu, toolbar, row menu, Enter, keys): its rule is tested, the right
// of the current user or administrator status is checked while logins are in
// force (a refusal is told and nothing else happens), then the command runs
// for the current row.
void RunFirmCommand(int id, FirmSet& set, FirmListHost& host);
// What RunFirmCommand checks before it carries the command out (the rule,
// the row, the VAT-payer question, the right), without running it.
bool FirmCommandMayRun(int id, FirmSet& set, bool clipboardHoldsFirm);
// The same for the firm of the id among all firms (false for a firm gone)
// with nobody at the list (a window of the tab layout opened at the start):
// also the modules must offer the command. The firm list installs it as
// MayRunFirmCommand.
bool MayRunFirmCommandFor(int id, std::int32_t firmId);

// Enter on a row: the documents of the firm when the book-keeping module is
// on, else the firm sheet.
int FirmEnterCommand();
