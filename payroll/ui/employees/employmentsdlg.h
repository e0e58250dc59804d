#pragma once

#include <QListWidget>
#include <QStyledItemDelegate>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "baseui/ui/dialogs/basedlg.h"
#include "payroll/records/employment.h"

class CDateCombo;
class CheckBox;
class CNumEdit;
class PushBtn;
class QLabel;
class QLineEdit;

// "Umowa o pracę" (or "Aneks"): one contract or annex. OK runs the designed
// checks; the caller builds the record from the form.
class CEmploymentForm : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 774;
  CEmploymentForm(const EmploymentRec& record, QWidget* parent = nullptr);

  // The start the item must keep: the contract's start for an annex, the
  // contract's own start while it has annexes.
  PackedDate referenceDate = 0;
  bool hasAnnexes = false;
  // For an annex: the term of its contract, shown and not editable.
  PackedDate contractEnd = 0;
  bool contractIndefinite = true;

  // The record as the form leaves it (an annex without end, indefinite).
  EmploymentRec Result() const { return record_; }

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  bool Refuse(QWidget* field, const std::string& message);
  bool Check();

  EmploymentRec record_;
  CDateCombo* from_ = nullptr;
  CDateCombo* thru_ = nullptr;
  CheckBox* indef_ = nullptr;
  CNumEdit* numerator_ = nullptr;
  CNumEdit* denominator_ = nullptr;
  CNumEdit* pay_ = nullptr;
  CNumEdit* bonus_ = nullptr;
  QLineEdit* code_ = nullptr;
  QLineEdit* position_ = nullptr;
  CDateCombo* signed_ = nullptr;
  CheckBox* staz_ = nullptr;
};

// The owner-drawn rows of the employments: six columns whose edges come from
// the dialog's header texts, with separators between them.
class CEmploymentListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit CEmploymentListBox(QWidget* parent = nullptr);

  // The items are the dialog's records, in list order.
  void SetRecords(const std::vector<EmploymentRec>* records) { records_ = records; }
  const EmploymentRec* RecordAt(int row) const;
  // The header texts whose edges are the columns' edges.
  void SetHeaders(const std::array<QWidget*, 6>& headers) { headers_ = headers; }
  // The columns' left and right edges in the viewport's coordinates, as the
  // headers stand now.
  std::array<std::pair<int, int>, 6> Columns() const;
  // The text of a cell as drawn.
  QString CellText(int row, int column) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  friend class EmploymentRowDelegate;
  const std::vector<EmploymentRec>* records_ = nullptr;
  std::array<QWidget*, 6> headers_{};
};

// "Umowy o pracę": one employee's contracts and annexes, kept in memory and
// written in one transaction on OK.
class CEmploymentsDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 775;
  enum Command { kNew = 2761, kAnnex = 2762, kEdit = 2763, kDelete = 2764, kRtf = 2772 };

  CEmploymentsDlg(std::int32_t firmId, std::int32_t employeeId, const std::string& firstName,
                  const std::string& surname, QWidget* parent = nullptr);

  const std::vector<EmploymentRec>& Items() const { return items_; }
  CEmploymentListBox* List() const { return list_; }
  bool IsModified() const { return modified_; }
  void OnCommand(int id) override;

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void Refresh(int select);
  int Insert(const EmploymentRec& record);
  void UpdateButtons();
  void OnNewOrAnnex(bool annex);
  void OnEdit();
  void OnDelete();
  // Saves the list; a contract whose start month has no insurance title code
  // is offered the employee's code, saved with the list. False keeps the
  // dialog open (told, or Cancel).
  bool SaveWithTitle();
  // The contract of an annex: the nearest contract above it, or -1.
  int ContractOf(int row) const;

  std::int32_t firmId_;
  std::int32_t employeeId_;
  std::string firstName_;
  std::string surname_;
  std::vector<EmploymentRec> items_;
  bool modified_ = false;
  CEmploymentListBox* list_ = nullptr;
  PushBtn* annex_ = nullptr;
  PushBtn* edit_ = nullptr;
  PushBtn* delete_ = nullptr;
  PushBtn* rtf_ = nullptr;
};

// Command 42045 of the employee window.
void ShowEmployments(std::int32_t firmId, std::int32_t employeeId, const std::string& firstName,
                     const std::string& surname);
