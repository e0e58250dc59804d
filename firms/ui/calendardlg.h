#pragma once

#include <array>
#include <cstdint>

#include "baseui/ui/dialogs/basedlg.h"
#include "firms/calendar.h"

class QToolButton;
class QLabel;

// "Dni wolne w roku": the days off of one year, month by month; a click on a
// day marks it off or working.
class CCalendarDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 133;

  explicit CCalendarDlg(QWidget* parent = nullptr);

  // Loads the calendar (its year and masks) into the dialog.
  void SetDays(const Calendar& calendar);
  // Copies the 12 masks (and the year) back.
  void GetDays(Calendar& calendar) const;

  // The button of a day (null for a day the month lacks).
  QToolButton* DayButton(int month, int day) const;

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;

 private:
  void ShowDays();

  Calendar calendar_;
  QLabel* year_ = nullptr;
  std::array<std::array<QToolButton*, 31>, 12> days_{};
};

// Runs the dialog on the calendar; true when the user confirmed changed days
// (the calendar then holds them).
bool EditCalendar(Calendar& calendar, QWidget* parent);
