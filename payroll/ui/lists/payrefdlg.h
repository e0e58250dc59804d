#pragma once

#include <cstdint>

#include "baseui/ui/dialogs/basedlg.h"
#include "payroll/lists/payrefform.h"

class CDateCombo;
class DropList;

// "Ustawienia listy płac": the payout date of a list and its ZUS and PPK
// months. OK leaves the accepted choice in Form().
class PayrollRefDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 1020;

  PayrollRefDlg(const PayrollRefForm& form, QWidget* parent = nullptr);
  const PayrollRefForm& Form() const { return form_; }

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void FillLists();

  PayrollRefForm form_;
  CDateCombo* date_ = nullptr;
  DropList* zus_ = nullptr;
  DropList* ppk_ = nullptr;
};

// Runs the dialog for the list month and stores a changed choice. The new
// values come back in payoutDate, zusMonth and ppkMonth whenever they were
// stored; true only when the payout date or the ZUS month changed (a changed
// PPK month alone is stored all the same). A changed payout date or ZUS
// month is stored with the settlement of the months it changes
// (StoreChangedPayrollRef), told after it.
bool EditPayrollRef(std::int32_t firmId, int listMonth, PackedDate& payoutDate, int& zusMonth, int& ppkMonth,
                    bool deferralAfter10January, QWidget* parent);
