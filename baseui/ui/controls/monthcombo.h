#pragma once

#include "base/dates/month.h"
#include "baseui/ui/controls/basecombo.h"

// The month field: an editable combo in which a month is typed in the short
// form of the regional settings ("05.2024"); its list offers 36 months, from
// January of the year before to December of the year after the month it
// holds (or the current one), and an empty field opens at the current month.
// A whole date typed in it ("01.01.2026") stands for its month.
class CMonthCombo : public ComboBox {
  Q_OBJECT
 public:
  explicit CMonthCombo(QWidget* parent = nullptr);
  ~CMonthCombo() override;

  // Takes the place of the dialog's combo with that id; its text, when there is
  // one, becomes the kept month; at most 10 characters (a date's).
  bool SubclassDlgItem(int id, QWidget* dialog);

  // The typed month (null when it is empty or no month), or the kept month
  // while the combo is on no dialog.
  CMonth GetMonth() const;
  void SetMonth(const CMonth& month);
  // True when the text reads as a month (an empty text reads as no month).
  virtual bool IsValid() const;
  virtual bool IsEmpty() const;

  // The position of the kept (or current) month in the list, -1 before it is
  // filled.
  int RememberedIndex() const { return remembered_; }
  void showPopup() override;

 signals:
  // The month was typed or chosen from the list (CBN_EDITCHANGE).
  void editChange();

 private:
  bool HasWindow() const { return parentWidget() != nullptr; }
  void FillList();

  CMonth stored_;
  bool mustFill_ = true;
  int remembered_ = -1;
};
