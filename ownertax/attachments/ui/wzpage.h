#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "baseui/ui/dialogs/basedlg.h"
#include "ownertax/attachments/ui/attachpage.h"

class CDateCombo;
class CNumEdit;
class CNumStatic;
class QLabel;
class QLineEdit;
class QTableView;
class WZ1_Pg;
class WZ2_Pg;

// The fields of a PIT/WZ row as the row dialog edits them (the due and
// settlement dates only in the attachment of 2019 and 2020).
struct WzRowFields {
  std::string name, id, number;
  PackedDate date = 0, due = 0, settled = 0;
  CAmount amount;
};

// What the PIT/WZ page needs of its model, for either attachment: the rows
// of the four parts as the lists show them, the sums, and the row changes.
class WzRows {
 public:
  virtual ~WzRows() = default;
  virtual int TaxYear() const = 0;
  virtual bool Old() const = 0;  // the attachment of 2019 and 2020
  virtual int Count(int part) const = 0;
  virtual WzRowFields Fields(int part, int row) const = 0;
  // A settled row left out of its part's sum (shown grey).
  virtual bool Uncounted(int, int) const { return false; }
  virtual CAmount Sum(int part) const = 0;
  // The row dialog's checks: "" or the message and the control to focus.
  virtual std::string Check(WzRowFields& fields, int part, int& control) const = 0;
  // Adds (index -1) or replaces a row; the index the row then has.
  virtual int Store(int part, int index, const WzRowFields& fields) = 0;
  virtual void Delete(int part, int index) = 0;
  virtual void SetDisplayed(bool on) = 0;
};
std::unique_ptr<WzRows> MakeWzRows(WZ2_Pg& model);
std::unique_ptr<WzRows> MakeWzRows(WZ1_Pg& model);

// The rows of one part as its list shows them.
class WzRowsModel : public QAbstractTableModel {
 public:
  WzRowsModel(const WzRows& rows, int part, QObject* parent) : QAbstractTableModel(parent), rows_(rows), part_(part) {}
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& = {}) const override { return rows_.Old() ? 7 : 5; }
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  void Reset() {
    beginResetModel();
    endResetModel();
  }

 private:
  const WzRows& rows_;
  int part_;
};

// "Wiersz PIT/WZ" (dialog 582, or 581 with the due and settlement dates):
// one invoice of a part, checked on OK.
class WzRowDlg : public BaseDlg {
  Q_OBJECT
 public:
  WzRowDlg(const WzRows& rows, int part, WzRowFields& fields, QWidget* parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  const WzRows& rows_;
  int part_;
  WzRowFields& fields_;
  QLineEdit *name_ = nullptr, *id_ = nullptr, *number_ = nullptr;
  CDateCombo *date_ = nullptr, *due_ = nullptr, *settled_ = nullptr;
  CNumEdit* amount_ = nullptr;
};

// PIT/WZ (dialog 562, of 2019 and 2020 dialog 561): the four parts as lists
// over the model's rows (Insert adds, Enter edits, Delete removes, a double
// click edits or adds), each with its sum.
class PITWZPage : public AttachPage {
  Q_OBJECT
 public:
  explicit PITWZPage(WZ2_Pg& model);
  explicit PITWZPage(WZ1_Pg& model);
  ~PITWZPage() override;
  QTableView* List(int part) const { return lists_[static_cast<std::size_t>(part)]; }

  void NewRow(int part);
  void EditRow(int part);
  void DeleteRow(int part);

 protected:
  void CreateControls() override;
  void Show() override;
  void SetModelDisplayed(bool on) override { rows_->SetDisplayed(on); }
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  PITWZPage(std::unique_ptr<WzRows> rows, unsigned templateId);
  void RunDialog(int part, int index);
  void Select(int part, int row);

  std::unique_ptr<WzRows> rows_;
  std::array<QTableView*, 4> lists_{};
  std::array<WzRowsModel*, 4> models_{};
  std::array<CNumStatic*, 4> sums_{};
};
