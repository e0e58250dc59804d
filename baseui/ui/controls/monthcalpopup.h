#pragma once

#include <QCalendarWidget>
#include <QPointer>
#include <QWidget>

#include "base/dates/date.h"

// The month calendar of the pop-up (Polish names, weeks from Monday, no week
// numbers), in the colours of the scheme.
class MonthCal : public QCalendarWidget {
  Q_OBJECT
 public:
  explicit MonthCal(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// The calendar that a date combo's arrow opens instead of a list: a pop-up at
// the combo's bottom-left corner with the typed date selected. A click on a
// day or Enter hands the day to the combo (datePicked) and closes the pop-up;
// Esc or a click elsewhere closes it without a choice.
class MonthCalPopup : public QWidget {
  Q_OBJECT
 public:
  MonthCalPopup(QWidget* combo, const CDate& start);

  MonthCal* Calendar() const { return calendar_; }
  const CDate& StartDate() const { return start_; }
  // Hands the day to the combo and closes (a click or Enter does this).
  void Pick(const QDate& day);

 signals:
  void datePicked(const CDate& date);

 protected:
  void focusInEvent(QFocusEvent* event) override;

 private:
  CDate start_;
  MonthCal* calendar_;
};

// Conversions between the program's dates and Qt's.
QDate ToQDate(const CDate& date);
CDate FromQDate(const QDate& date);
