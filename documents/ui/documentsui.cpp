#include "documents/ui/documentsui.h"

#include "base/report/reportdata.h"
#include "baseui/ui/helpers/mainwindow.h"
#include "documents/payments/pay4docs.h"
#include "documents/renumber/renumbermonth.h"
#include "documents/ui/entry/entrydialogs.h"
#include "documents/ui/posting/docposting.h"
#include "documents/ui/vouchers/dwwindow.h"
#include "documents/ui/window/docnumbering.h"
#include "documents/ui/window/frmdocuments.h"
#include "documents/ui/window/lockdlg.h"
#include "documents/window/docreports.h"
#include "firms/firmcall.h"
#include "firms/firmrecord.h"
#include "shell/firms/firmcommandids.h"

void InstallDocumentPaymentCommands() {
  if (IsFirmOperationRegistered(firmcmd::kPaymentIn)) return;
  for (int id : {firmcmd::kPaymentIn, firmcmd::kPaymentOut})
    RegisterFirmOperation(id, [](FirmCall& call) {
      RecordDocumentPayments(call.row.id, call.argument);
      return true;
    });
}

void InstallDocumentsUi() {
  InstallReportDocumentService();
  RegisterFirmOperation(firmcmd::kDocuments, [](FirmCall& call) {
    if (!call.record) return false;
    return OpenDocumentsWindow(call.row.id, *call.record, call.year, call.month, call.registerKind,
                               call.argument ? call.argument : 1) != nullptr;
  });
  RegisterFirmOperation(firmcmd::kInternalVouchers, [](FirmCall& call) {
    return OpenInternalVouchers(call.year, call.row.id, call.title, call.instanceKey) != nullptr;
  });
  RegisterFirmOperation(firmcmd::kNumbering, [](FirmCall& call) {
    return EditFirmNumberFormat(call.row.id, call.shortName, GetMainWindow());
  });
  RegisterFirmOperation(firmcmd::kMonthClosing, [](FirmCall& call) {
    OpenPayrollMonthLock(call.row.id, call.shortName, GetMainWindow());
    return true;
  });
  RegisterFirmOperation(firmop::kRenumberVatRegisters, [](FirmCall& call) {
    return RenumberRegisters(call.row.id, call.year, call.month);
  });
  RegisterFirmOperation(firmcmd::kAccountEntries, [](FirmCall& call) {
    ReportData report;
    DocReportFirm firm;
    firm.id = call.row.id;
    firm.shortName = call.shortName;
    firm.registerKind = call.registerKind;
    if (!BuildAccountEntriesReport(report, firm, call.year)) return false;
    report.Show("ZapisyNaKontach", false, call.row.id, 0);
    return true;
  });
  if (HasPaymentWizard()) InstallDocumentPaymentCommands();
  RegisterPartnerDocumentsCommands();
}
