#pragma once

#include <QPointer>

#include "base/dates/date.h"
#include "baseui/ui/controls/basecombo.h"
#include "baseui/ui/controls/monthcalpopup.h"

// The date field: an editable combo in which the date is typed in the short
// form of the regional settings; its arrow opens a month calendar instead of a
// list. Before it is put on a dialog the date is kept in the object itself.
class CDateCombo : public ComboBox {
  Q_OBJECT
 public:
  explicit CDateCombo(QWidget* parent = nullptr);
  ~CDateCombo() override;

  // Takes the place of the dialog's combo with that id; an empty text shows
  // the date kept so far; at most 10 characters.
  bool Attach(int ctrlId, QWidget* dialog);

  // The typed text as a date (null when it is empty or no date), or the kept
  // date while the combo is on no dialog.
  CDate GetDate() const;
  void SetDate(const CDate& date);
  // The same from a day number (days since 0001-01-01; null gives no date).
  void SetDayNumber(const int* dayNumber);
  // True when the text reads as a date; an empty text reads as no date and
  // counts as valid (IsEmpty tells it apart).
  virtual bool IsValid() const;
  virtual bool IsEmpty() const;

  // The calendar, open or not.
  MonthCalPopup* Popup() const { return popup_; }
  void showPopup() override;
  void hidePopup() override;

 signals:
  // The date was typed or picked in the calendar (CBN_EDITCHANGE).
  void editChange();

 private:
  bool HasWindow() const { return parentWidget() != nullptr; }
  void OnDatePicked(const CDate& date);

  CDate stored_;
  QPointer<MonthCalPopup> popup_;
};
