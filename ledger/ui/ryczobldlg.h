#pragma once

#include <array>
#include <vector>

#include "baseui/ui/controls/numeditfamily.h"
#include "baseui/ui/dialogs/basedlg.h"
#include "ledger/lumpsum/lumpsumcalc.h"

class CGrid;
class CNumStatic;
class QCheckBox;
class QPushButton;

// "Obliczenie ryczałtu": the owner's lump-sum computation of a period, its
// printout and tax transfer; OK stores the period's results.
class RyczOblDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 891;

  explicit RyczOblDlg(LumpSumOwner owner, QWidget* parent = nullptr);

  LumpSumComputation& Computation() { return c_; }
  // The preparation (revenue, threshold, questions, data file); false ends
  // the command.
  bool Prepare(const std::vector<LumpSumSource>& sources) { return c_.Prepare(sources); }
  void Recompute();

  CGrid* Grid() const { return grid_; }
  QCheckBox* NonCumulativeBox() const { return nonCumulative_; }
  QCheckBox* PaidBox() const { return paidComputed_; }
  QCheckBox* ReliefBox(int i) const { return reliefs_[static_cast<std::size_t>(i)]; }
  CNumEdit6d2* PaidEdit() const { return paid_; }
  bool IsModified() const { return modified_; }

  void OnCommand(int id) override;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void FillGrid();
  void OnTransfer();

  LumpSumComputation c_;
  CGrid* grid_;
  QCheckBox* nonCumulative_;
  CNumStatic* taxTotal_;
  CNumStatic* taxDeducted_;
  CNumStatic* due_;
  CNumEdit6d2* paid_;
  QCheckBox* paidComputed_;
  QPushButton* transfer_;
  std::array<QCheckBox*, 3> reliefs_{};
  bool modified_ = false;
  bool refreshing_ = false;
  int summaryStart_ = 1;
};

// The owner's tax hub's entry: prepares the computation and shows it when
// nothing stopped it.
void RunLumpSumComputation(const LumpSumOwner& owner, const std::vector<LumpSumSource>& sources);
