#pragma once

#include <cstdint>
#include <string>

#include "baseui/ui/dialogs/basedlg.h"

class CNumEdit;
class DropList;
class RadioBtn;

// "Które dokumenty skopiować?" (dialog 252): the kind, one numbering period of
// the series and a range of numbers.
class InvSelDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 252;

  explicit InvSelDlg(QWidget* parent = nullptr);
  ~InvSelDlg() override;

  // Inputs.
  std::int32_t firmId = 0;
  std::string series;
  int year = 0;
  bool monthly = false;
  // In: the proposals (kind 0, 1 or 2); out: kind 0, 1 or -1, the period and
  // the numbers chosen.
  int kind = 0;
  std::int16_t period = 0;
  std::int32_t first = 0;
  std::int32_t last = 0;

  DropList* PeriodList() const { return periods_; }
  CNumEdit* FirstEdit() const { return first_; }
  CNumEdit* LastEdit() const { return last_; }
  RadioBtn* KindButton(int kind) const { return kinds_[kind]; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void AddPeriods(int year, bool monthly);

  RadioBtn* kinds_[3];
  DropList* periods_;
  CNumEdit* first_;
  CNumEdit* last_;
};
