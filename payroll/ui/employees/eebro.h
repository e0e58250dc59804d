#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

#include "baseui/ui/browser/browser.h"
#include "baseui/ui/dialogs/base0dlg.h"
#include "baseui/ui/dialogs/basedlg.h"
#include "database/pool/dbpool.h"
#include "payroll/employees/eerows.h"

class CheckBox;
class PushBtn;
class QLineEdit;
class QRadioButton;

// The employees of one firm as a list: the whole table ee read into memory at
// creation and sorted, filtered by group, with the table kept open (index id)
// to write changes back.
class EeBro : public CBrowser {
  Q_OBJECT
 public:
  EeBro(std::int32_t firmId, std::string firmName, std::string firmAlias);
  ~EeBro() override;

  std::int32_t FirmId() const { return firmId_; }
  const std::string& FirmName() const { return firmName_; }
  const std::string& FirmAlias() const { return firmAlias_; }

  EeRowSet& Rows() { return rows_; }
  const EeRowSet& Rows() const { return rows_; }
  // The row under the cursor (through the filter), null when none is shown.
  const EeListRow* GetCurrentRow() const { return rows_.Current(); }
  bool HasNotes() const { return hasNotes_; }

  // "Pracownicy <firm>" and the tab title, each with the filter's " (...)".
  std::string GetCaption() const;
  std::string GetShortTitle() const;

  // The window's table positioned on the employee's row; false when he is
  // gone ("Nie znaleziono pracownika" told). Database failures pass.
  bool SeekEmployee(std::int32_t id);
  platform::dao::CdbRecordset& Table() { return table_; }
  platform::dao::CdbDatabase& Database() { return *db_.GetDatabase(); }

  // Command 32769: off when on; otherwise the groups asked in FilterDlg.
  void ToggleFilter();
  // The filter on or off: the rows, the captions and business.ini follow.
  void SetFilter(const EeFilter& filter);
  // The list shown again from the current row.
  void Show();

  // Clears the marking of every row shown; stops at a database failure.
  void ClearAllMarkings();

  // Called when the captions change (the filter), and on Enter or a double
  // click.
  std::function<void()> onCaptionChanged;
  std::function<void()> onEditCurrent;

  bool SaveBookmark() override;
  bool RestoreBookmark() override;
  bool IsPositionValid() override;
  bool GoFirst() override;
  bool GoLast() override;
  bool GoPrev() override;
  bool GoNext() override;
  void AfterFill() override;
  void EditCurrent() override;
  unsigned char GetRowMarking() override;
  bool SetRowMarking(unsigned char marking) override;

 protected:
  bool OnCreate() override;

 private:
  void ReadNotesFlag();

  std::int32_t firmId_;
  std::string firmName_;
  std::string firmAlias_;
  DbRef db_;
  platform::dao::CdbRecordset table_;
  EeRowSet rows_;
  int bookmark_ = 0;
  bool hasNotes_ = false;
};

// "Jakie grupy?": all groups but the listed ones, or only them.
class FilterDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 995;
  explicit FilterDlg(QWidget* parent = nullptr);

  bool exclusive = false;
  std::string groups;

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;

 private:
  QRadioButton* allBut_ = nullptr;
  QRadioButton* only_ = nullptr;
  QLineEdit* letters_ = nullptr;
};

// The employee list of a lookup: the person part of the chosen row.
class EeBro4Lkp : public EeBro {
  Q_OBJECT
 public:
  EeBro4Lkp(std::int32_t firmId, std::string firmName) : EeBro(firmId, std::move(firmName), {}) {}
  EeListRow chosen;
};

// "Pracownicy": picks one employee of a firm.
class CEmployeeLookup : public Base0Dlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 918;
  CEmployeeLookup(std::int32_t firmId, const std::string& firmName, QWidget* parent = nullptr);
  ~CEmployeeLookup() override;

  EeBro4Lkp* List() const { return list_; }
  const EeListRow& Chosen() const { return list_->chosen; }
  void OnCommand(int id) override;

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void UpdateButtons();

  EeBro4Lkp* list_;
  QWidget* frame_ = nullptr;
  PushBtn* ok_ = nullptr;
  PushBtn* filter_ = nullptr;
  PushBtn* find_ = nullptr;
  PushBtn* findNext_ = nullptr;
};

// The employee lookup of a firm: true with the chosen person (surname, first
// name, PESEL, ID) after OK.
bool PickEmployee(std::int32_t firmId, const std::string& firmName, EeListRow* chosen,
                  QWidget* parent = nullptr);
