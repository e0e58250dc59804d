#pragma once

#include <vector>

#include "baseui/ui/dialogs/basedlg.h"
#include "employertax/pit11/pit11periods.h"

class CDateCombo;
class QTreeWidget;

// "Wybierz okres nowego PIT-11 albo korekty": the periods of the register,
// their gaps and the stretch up to today; OK or a double click takes the
// selected row.
class PrdsDlg : public BaseDlg {
  Q_OBJECT
 public:
  PrdsDlg(std::vector<Pit11Period> rows, int largestNumber, QWidget* parent = nullptr);
  ~PrdsDlg() override;

  const Pit11PeriodChoice& Choice() const { return choice_; }

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  std::vector<Pit11Period> rows_;
  int largest_;
  QTreeWidget* list_ = nullptr;
  Pit11PeriodChoice choice_;
};

// "BETA": the date that stands for today.
class DateInput : public BaseDlg {
  Q_OBJECT
 public:
  explicit DateInput(QWidget* parent = nullptr);
  ~DateInput() override;
  PackedDate Date() const { return date_; }

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  CDateCombo* combo_ = nullptr;
  PackedDate date_ = 0;
};

// Runs the chooser for the employee's year; false when nothing is to open
// (cancelled, or the register could not be read: told).
bool ChoosePit11Period(std::int32_t firmId, std::int32_t employeeId, int year, Pit11PeriodChoice& out,
                       QWidget* parent);
