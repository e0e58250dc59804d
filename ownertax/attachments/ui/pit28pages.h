#pragma once

#include <QAbstractTableModel>
#include <array>

#include "ownertax/attachments/pit28a.h"
#include "ownertax/attachments/pit28b.h"
#include "ownertax/attachments/ui/attachpage.h"

class CNumStatic;
class QLabel;
class QPlainTextEdit;
class QTableView;

// PIT-28/A (dialog 793, or 798 with the rental box at 12.5 %): the kind and
// place of the activity typed in, the return's revenue by rate shown.
class PIT28APage : public AttachPage {
  Q_OBJECT
 public:
  explicit PIT28APage(PIT28APg& model);
  PIT28APg& Model() { return model_; }
  // The rental amounts shown again after the return changed them.
  void RefreshRental() { Refresh(); }

 protected:
  void CreateControls() override;
  bool DoDataExchange(bool save) override;
  void Show() override;
  void SetModelDisplayed(bool on) override { model_.SetDisplayed(on); }

 private:
  PIT28APg& model_;
  QPlainTextEdit* kind_ = nullptr;
  QPlainTextEdit* place_ = nullptr;
  std::array<CNumStatic*, 8> boxes_{};
};

// The partnerships of PIT-28/B as the list 6693 shows them: NIP and full name.
class PartnershipListModel : public QAbstractTableModel {
 public:
  explicit PartnershipListModel(const PIT28BPg& page, QObject* parent = nullptr)
      : QAbstractTableModel(parent), page_(page) {}
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& = {}) const override { return 2; }
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  void Reset() {
    beginResetModel();
    endResetModel();
  }

 private:
  const PIT28BPg& page_;
};

// PIT-28/B (dialog 794, 795 or 799): the partnerships, the selected one's
// revenue and the taxpayer's part by the variant's rate columns, the totals
// (from variant 19) and the suspension periods (from variant 16).
class PIT28BPage : public AttachPage {
  Q_OBJECT
 public:
  explicit PIT28BPage(PIT28BPg& model);
  PIT28BPg& Model() { return model_; }
  QTableView* List() const { return list_; }
  // After the return recomputed the taxpayer's parts.
  void RefreshSelectedRow() { Refresh(); }
  // After the return rebuilt the rows.
  void ReloadRows();

 protected:
  void CreateControls() override;
  bool DoDataExchange(bool save) override;
  void Show() override;
  void SetModelDisplayed(bool on) override { model_.SetDisplayed(on); }

 private:
  // The box offset (1..9) of a rate column in the variant.
  int BoxOffset(int column) const;

  PIT28BPg& model_;
  QTableView* list_ = nullptr;
  PartnershipListModel* rows_ = nullptr;
  QLabel* share_ = nullptr;
  std::array<CNumStatic*, 10> partnership_{}, taxpayer_{};
  std::array<CNumStatic*, 9> totals_{};
  QPlainTextEdit* suspension_ = nullptr;
};
