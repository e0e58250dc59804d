#pragma once

#include "baseui/ui/dialogs/basedlg.h"

class CMcEdit;

// "Okres rozliczeń": the first and last month numbers of a range within a
// year, for the computations that follow at once.
class CZakresM : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 147;

  explicit CZakresM(QWidget* parent = nullptr);

  // The months shown first (before DoModal).
  void SetMonths(int first, int last) {
    first_ = first;
    last_ = last;
  }
  // After OK: 1 to 12, first <= last.
  int GetFirst() const { return first_; }
  int GetLast() const { return last_; }
  CMcEdit* FirstField() const { return from_; }
  CMcEdit* LastField() const { return to_; }

 protected:
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;
  void OnOK() override;

 private:
  int first_ = 1;
  int last_;
  CMcEdit* from_;
  CMcEdit* to_;
};

// The range asked in "Okres rozliczeń" (the current month's number shown as
// the last); false on Cancel.
bool AskMonthRange(int& first, int& last, QWidget* parent = nullptr);
