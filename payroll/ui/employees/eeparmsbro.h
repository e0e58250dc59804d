#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "baseui/ui/dialogs/basepage.h"
#include "baseui/ui/dialogs/basesheet.h"
#include "payroll/records/eeparms.h"
#include "payroll/records/employment.h"
#include "payroll/records/parms.h"
#include "payroll/ui/employees/parambro.h"

// The history of one employee's parameters (command 42043).
class CEmployeeParmsBro : public CParamBro {
  Q_OBJECT
 public:
  CEmployeeParmsBro(std::int32_t firmId, std::int32_t employeeId, PackedDate birthDate,
                    QWidget* parent = nullptr);

  // The employee's employments, read by the opener; false after a failure.
  bool LoadEmployments();

 protected:
  bool FillList() override;
  bool DeleteMonth(const CMonth& month) override;
  bool EditMonth(const CMonth& month) override;

 private:
  std::int32_t firmId_;
  std::int32_t employeeId_;
  PackedDate birthDate_;
  std::vector<EmploymentRec> employments_;
};

class CEmployeeParmsSheet;

// A page of the sheet, over the sheet's record.
class CEeParmsPage : public BasePage {
  Q_OBJECT
 public:
  CEeParmsPage(unsigned templateId, const QString& title, CEmployeeParmsSheet& sheet);

 protected:
  bool OnInitDialog() override;
  EeParmsRec& Rec();
  CEmployeeParmsSheet& sheet_;
};

// "<caption> <month>": the six pages of one row of eeparms. OK checks the
// contracts' insurance and PPK rates against the general parameters, then
// writes the controls into the record; the start page is the one last left in
// this run.
class CEmployeeParmsSheet : public BaseSheet {
  Q_OBJECT
 public:
  CEmployeeParmsSheet(EeParmsRec& record, const CMonth& month, PackedDate birthDate, bool employed,
                      const QString& caption, QWidget* parent = nullptr);
  ~CEmployeeParmsSheet() override;

  EeParmsRec& Record() { return record_; }
  const CMonth& Month() const { return month_; }
  std::uint16_t MonthNumber() const { return monthIndex_; }
  PackedDate BirthDate() const { return birthDate_; }
  CEeParmsPage* Page(int index) const { return pages_[static_cast<std::size_t>(index)].get(); }
  void OnCommand(int id) override;

 private:
  bool CheckPpk();

  EeParmsRec& record_;
  CMonth month_;
  std::uint16_t monthIndex_;
  PackedDate birthDate_;
  bool employed_;
  ParmsRec parms_;
  std::vector<std::unique_ptr<CEeParmsPage>> pages_;
};
