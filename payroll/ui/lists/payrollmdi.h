#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "baseui/ui/browser/browser.h"
#include "firms/ui/uikit.h"
#include "payroll/lists/payrolllist.h"
#include "payroll/print/payrollprint.h"
#include "payroll/records/payrollentry.h"
#include "payroll/records/priorsums.h"

// The commands of the payroll list window (menu 912).
namespace paycmd {
inline constexpr unsigned kMenu = 912;
inline constexpr int kNew = 40980;
inline constexpr int kEdit = 40981;
inline constexpr int kDelete = 40982;
inline constexpr int kFind = 40960;
inline constexpr int kFindNext = 40961;
inline constexpr int kClose = 32768;
inline constexpr int kReAdd = 42087;
inline constexpr int kDeleteAll = 42076;
inline constexpr int kCreate = 42077;
inline constexpr int kCopyPrevious = 42078;
inline constexpr int kPayoutReference = 42308;
inline constexpr int kRecalculate = 42309;
inline constexpr int kTransfer = 32836;
inline constexpr int kFilter = 32769;
inline constexpr int kNotes = 42079;
inline constexpr int kPrintTable = 42088;
inline constexpr int kPayslipsMany = 42089;
inline constexpr int kPayslipsOne = 42090;
inline constexpr int kPrintPayouts = 42262;
inline constexpr int kPrintSummary = 42237;
inline constexpr int kPrintRmua = 42239;
inline constexpr int kRule1 = 42084;
inline constexpr int kRule2 = 42085;
inline constexpr int kRule3 = 42086;
}  // namespace paycmd

// What the window knows of its list besides the rows.
struct PayrollWindowArgs {
  std::int32_t firmId = 0;
  std::string shortName, alias;
  int year = 0, month = 0;
  bool benefits = false;
  PackedDate accidentFrom = 0;
  CRatio accidentRate;
};

// The rows of one list month, read whole and shown by surname.
class PayrollBro : public CBrowser {
  Q_OBJECT
 public:
  explicit PayrollBro(std::int32_t firmId, int month);

  // Reads the month's rows again (keeping the position); false after a
  // database failure (shown).
  bool Reload();
  // The rows shown: those that pass the filter.
  const PayrollEntry* Current() const;
  int RowCount() const { return static_cast<int>(shown_.size()); }
  const PayrollFilter& Filter() const { return filter_; }
  void SetFilter(const PayrollFilter& filter);

  bool SaveBookmark() override;
  bool RestoreBookmark() override;
  bool IsPositionValid() override;
  bool GoFirst() override;
  bool GoLast() override;
  bool GoPrev() override;
  bool GoNext() override;
  // Enter and a double click on a row: the window opens it.
  void EditCurrent() override {
    if (onEditCurrent) onEditCurrent();
  }
  std::function<void()> onEditCurrent;

 protected:
  bool OnCreate() override;

 private:
  std::int32_t firmId_;
  int month_;
  void Select();

  std::vector<PayrollEntry> rows_;
  std::vector<std::size_t> shown_;
  PayrollFilter filter_;
  int pos_ = 0;
  int bookmark_ = 0;
};

// "Lista płac za <month>, firma: <firm>": one window per firm and month.
class CPayrollMDI : public ListFrame {
  Q_OBJECT
 public:
  // referenceStored: the payout reference is the month's stored one (else
  // the first command that writes the list stores it).
  CPayrollMDI(const PayrollWindowArgs& args, bool closed, PackedDate payoutDate, int zusMonth,
              int ppkMonth, bool referenceStored, std::unique_ptr<PriorListSums> sums);
  bool Create();

  int GetWindowKind() const override { return kPayroll; }
  std::string GetInstanceKey() const override;
  PayrollBro* Browser() const { return browser_; }
  bool IsClosed() const { return closed_; }

  // A frame of another kind before: the notes button stands in the month box's place.
  void OnMDIActivate(bool active, CChildFrame* other) override;
  void OnCommand(int id) override;
  bool IsCommandEnabled(int id) const override;
  int GetCommandCheck(int id) const override;

  // The long caption and the tab's.
  std::string Caption() const;
  std::string TabCaption() const;

 protected:
  bool HasRows() const override;
  void AddRecord() override;
  void EditRecord() override;
  void DeleteRecord() override;

 private:
  PayrollListSetup Setup() const;
  // Shows a command's end: the rows again, and the closed state when it
  // refused for it.
  void AfterCommand(PayrollListResult result);
  bool ConfirmReplacingRows();
  // The list commands refuse while the filter is on (shown).
  bool RefusedForFilter() const;
  void ToggleFilter();
  void EditNotes();
  bool CurrentHasNotes() const;
  void ChangePayoutReference();
  PayrollPrintSetup PrintSetup() const;
  // The month found closed by a command: the caption, the menus.
  void ShowClosed();

  PayrollWindowArgs args_;
  bool closed_;
  PackedDate payoutDate_;
  int zusMonth_;
  int ppkMonth_;
  bool referenceStored_;
  std::unique_ptr<PriorListSums> sums_;
  // The sums could not be built again after a change of the payout
  // reference: nothing is computed until the window is opened anew.
  bool sumsFailed_ = false;
  // The notes mark of the person last asked about.
  mutable std::int32_t notesOf_ = -1;
  mutable bool notesMark_ = false;
  PayrollBro* browser_;
};

// Command 42075 of the firm list: the list window of the firm and month,
// activated when open. Null when the payout references or the sums of
// earlier lists cannot be read (shown): no window then.
CPayrollMDI* OpenPayrollWindow(const PayrollWindowArgs& args);

void RegisterPayrollMenu();
