#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "firms/firmrow.h"

class FirmRecord;

// The private clipboard of the firm list: it carries one firm as its ID (with
// the database it comes from), never the row's memory. The window installs
// the desktop's clipboard under an own type; tests use a plain one.
class FirmClipboard {
 public:
  virtual ~FirmClipboard() = default;
  // Puts the text on the clipboard in place of what it held; false when the
  // clipboard is not available.
  virtual bool Put(const std::string& text) = 0;
  // Takes the text of the own type and empties the clipboard; nothing when
  // it holds none.
  virtual std::optional<std::string> Take() = 0;
  // Whether the clipboard holds content of the own type.
  virtual bool Holds() const = 0;
};

// The clipboard text of a firm: the database's identity and the firm ID.
std::string FormatFirmClipboardText(std::int32_t firmId);
// The firm ID of such a text when it comes from this database; 0 for a text
// of another database or of another form.
std::int32_t ParseFirmClipboardText(const std::string& text);

// The rows of a firm list: in set mode the user's own ordered selection of
// firms, kept in the file BSET of the user's folder; otherwise (the firm
// chooser) every firm of the database folder. Rows are whole FirmRow copies.
class FirmSet {
 public:
  enum SortKind { kByName = 1, kByNip = 2, kByAlias = 3 };

  explicit FirmSet(bool setMode) : setMode_(setMode) {}

  // Fills the list as the window is created: in set mode the firms BSET
  // names, in its order (IDs of 0 and of firms that do not exist left out,
  // trailing bytes short of an ID ignored), or every firm when the file does
  // not exist; otherwise every firm. False after a shown file or database
  // error: the window is not to be made.
  bool Load();

  // Every firm that has both a folder under BUSINESS (a name of at most eight
  // digits) and a row of Firma, sorted by short name. With reset the list is
  // replaced, the current row is the first, the clipboard's firm is dropped
  // and the set counts as changed. False after a shown database error (the
  // rows read so far stay).
  bool LoadAllFirms(bool reset, FirmClipboard* clipboard = nullptr);

  // Writes the IDs of the rows in list order to BSET (a new file renamed
  // over the old, so a failure keeps the old set); the set is then
  // unchanged. A failure is shown and the set stays changed.
  bool SaveFirmSet();
  // The BSET of the current user.
  static std::string SetFilePath();

  void InsertRow(int index, FirmRow row);
  void RemoveRow(int index);
  void ClearRows();

  // Sorts by short name or alias (Polish order without case) or by NIP
  // (byte by byte); the current firm stays current; the set counts as
  // changed. Nothing for an empty list.
  void SortBy(int kind);

  // Puts the current firm on the clipboard (when it is available) and
  // removes its row; the set counts as changed.
  void CutRow(FirmClipboard& clipboard);
  // Takes the clipboard's firm (emptying the clipboard) and inserts its row,
  // read anew, before the current row; true when a row came. A text of
  // another database or form, or a firm that no longer exists, pastes
  // nothing.
  bool PasteRow(FirmClipboard& clipboard);
  // The chooser's firm: a listed firm becomes current; another is appended,
  // becomes current and the set counts as changed.
  void AddChosenFirm(const FirmRow& row);
  // Clears the marking of every row whose firm the user may edit (right 2,
  // 1 while logins are in force, asked without a message) and whose file
  // takes it.
  void ClearAllMarkings();
  // The NIP of the first row of the firm; false when none is listed.
  bool SetNipOfFirm(std::int32_t firmId, const std::string& nip);
  // The firm record of the current row; false without rows or when it does
  // not load.
  bool LoadCurrentFirmRecord(FirmRecord& record) const;
  // After a firm was added or deleted: the set file follows at once in set
  // mode while the set has no unsaved changes.
  void SaveIfUnchanged();

  // The notes flag of the current firm (its folder's notes file not empty).
  void UpdateNotesFlag();
  bool HasNotes() const { return notes_; }
  void SetNotes(bool notes) { notes_ = notes; }

  // Rows and position.
  int Count() const { return static_cast<int>(rows_.size()); }
  bool Empty() const { return rows_.empty(); }
  int Current() const { return current_; }
  void SetCurrent(int index) { current_ = index; }
  FirmRow* CurrentRow();
  const FirmRow* CurrentRow() const;
  FirmRow& Row(int index) { return rows_.at(static_cast<std::size_t>(index)); }
  const FirmRow& Row(int index) const { return rows_.at(static_cast<std::size_t>(index)); }
  int FindFirm(std::int32_t firmId) const;

  // The list-window navigation over the rows.
  bool SaveBookmark() {
    bookmark_ = current_;
    return true;
  }
  bool RestoreBookmark() {
    current_ = bookmark_;
    return true;
  }
  bool IsPositionValid();
  bool MoveFirst();
  bool MoveLast();
  bool MovePrevious();
  bool MoveNext();

  bool IsSetMode() const { return setMode_; }
  bool IsSetChanged() const { return setChanged_; }
  void SetChanged(bool changed) { setChanged_ = changed; }

 private:
  bool setMode_;
  std::vector<FirmRow> rows_;
  int current_ = 0;
  int bookmark_ = 0;
  bool setChanged_ = false;
  bool notes_ = false;
};
