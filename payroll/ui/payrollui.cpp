/*
 * Hands the payroll's callbacks to the program's registries, after four sub-installers have added
 * their own. The lambdas run later, when their command or transfer needs them, and capture
 * nothing, so what they work on arrives through their parameters. Firm operations read the chosen
 * row, month and record from the FirmCall, while the bank's pay-out transfer gets one callback to
 * load a payee and one to pick him.
 */
#include "payroll/ui/payrollui.h"

#include "bank/ui/transfers/przelewdlg.h"
#include "baseui/ui/helpers/mainwindow.h"
#include "firms/firmcall.h"
#include "firms/firmrecord.h"
#include "firms/ui/uikit.h"
#include "payroll/records/eerec.h"
#include "payroll/ui/breaks/leavemdi.h"
#include "payroll/ui/contracts/contractsmdi.h"
#include "payroll/ui/documents/documentcommands.h"
#include "payroll/ui/employees/eebro.h"
#include "payroll/ui/employees/employeemdi.h"
#include "payroll/ui/employees/parambro.h"
#include "payroll/ui/lists/payrollmdi.h"
#include "payroll/ui/print/printcommands.h"
#include "shell/firms/firmcommandids.h"
#include "shell/mainframe/commandids.h"
#include "shell/ui/mainframe/mainframe.h"

void InstallPayrollUi() {
  InstallContractsUi();
  InstallLeaveUi();
  InstallPayrollPrintsUi();
  InstallEmployeeDocumentsUi();
  // The firm list has checked the command's right (2, 8) for the firm.
  RegisterFirmOperation(firmcmd::kEmployees, [](FirmCall& call) {
    OpenEmployeeWindow(call.row.id, call.row.shortName, call.row.alias);
    return true;
  });
  // The firm list has checked the right (2, 8), asked the month and loaded
  // the firm record.
  RegisterFirmOperation(firmcmd::kPayroll, [](FirmCall& call) {
    PayrollWindowArgs args;
    args.firmId = call.row.id;
    args.shortName = call.row.shortName;
    args.alias = call.row.alias;
    args.year = call.year;
    args.month = call.month;
    // The record can be null; the benefit flag and accident rate then keep the defaults of
    // PayrollWindowArgs.
    if (call.record != nullptr) {
      args.benefits = call.record->HasFlag(firmflag::kPaysSicknessBenefits);
      args.accidentFrom = call.record->AccidentRateFrom();
      args.accidentRate = call.record->AccidentRate();
    }
    OpenPayrollWindow(args);
    return true;
  });
  CMainFrame::RegisterCommand(cmd::kPayrollParameters, [](CMainFrame&, int) {
    // Unlike the firm operations above, this command checks its right itself, before the window is
    // built.
    if (!RightAllowed(1, 6, 0)) return;
    CGlobalParamBro window(GetMainWindow());
    window.DoModal();
  });
  SetPayoutEmployeeSource(
      [](std::int32_t firmId, std::int32_t employeeId, PayoutPayee& payee) {
        EeRec ee;
        // A failed load returns before payee is touched, so the caller never gets a half-filled
        // one.
        if (!ee.Load(firmId, employeeId)) return false;
        payee.name = ee.imie1 + " " + ee.nazwisko;
        payee.address = ee.FormatAddress();
        payee.account = ee.bank_acct;
        return true;
      },
      [](QWidget* parent, std::int32_t firmId, std::int32_t& employeeId) {
        EeListRow chosen;
        // employeeId is written only after a successful pick; otherwise the caller's value stays.
        if (!PickEmployee(firmId, {}, &chosen, parent)) return false;
        employeeId = chosen.id;
        return true;
      });
}
