#pragma once

#include "base/dates/month.h"
#include "baseui/ui/dialogs/basedlg.h"

class CMonthCombo;
class RadioBtn;

// The month of putting fixed assets into use and the month of their one-time
// write-off, for the summary of write-offs. With a summary month the month is
// fixed by the choice of rule; without one it is typed.
class CMonthInput : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 871;

  CMonthInput(const CMonth& summaryMonth, QWidget* parent = nullptr);

  // After OK: the month of putting into use and the rule (0 the write-off in
  // that month, 1 in the next month).
  const CMonth& GetMonth() const { return month_; }
  int GetRule() const { return rule_; }

  CMonthCombo* Combo() const { return combo_; }
  RadioBtn* SameMonth() const { return same_; }
  RadioBtn* NextMonth() const { return next_; }

 protected:
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;

 private:
  void OnRule();

  CMonth summary_;
  CMonth month_;
  int rule_ = 0;
  CMonthCombo* combo_;
  RadioBtn* same_;
  RadioBtn* next_;
};
