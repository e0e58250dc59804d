#pragma once

#include <cstdint>

#include "baseui/ui/dialogs/basedlg.h"

class CheckBox;
class DropList;
class PushBtn;
class QLabel;

// The choice of a month (or a quarter) and a year. OK makes the choice the
// working month, shows it in the main window's toolbar and keeps the state of
// "Nie pytaj" for the run.
class CMonthSel : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 105;
  static constexpr int kFirstListYear = 2010;
  static constexpr int kLastListYear = 2028;

  CMonthSel(int year, int month, bool yearFixed, bool quarter, QWidget* parent = nullptr);
  ~CMonthSel() override;

  int Year() const { return year_; }
  // The month; in quarter mode the quarter's last month (3, 6, 9, 12).
  int Month() const { return month_; }

  DropList* MonthList() const { return monthList_; }
  DropList* YearList() const { return yearList_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void SelectMonth(bool previous);

  int year_;
  int month_;
  bool yearFixed_;
  bool quarter_;
  int firstYear_ = kFirstListYear;
  QLabel* label_ = nullptr;
  DropList* monthList_ = nullptr;
  DropList* yearList_ = nullptr;
  CheckBox* doNotAsk_ = nullptr;
};

// The month a command works on: the dialog, unless "Nie pytaj" is on and the
// month fits (in quarter mode a quarter's last month). False when the user
// cancels; otherwise the chosen year and month are written back.
bool AskMonth(short* year, std::uint8_t* month, bool yearFixed, bool quarter);
// The same over a year and month held as int, the year not fixed.
bool AskMonth(int& year, int& month, bool quarter = false);
// The main menu's change of the working month.
void ShowMonthSelection();
