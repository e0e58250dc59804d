#include "invoicing/ui/invoicingui.h"

#include "baseui/ui/helpers/mainwindow.h"
#include "documents/payments/receiptdata.h"
#include "documents/ui/documentsui.h"
#include "firms/firmcall.h"
#include "invoicing/model/numbering.h"
#include "invoicing/model/series.h"
#include "invoicing/print/printsettings.h"
#include "invoicing/ui/dialogs/paramdlg.h"
#include "invoicing/ui/dialogs/seriesdlg.h"
#include "invoicing/ui/payments/paywizard.h"
#include "invoicing/ui/window/invoicewindow.h"
#include "shell/app/appstate.h"
#include "shell/app/programsettings.h"
#include "shell/firms/firmcommandids.h"
#include "shell/mainframe/commandids.h"
#include "shell/ui/mainframe/mainframe.h"

namespace {

bool OpenInvoicesOfFirm(FirmCall& call) {
  std::string series;
  std::uint8_t monthly = 0;
  if (GetProgramSettings().series != 0) {
    if (!ChooseInvoiceSeries(call.row.id, call.year, call.argument != 0, series, monthly)) return false;
  } else {
    AskSeriesNumberingMode(call.row.id, series, call.year, monthly, true);
  }
  return OpenInvoicesWindow(call.row.id, series, monthly != 0, call.year) != nullptr;
}

}  // namespace

void InstallInvoicingUi() {
  RegisterFirmOperation(firmcmd::kInvoices, OpenInvoicesOfFirm);
  CMainFrame::RegisterCommand(cmd::kInvoicePrinting, [](CMainFrame& frame, int) { EditInvoicePrintSettings(&frame); });
  SetSeriesDialog(RunSeriesDialog);
  SetDuplicateDateAsker([] { return RunDuplicateDateDialog(GetMainWindow()); });
  SetPaymentWizardRunner([](CReceiptData& data) { return RunPayWizard(data, GetMainWindow()); });
  // The document register offers its payment commands once a wizard is there.
  InstallDocumentPaymentCommands();
}
