/*
 * Connects print commands to the report functions through two registries. Handlers of the employee
 * window receive EmployeeCommandArgs with the person and year already filled in; those of the firm
 * list receive a FirmCall and return true once the report function has returned. No state is kept
 * between calls, so a handler only rearranges its arguments.
 */
#include "payroll/ui/print/printcommands.h"

#include "firms/firmcall.h"
#include "payroll/print/billsummary.h"
#include "payroll/print/firmreports.h"
#include "payroll/print/incomecard.h"
#include "payroll/print/nfzreport.h"
#include "payroll/print/rmuayearly.h"
#include "payroll/records/eerec.h"
#include "payroll/ui/employees/employeecommands.h"
#include "payroll/ui/print/leavereportdlg.h"
#include "shell/firms/firmcommandids.h"

void InstallPayrollPrintsUi() {
  SetEmployeeCommandHandler(eecmd::kIncomeCard, [](const EmployeeCommandArgs& a) {
    // The record is loaded for the NIP alone; the other fields come from the arguments. If the
    // load fails, nothing is printed.
    EeRec ee;
    if (!ee.Load(a.firmId, a.employeeId)) return;
    IncomeCardSetup s;
    s.firmId = a.firmId;
    s.firmName = a.firmName;
    s.year = a.year;
    s.employeeId = a.employeeId;
    s.pesel = a.pesel;
    s.nip = ee.NIP;
    s.firstName = a.firstName;
    s.surname = a.surname;
    PrintIncomeCard(s);
  });
  SetEmployeeCommandHandler(eecmd::kContractBills, [](const EmployeeCommandArgs& a) {
    // The braced values bind by position, so their order must follow the fields of the parameter's
    // type; the yearly RMUA below takes no firm name.
    PrintBillSummary({a.firmId, a.firmName, a.year, a.employeeId, a.pesel, a.firstName, a.surname});
  });
  SetEmployeeCommandHandler(eecmd::kRmuaYearly, [](const EmployeeCommandArgs& a) {
    PrintRmuaYearly({a.firmId, a.year, a.employeeId, a.pesel, a.firstName, a.surname});
  });
  // The firm list has checked the right (2, 8) and asked the month.
  RegisterFirmOperation(firmcmd::kContractAdvances, [](FirmCall& call) {
    // The last argument is all that separates this report from the flat-rate one below, which
    // passes true.
    PrintContractTaxReport(call.row.id, call.row.shortName, call.year, call.month, false);
    return true;
  });
  RegisterFirmOperation(firmcmd::kContractFlatTax, [](FirmCall& call) {
    PrintContractTaxReport(call.row.id, call.row.shortName, call.year, call.month, true);
    return true;
  });
  RegisterFirmOperation(firmcmd::kNfzReport, [](FirmCall& call) {
    PrintNfzReport(call.row.id, call.year, call.month);
    return true;
  });
  RegisterFirmOperation(firmcmd::kPpkFromPayroll, [](FirmCall& call) {
    PrintPpkPayrollReport(call.row.id, call.row.shortName, call.year, call.month);
    return true;
  });
  // The month in the call is not used, because the dialog asks for its own range. Employee 0
  // stands for the whole firm, which also leaves the choice of order enabled.
  RegisterFirmOperation(firmcmd::kLeaveReport, [](FirmCall& call) {
    RunLeaveReport(nullptr, call.row.id, call.row.shortName, 0);
    return true;
  });
  RegisterFirmOperation(firmcmd::kPpkFromBills, [](FirmCall& call) {
    PrintPpkContractReport(call.row.id, call.row.shortName, call.year, call.month);
    return true;
  });
}
