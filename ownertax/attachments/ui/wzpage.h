#pragma once

#include <QAbstractTableModel>
#include <array>
#include <string>

#include "baseui/ui/dialogs/basedlg.h"
#include "ownertax/attachments/ui/attachpage.h"

class CDateCombo;
class CNumEdit;
class CNumStatic;
class QLabel;
class QLineEdit;
class QTableView;
class WZ2_Pg;
struct WZ2_Row;

// The invoices of one part of PIT/WZ as its list shows them: name,
// NIP or PESEL, number, date, amount.
class WzRowsModel : public QAbstractTableModel {
 public:
  WzRowsModel(const WZ2_Pg& page, int part, QObject* parent) : QAbstractTableModel(parent), page_(page), part_(part) {}
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& = {}) const override { return 5; }
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  void Reset() {
    beginResetModel();
    endResetModel();
  }

 private:
  const WZ2_Pg& page_;
  int part_;
};

// "Wiersz PIT/WZ" (dialog 582): one invoice of a part, checked on OK.
class WZ2_Dlg : public BaseDlg {
  Q_OBJECT
 public:
  WZ2_Dlg(int part, int taxYear, WZ2_Row& row, QWidget* parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  int part_;
  int taxYear_;
  WZ2_Row& row_;
  QLineEdit *name_ = nullptr, *id_ = nullptr, *number_ = nullptr;
  CDateCombo* date_ = nullptr;
  CNumEdit* amount_ = nullptr;
};

// PIT/WZ from 2021 (dialog 562): the four parts as lists over the model's
// rows (Insert adds, Enter edits, Delete removes, a double click edits or
// adds), each with its sum.
class PITWZPage : public AttachPage {
  Q_OBJECT
 public:
  explicit PITWZPage(WZ2_Pg& model);
  WZ2_Pg& Model() { return model_; }
  QTableView* List(int part) const { return lists_[static_cast<std::size_t>(part)]; }

  void NewRow(int part);
  void EditRow(int part);
  void DeleteRow(int part);

 protected:
  void CreateControls() override;
  void Show() override;
  void SetModelDisplayed(bool on) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Select(int part, int row);

  WZ2_Pg& model_;
  std::array<QTableView*, 4> lists_{};
  std::array<WzRowsModel*, 4> rows_{};
  std::array<CNumStatic*, 4> sums_{};
};
