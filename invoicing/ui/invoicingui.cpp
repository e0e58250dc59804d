/*
 * Connects the invoicing windows and dialogs to the main frame, the firm commands and the hooks of
 * other modules. InstallInvoicingUi registers the callbacks; the invoice window then opens either
 * from a firm command, which settles series and numbering first, or from a saved document name
 * that carries those answers.
 */
#include "invoicing/ui/invoicingui.h"

#include <QUrl>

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
#include "shell/firms/firmoperations.h"
#include "shell/mainframe/commandids.h"
#include "shell/ui/mainframe/mainframe.h"

namespace {

// Starts the saved name and is also the key of the reopener, so both uses must keep the same text.
constexpr const char* kInvoicesWindowKind = "Faktury";

bool OpenInvoicesOfFirm(FirmCall& call) {
  std::string series;
  std::uint8_t monthly = 0;
  // With series in use the user picks one, and a refusal opens no window. Otherwise series stays
  // as AskSeriesNumberingMode leaves it.
  if (GetProgramSettings().series != 0) {
    if (!ChooseInvoiceSeries(call.row.id, call.year, call.argument != 0, series, monthly)) return false;
  } else {
    AskSeriesNumberingMode(call.row.id, series, call.year, monthly, true);
  }
  CInvoicesMDI* window = OpenInvoicesWindow(call.row.id, series, monthly != 0, call.year);
  // Opened again at the next start as it is now, the series asked no more.
  if (window)
    CMainFrame::SetDocumentName(
        window, QStringLiteral("%1:%2:%3:%4:%5")
                    .arg(QLatin1String(kInvoicesWindowKind))
                    .arg(call.row.id)
                    .arg(QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(series))))
                    .arg(monthly != 0 ? 1 : 0)
                    .arg(call.year));
  return window != nullptr;
}

// "Faktury:<firm>:<series, percent-encoded>:<monthly>:<year>".
QWidget* ReopenInvoicesWindow(const QStringList& parts) {
  // The kind is already cut off: "Faktury:7:A%3AB:1:2024" arrives as 7, A%3AB, 1 and 2024.
  if (parts.size() != 4) return nullptr;
  bool firmOk = false, monthlyOk = false, yearOk = false;
  const std::int32_t firmId = parts[0].toInt(&firmOk);
  const int monthly = parts[2].toInt(&monthlyOk);
  const int year = parts[3].toInt(&yearOk);
  // As the firm list would open them by hand now: the module, the right,
  // the question of a firm that was no VAT payer.
  if (!firmOk || !monthlyOk || !yearOk || firmId <= 0 || !MayRunFirmCommand(firmcmd::kInvoices, firmId))
    return nullptr;
  // Decoded only after the split, since a colon inside a series, kept as %3A, would otherwise add
  // a part.
  const std::string series = QUrl::fromPercentEncoding(parts[1].toLatin1()).toStdString();
  return OpenInvoicesWindow(firmId, series, monthly != 0, year);
}

}  // namespace

void InstallInvoicingUi() {
  RegisterFirmOperation(firmcmd::kInvoices, OpenInvoicesOfFirm);
  CMainFrame::RegisterDocumentWindowKind(QLatin1String(kInvoicesWindowKind),
                                         [](CMainFrame&, const QStringList& parts) { return ReopenInvoicesWindow(parts); });
  CMainFrame::RegisterCommand(cmd::kInvoicePrinting, [](CMainFrame& frame, int) { EditInvoicePrintSettings(&frame); });
  SetSeriesDialog(RunSeriesDialog);
  // The main window is looked up when the dialog is run, not at installation, and so is the
  // wizard's parent below.
  SetDuplicateDateAsker([] { return RunDuplicateDateDialog(GetMainWindow()); });
  SetPaymentWizardRunner([](CReceiptData& data) { return RunPayWizard(data, GetMainWindow()); });
  // The document register offers its payment commands once a wizard is there.
  InstallDocumentPaymentCommands();
}
