#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "baseui/ui/dialogs/basedlg.h"
#include "payroll/records/openingdata.h"

class CMonthCombo;
class CNumEdit;

// "Dane początkowe do wyliczenia zasiłku": the first month settled by the
// program and, for each of the twelve months before it, the days worked and
// due, the gross pay, the rate of social contributions and the contributions.
// OK stores them; a refused month or a failed save keeps what was typed.
class CEmployeeInitDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 772;
  // The first control id of each column; row k adds k.
  static constexpr int kJobDays = 2802;
  static constexpr int kReqDays = 2814;
  static constexpr int kSalary = 2826;
  static constexpr int kRate = 2838;
  static constexpr int kContributions = 2850;

  CEmployeeInitDlg(std::int32_t firmId, std::int32_t employeeId, const std::string& firstName,
                   const std::string& surname, QWidget* parent = nullptr);

  // The stored data into the dialog; false after a database failure (shown).
  bool LoadData();

  CMonthCombo* MonthCombo() const { return month_; }
  CNumEdit* Cell(int column, int row) const;

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void ShowData();
  void FollowPay(int row);

  std::int32_t firmId_;
  std::int32_t employeeId_;
  std::string firstName_;
  std::string surname_;
  OpeningDataMonths data_;
  bool loaded_ = false;
  bool writing_ = false;
  CMonthCombo* month_ = nullptr;
};

// Command 42040 of the employee window.
void ShowEmployeeOpeningData(std::int32_t firmId, std::int32_t employeeId, const std::string& firstName,
                             const std::string& surname);
