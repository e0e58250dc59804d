#pragma once

#include "base/dates/month.h"
#include "baseui/ui/dialogs/basedlg.h"

class CMonthCombo;

// "Podaj miesiąc": one month field; OK only with a valid month.
class CMonthInputDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 776;

  explicit CMonthInputDlg(const CMonth& month, QWidget* parent = nullptr);
  const CMonth& GetMonth() const { return month_; }
  CMonthCombo* Combo() const { return combo_; }

 protected:
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;

 private:
  CMonth month_;
  CMonthCombo* combo_;
};

// The month of a dialog's month field; a field that is empty or no month is
// refused with "Błędny miesiąc" and gets the focus (false).
bool TakeMonthFromCombo(CMonthCombo* combo, CMonth& month);

// Runs the dialog on the month; true with the chosen month written back.
bool InputMonth(CMonth* month);
