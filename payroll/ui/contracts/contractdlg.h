#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "baseui/ui/dialogs/basedlg.h"
#include "payroll/contracts/billmodel.h"
#include "payroll/contracts/contractstore.h"

class CDateCombo;
class CheckBox;
class CNumEdit;
class CNumStatic;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// What the contracts window gives the dialog.
struct ContractDlgArgs {
  std::int32_t firmId = 0;
  std::int32_t employeeId = 0;
  std::string firstName, surname;
  std::vector<EmploymentRec> employments;
  CRatio firmAccidentRate;
  PackedDate firmAccidentFrom = 0;
  bool deferralAfter10January = false;
  bool isNew = true;     // a new contract or a clone
  bool viewOnly = false; // the bill month is closed
  ContractRec record;    // the bill edited or cloned (a new contract: empty)
  std::vector<std::uint8_t> bookmark;  // the stored row edited
};

// What OK says of a bill with an amount but no date.
extern const char* const kBillWithoutDateMessage;

// "Umowa" (783): one bill of a contract of mandate or for specific work. The
// amounts follow every change through BillModel; OK checks the dates and the
// month, then saves with the number check in one locked transaction. A
// refused or failed save keeps the dialog open with what was typed.
class CContractDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 783;
  CContractDlg(ContractDlgArgs args, QWidget* parent = nullptr);
  ~CContractDlg() override;

  const BillModel& Model() const { return *model_; }
  const std::vector<std::uint8_t>& SavedBookmark() const { return saved_; }
  // The control of a designed id (tests and the gallery).
  QWidget* Control(int id) const;

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  CNumEdit* Amount(int id);
  CNumEdit* Rate(int id);
  CNumStatic* Figure(int id);
  void Place(int id, QWidget* w);
  // Runs a handler while the handlers are on, then shows the model.
  template <typename F>
  void Handle(F f);
  void Connect();
  void ShowAll();
  void ShowNumberSuffix();
  void ChooseInsuranceTitle();
  void PpkFromPreviousMonth();
  bool Validate();
  ContractRec Collect() const;

  ContractDlgArgs args_;
  FirmBillParameters source_;
  std::unique_ptr<BillModel> model_;
  std::map<int, QWidget*> controls_;
  QLabel* costLabel_ = nullptr;
  bool handlersOn_ = false;
  bool modified_ = false;
  std::vector<std::uint8_t> saved_;
  int loadedMonth_ = 0;
  int loadedNumber_ = 0;
};
