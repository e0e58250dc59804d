#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "database/pool/dbpool.h"
#include "firms/ui/recordbrowser.h"
#include "payroll/ui/employees/eetablebro.h"
#include "firms/ui/uikit.h"
#include "payroll/contracts/contract.h"
#include "payroll/records/employment.h"

// The bills of one employee's contracts (table contract, index browse), in
// order of contract month and number.
class CContractBro : public EmployeeTableBro {
  Q_OBJECT
 public:
  CContractBro(std::int32_t firmId, std::int32_t employeeId);

  ContractRec row;  // the current row
  void FetchRow() override;
  const std::vector<EmploymentRec>& Employments() const { return employments_; }

 protected:
  bool OpenTable(platform::dao::CdbRecordset& rs) override;
  void AddColumns() override;

 private:
  std::vector<EmploymentRec> employments_;
};

// "Umowy <first name> <surname>" (kind 10, menu 782): one window per firm
// and employee.
class CContractMDI : public ListFrame {
  Q_OBJECT
 public:
  static constexpr int kCloneCommand = 42292;
  static constexpr int kTemplateCommand = 42047;
  static constexpr int kTransferCommand = 32836;
  CContractMDI(std::int32_t firmId, std::int32_t employeeId, std::string firstName, std::string surname);
  bool Create();

  int GetWindowKind() const override { return kContracts; }
  std::string GetInstanceKey() const override;
  CContractBro* Browser() const { return browser_; }
  bool IsCommandEnabled(int id) const override;
  void OnCommand(int id) override;

 protected:
  void AddRecord() override;
  void EditRecord() override;
  void DeleteRecord() override;
  void OnMDIActivate(bool active, CChildFrame* other) override;

 private:
  bool Allowed() const;
  // 1 open, 0 closed (told), -1 closed and the user said OK to view.
  int BillMonthState(const char* verb, bool offerView) const;
  void OpenDialog(bool isNew, bool clone);
  // The bill's net pay to the employee, into the pending transfers.
  void TransferPayout();

  std::int32_t firmId_;
  std::string firstName_, surname_;
  CContractBro* browser_;
};

// The key of the contracts window of an employee.
std::string ContractsWindowKey(std::int32_t firmId, std::int32_t employeeId);
inline constexpr unsigned kContractsMenu = 782;

// Opens (or activates) the employee's contracts window.
void OpenContractsWindow(std::int32_t firmId, std::int32_t employeeId, const std::string& firstName,
                         const std::string& surname);
// Registers the employee window's 42046 and the firm list's 42050.
void InstallContractsUi();
