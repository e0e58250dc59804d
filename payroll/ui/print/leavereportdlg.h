#pragma once

#include <cstdint>
#include <string>

#include "base/dates/month.h"
#include "baseui/ui/dialogs/basedlg.h"

class CMonthCombo;
class QComboBox;

// "Raport przerw i świadczeń": the months of the report (an empty field is
// open) and its order, which one employee does not need.
class CLeaveReportDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 998;
  static constexpr int kFirstId = 5685, kLastId = 5686, kOrderId = 5687;

  CLeaveReportDlg(bool oneEmployee, QWidget* parent = nullptr);
  const CMonth& First() const { return first_; }
  const CMonth& Last() const { return last_; }
  bool ByDate() const { return byDate_; }

 protected:
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;

 private:
  bool oneEmployee_;
  CMonth first_, last_;
  bool byDate_ = false;
  CMonthCombo* firstCombo_;
  CMonthCombo* lastCombo_;
  QComboBox* order_;
};

// Asks the period and prints the report of breaks and benefits of the firm's
// employees (employeeId 0) or of one.
void RunLeaveReport(QWidget* parent, std::int32_t firmId, const std::string& firmName, std::int32_t employeeId);
