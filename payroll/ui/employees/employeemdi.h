#pragma once

#include <cstdint>
#include <string>

#include "firms/ui/uikit.h"
#include "payroll/ui/employees/eebro.h"
#include "payroll/ui/employees/employeecommands.h"

// "Pracownicy <firm>": the employees of one firm (one window per firm), with
// everything that concerns one employee: his data, employments, parameters,
// opening data, breaks and benefits, notes, markings, the employer's forms,
// the ZUA export, a transfer and the declaration register.
class CEmployeeMDI : public ListFrame {
  Q_OBJECT
 public:
  CEmployeeMDI(std::int32_t firmId, const std::string& firmName, const std::string& firmAlias);
  bool Create();

  int GetWindowKind() const override { return kEmployees; }
  std::string GetInstanceKey() const override;
  EeBro* Browser() const { return browser_; }

  void OnCommand(int id) override;
  bool IsCommandEnabled(int id) const override;
  int GetCommandCheck(int id) const override;
  void OnMDIActivate(bool active, CChildFrame* other) override;

 protected:
  bool HasRows() const override;
  void AddRecord() override;
  void EditRecord() override;
  void DeleteRecord() override;

 private:
  void SetCaptions();
  EmployeeCommandArgs ArgsOfCurrent() const;
  void EditNotes();
  void OpenParameters();
  void OpenBreaks();
  void OpenBenefits();
  void OpenDeclarations();
  void OpenForm(int id);
  // The birth date stored in the current employee's row (0 when none);
  // false after a database failure (shown).
  bool ReadBirthDate(PackedDate& date);

  std::int32_t firmId_;
  EeBro* browser_;
};

// Command 42024 of the firm list: the firm's employee window, activated when
// it is open.
CEmployeeMDI* OpenEmployeeWindow(std::int32_t firmId, const std::string& firmName, const std::string& firmAlias);

// The menu of the employee windows (registered on first use).
void RegisterEmployeeMenu();
