#pragma once

#include <array>
#include <cstdint>

#include "baseui/ui/dialogs/basedlg.h"
#include "fixedassets/vehicles/settlement.h"

class CGraph;
class CNumEdit;
class CheckBox;
class QLabel;
class QListWidget;
class QPushButton;

// "Wybierz rozliczenie" (276): the vehicle to settle, or a stored
// settlement to delete ("&Kasuj").
class CListPojRDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 276;
  CListPojRDlg(CRozlPoj& settlement, platform::dao::CdbRecordset& table, QWidget* parent = nullptr);
  QListWidget* List() const { return list_; }
  QPushButton* DeleteButton() const { return delete_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void Selected();
  void Delete();

  CRozlPoj& s_;
  platform::dao::CdbRecordset& table_;
  QListWidget* list_;
  QPushButton* delete_;
};

// "Rozliczenie pojazdu" (278): twelve months by nine columns.
class CRozlPojDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 278;
  static constexpr int kUpdateCurrent = 1114, kUpdateAll = 1111, kBook = 41000, kPresent = 1113;
  CRozlPojDlg(CRozlPoj& settlement, platform::dao::CdbRecordset& table,
              platform::dao::CdbDatabase& main, QWidget* parent = nullptr);

  void OnCommand(int id) override;
  const SettlementSheet& Sheet() const { return sheet_; }
  QPushButton* Button(int id) const;
  // Column (1, 3, 4, 5 or 8) of month r (0..11).
  CNumEdit* Edit(int column, int r) const;
  QLabel* Static(int column, int r) const;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void Show(int column, int r);
  void ShowAll();
  void Typed(int column, int r);
  void Recompute(int column, int from);
  void MarkDifferences();
  bool Differs(int column, int r) const;
  void UpdateCurrent();
  void UpdateAll();
  void CopyToSettlement();
  void Book();

  CRozlPoj& s_;
  platform::dao::CdbRecordset& table_;
  platform::dao::CdbDatabase& main_;
  SettlementSheet sheet_;
  std::array<CNumEdit*, 12> c1_{}, c3_{}, c4_{}, c5_{}, c8_{};
  std::array<QLabel*, 12> c2_{}, c6_{}, c7_{}, c9_{};
  QPushButton* current_;
  QPushButton* all_;
  QPushButton* book_;
  QPushButton* present_;
  int focusColumn_ = 0, focusRow_ = -1;
  bool filling_ = false;
};

// "Statystyka rozliczenia pojazdu" (121): the monthly amounts as bars.
class CRPojGraphDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 121;
  explicit CRPojGraphDlg(const CRozlPoj& settlement, QWidget* parent = nullptr);
  CGraph* Graph() const { return graph_; }
  CheckBox* Box(int i) const { return boxes_[static_cast<std::size_t>(i)]; }

 protected:
  bool OnInitDialog() override;

 private:
  void Draw();
  const CRozlPoj& s_;
  CGraph* graph_;
  std::array<CheckBox*, 4> boxes_{};
};

// The command from the documents window or the firm list: the choice, then
// the sheet. The settlement is built by the caller.
void ShowSettlement(CRozlPoj& settlement, QWidget* parent = nullptr);
