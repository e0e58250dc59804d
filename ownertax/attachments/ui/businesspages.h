#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <array>
#include <functional>

#include "ownertax/attachments/ui/attachpage.h"

class CheckBox;
class CNumEdit;
class CNumStatic;
class PITB17Pg;
class PITBPg;
class QPlainTextEdit;
class QTableView;

// The rows of a page's list as a list view shows them: the model's count and
// each cell's text read from the page's own rows (they never move here).
class PageRowsModel : public QAbstractTableModel {
 public:
  using Count = std::function<int()>;
  using Cell = std::function<QString(int row, int column)>;
  PageRowsModel(QStringList heads, Count count, Cell cell, QObject* parent)
      : QAbstractTableModel(parent), heads_(std::move(heads)), count_(std::move(count)), cell_(std::move(cell)) {}
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : count_(); }
  int columnCount(const QModelIndex& = {}) const override { return static_cast<int>(heads_.size()); }
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  void Reset() {
    beginResetModel();
    endResetModel();
  }

 private:
  QStringList heads_;
  Count count_;
  Cell cell_;
};

// PIT/B of editions 17 to 21 (dialogs 821 to 823): the own activity, the
// partnerships with the selected one's amounts, the sums, the IP-box income
// typed in, the suspension amounts, the contributions and the information.
class PITB17Page : public AttachPage {
  Q_OBJECT
 public:
  explicit PITB17Page(PITB17Pg& model);
  ~PITB17Page() override;
  PITB17Pg& Model() { return model_; }
  QTableView* List() const { return list_; }

 protected:
  void CreateControls() override;
  bool DoDataExchange(bool save) override;
  void Show() override;
  void SetModelDisplayed(bool on) override;

 private:
  PITB17Pg& model_;
  QTableView* list_ = nullptr;
  PageRowsModel* rows_ = nullptr;
  std::array<CNumStatic*, 4> own_{}, partnership_{}, taxpayer_{};
  std::array<CNumStatic*, 11> sums_{};  // 6786 to 6789, 6791 to 6797
  CNumEdit* ipBox_ = nullptr;
  CNumEdit *suspensionRevenue_ = nullptr, *suspensionCosts_ = nullptr, *contributions_ = nullptr;
  QPlainTextEdit* info_ = nullptr;
};

// PIT/B of editions 12 to 16 (dialogs 819 and 820): the activities and the
// partnerships with the selected rows' amounts, and from edition 15 the
// statements on the tax documentation.
class PITBPage : public AttachPage {
  Q_OBJECT
 public:
  explicit PITBPage(PITBPg& model);
  ~PITBPage() override;
  PITBPg& Model() { return model_; }

 protected:
  void CreateControls() override;
  bool DoDataExchange(bool save) override;
  void Show() override;
  void SetModelDisplayed(bool on) override;

 private:
  PITBPg& model_;
  QTableView *activities_ = nullptr, *partnerships_ = nullptr;
  std::array<CNumStatic*, 3> activity_{}, partnership_{}, taxpayer_{};
  QLabel* share_ = nullptr;
  std::array<CheckBox*, 3> statements_{};
};
