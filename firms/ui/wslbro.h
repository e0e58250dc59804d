#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "baseui/ui/browser/browser.h"
#include "firms/ui/uikit.h"

class OwnerRecord;

// One owner as the owners list shows him.
struct OwnerRow {
  std::int32_t id = 0;
  std::string nip;
  std::string surname;
  std::string firstName;
  std::string code;
  std::string phone;
  std::uint8_t marking = 0;

  // Fills the row from the owner of the ID; false when he does not exist.
  bool Load(std::int32_t ownerId);
};

// The owners list: the user's set of owners (the file pset), edited by
// cutting, pasting, picking and sorting and saved on request, or every owner
// when the user has no set.
class CWslBro : public CBrowser {
  Q_OBJECT
 public:
  CWslBro();

  // Reads the set (false after an error that is shown): a missing set shows
  // every owner.
  bool LoadSet();
  // Every owner, by surname; reset marks the set changed.
  void LoadAllOwners(bool reset);
  bool SaveSet();
  // 1 surname and first name, 2 NIP.
  void SortBy(int kind);
  void CutRow();
  bool CanPaste() const;
  void PasteRow();
  // Adds the owner (or moves to him when listed).
  void AddOwner(std::int32_t ownerId);
  void InsertRow(const OwnerRow& row, int index);
  void RemoveCurrentRow();
  void ClearAllMarkings();
  // Reloads the row of the owner (after his data changed); false when gone.
  bool ReloadRow(std::int32_t ownerId);
  // Moves to the owner's row.
  bool SelectOwner(std::int32_t ownerId);

  const std::vector<OwnerRow>& Rows() const { return rows_; }
  const OwnerRow* Current() const;
  int CurrentIndex() const { return current_; }
  bool IsSetChanged() const { return setChanged_; }
  void SetSetChanged(bool changed) { setChanged_ = changed; }
  // Called when the rows change.
  std::function<void()> onEdit;

  // The browser's operations over the rows.
  bool SaveBookmark() override;
  bool RestoreBookmark() override;
  bool IsPositionValid() override;
  bool GoFirst() override;
  bool GoLast() override;
  bool GoPrev() override;
  bool GoNext() override;
  void EditCurrent() override;
  unsigned char GetRowMarking() override;
  bool SetRowMarking(unsigned char marking) override;

 protected:
  bool OnCreate() override;

 private:
  void Show();

  std::vector<OwnerRow> rows_;
  int current_ = 0;
  int bookmark_ = 0;
  bool setChanged_ = false;
};

// What the owners window hands to the commands that other subsystems carry
// out for the selected owner.
struct OwnerCommandArgs {
  QWidget* parent = nullptr;
  std::int32_t ownerId = 0;
  int year = 0;
  int month = 0;
  // The month is the one to use (a window opened again at the start), not
  // one to ask about.
  bool monthGiven = false;
  std::string surname;
  std::string firstName;
  std::string code;
  std::string nip;
  std::string zusShortName;
};
// A command's handler; the answer is the owner ID it leaves (an import's new
// owner), or 0.
using OwnerCommandHandler = std::function<std::int32_t(const OwnerCommandArgs& args)>;
// Registers the handler of an owners-window command: 42014, 42016, 42017,
// 42018, 42236, 42251, 42252 (ZUS), 32816, 32817 (vehicles), 34011, 34012,
// 34013 (the owner's database), 41984 (the owner's declaration register),
// 42184 (the owner's income tax). An unregistered command shows disabled.
void SetOwnerCommandHandler(int command, OwnerCommandHandler handler);
// The owners window's command windows by their tab-layout names, opened
// again at the start (the firms' install calls it): "Właściciel:<command>:
// <owner>:<year>:<month>". A command that asks its own month names its
// window so itself.
void RegisterOwnerCommandWindows();
QString OwnerCommandWindowName(int command, std::int32_t ownerId, int year, int month);
bool HasOwnerCommandHandler(int command);

// The owners window (single instance, document "Wsl"): the owners list with
// menu 132, the owner sheet and the owner commands with their rights.
class CWslBroMDI : public ListFrame {
  Q_OBJECT
 public:
  CWslBroMDI();
  bool Create();

  int GetWindowKind() const override { return kOwners; }
  std::string GetInstanceKey() const override { return "Wsl"; }
  void OnCommand(int id) override;
  bool IsCommandEnabled(int id) const override;
  CWslBro* Browser() const { return browser_; }

  // The set check of the closing: asks "Zestaw właścicieli został zmieniony.
  // Czy go zapisać?" while the set is changed and saves it on Yes.
  void AskSaveSet();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool HasRows() const override;
  void AddRecord() override;
  void EditRecord() override;
  void DeleteRecord() override;

 private:
  void PickOwner();
  void RunOwnerCommand(int id);
  void AfterAddOrDelete();

  CWslBro* browser_;
};

// Opens the owners window or activates the open one (null when it cannot be
// made).
CWslBroMDI* OpenOwnersWindow();

// The menu resource of the owners window.
inline constexpr unsigned kOwnersMenu = 132;
