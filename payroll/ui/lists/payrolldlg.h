#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "baseui/ui/dialogs/basedlg.h"
#include "payroll/lists/entryedit.h"

class CheckBox;
class CMaskEdit;
class CNumEdit;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;

// "<first name> <surname> <PESEL>": one row of a payroll list with all that
// was computed for it. Every typed value is carried through what depends on
// it (PayrollEntryEdit); OK leaves the edited row in Row(). In a closed month
// the row is only shown and the bar has "Zamknij".
class CPayrollDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 981;

  // The person's firm and ID serve the notes and the transfer; listTitle is
  // the list month's text of the transfer's title.
  CPayrollDlg(const std::string& title, const PayrollEntry& row, const PayrollInputs& in, bool benefits, bool closed,
              std::int32_t firmId, const std::string& listTitle, QWidget* parent = nullptr);

  const PayrollEntry& Row() const { return edit_.Row(); }
  const PayrollInputs& Inputs() const { return edit_.Inputs(); }
  bool IsModified() const { return modified_; }

  // Called by OK with the edited row before the dialog closes: false keeps
  // it open (the row was not stored; the caller told why).
  std::function<bool()> onConfirm;
  // The person's sums of earlier lists read again: the figures that count
  // them computed afresh and shown (PayrollEntryEdit::PriorSumsChanged).
  void PriorSumsChanged(const PriorSums& prior);

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  // A numeric edit for a member of the row, and what its change runs.
  using OnChange = std::function<void()>;
  CNumEdit* Amount(QGridLayout* grid, int row, int column, int id, CAmount PayrollEntry::*member, OnChange onChange);
  CNumEdit* Rate(QGridLayout* grid, int row, int column, int id, CRatio PayrollEntry::*member, OnChange onChange);
  // A computed amount shown as text.
  void Figure(QGridLayout* grid, int row, int column, int id, std::function<CAmount()> value, bool showZero);
  QLineEdit* Text(QGridLayout* grid, int row, int column, int id, std::string PayrollEntry::*member, int maxLength);
  void CodeButton(QGridLayout* grid, int row, int column, int id, QLineEdit* code, const char* dictionary);
  // The kind of addition i for the sickness-benefit basis (2707 + i) and the
  // last month of the period a longer one is for (2711 + i).
  void BasisKindControls(QGridLayout* grid, int row, int i);
  // Everything the row holds into the controls (the one being typed in
  // keeps its text).
  void ShowValues();
  void ShowEnabled();
  // A typed value: into the row, through the chain, the others shown.
  void Changed(const OnChange& onChange);
  void TakeTexts();
  void EditNotes();
  void Transfer();

  PayrollEntryEdit edit_;
  std::int32_t firmId_;
  std::string title_;
  std::string listTitle_;
  bool filling_ = false;
  bool modified_ = false;
  struct FigureBinding {
    QLabel* label;
    std::function<CAmount()> value;
    bool showZero;
  };
  std::vector<std::pair<CNumEdit*, CAmount PayrollEntry::*>> amounts_;
  std::vector<QComboBox*> basisKinds_, basisPeriods_;
  std::array<CNumEdit*, 4> bonusAmounts_{};
  std::vector<std::pair<CNumEdit*, CRatio PayrollEntry::*>> rates_;
  std::vector<std::pair<CNumEdit*, PayrollEntryEdit::Contribution>> contributionRates_, contributionAmounts_;
  std::vector<FigureBinding> figures_;
  std::vector<std::pair<QLineEdit*, std::string PayrollEntry::*>> texts_;
  CMaskEdit* insuranceTitle_ = nullptr;
  CheckBox* taxFree_ = nullptr;
  CheckBox* otherSources_ = nullptr;
  CheckBox* internship_ = nullptr;
  QLabel* familyLabel_ = nullptr;
  QLabel* careLabel_ = nullptr;
  QLabel* benefitNotice_ = nullptr;
  QLabel* deductionNotice_ = nullptr;
};
