#pragma once

#include "baseui/ui/dialogs/basedlg.h"
#include "payroll/lists/payrolllist.h"

class CheckBox;
class QLineEdit;

// "Filtr listy płac i składek ZUS": the groups and the ZUS-only choice of
// the list window's filter.
class CPayrollFilter : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 913;

  explicit CPayrollFilter(const PayrollFilter& filter, QWidget* parent = nullptr);
  // After OK: the filter typed, on unless it would pass every row.
  PayrollFilter Result() const;

 protected:
  void CreateControls() override;

 private:
  PayrollFilter filter_;
  QLineEdit* groups_ = nullptr;
  CheckBox* zusOnly_ = nullptr;
};
