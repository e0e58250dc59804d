#include "exchange/ui/exportcommands.h"

#include "base/msgbox/msgbox.h"
#include "base/settings/profiles.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "docformats/package/packagewriter.h"
#include "documents/sources/docssrc.h"
#include "documents/ui/vouchers/dwwindow.h"
#include "documents/ui/window/docbrowser.h"
#include "documents/ui/window/frmdocuments.h"
#include "documents/vouchers/vouchers.h"
#include "documents/window/docmenus.h"
#include "exchange/ui/exportwizard.h"
#include "firms/firmrecord.h"
#include "firms/periods.h"
#include "invoicing/window/exportcommand.h"
#include "invoicing/window/exportsource.h"

namespace dao = platform::dao;

namespace {

// Switches of the package: 2 "tak", 0 "nie", 1 left out.
constexpr int kYes = 2, kNo = 0, kOmitted = 1;

// A package with documents is told as done, as the writer tells an empty
// one and a failure.
void TellWritten(PackageWriteResult result) {
  if (result == PackageWriteResult::kWritten) MsgBox("Eksport zakończony pomyślnie", MB_OK | MB_ICONINFORMATION);
}

// The documents of the window's month, or of dates within it.
void ExportDocuments(const DocumentsCall& call) {
  auto* window = dynamic_cast<CFrmDocuments*>(call.parent);
  if (!window || !window->Browser() || !call.firm) return;
  CExportPg1 period;
  MonthIndex month;
  period.presetMonth = month.Set(call.year, call.month);
  CExportPg2 file("dokumenty");
  if (!RunExportWizard(period, file, call.parent)) return;
  CFrmDocBrowser& browser = *window->Browser();
  DocTables& tables = browser.Tables();
  CDocsRegs source(tables.ledger, tables.docPay, tables.sr, period.startDate, period.endDate, browser.CashVat());
  const int kind = call.registerKind;
  TellWritten(WriteXmlDocumentPackage(file.fileName, source, MonthIndex().SetFromPackedDate(period.startDate),
                                      call.firm->demo1 != 0, kind >= 3 ? kYes : kNo,
                                      kind == 2 || kind == 4 ? kYes : kNo));
}

// The internal vouchers of dates within one month.
void ExportVouchers(dao::CdbDatabase& db, std::int32_t firmId, int, bool vatPayer, QWidget* parent) {
  CExportPg1 period;
  CExportPg2 file("dow_wewn");
  if (!RunExportWizard(period, file, parent)) return;
  CDWSrc source(db, firmId, period.startDate, period.endDate);
  TellWritten(WriteXmlDocumentPackage(file.fileName, source, MonthIndex().SetFromPackedDate(period.startDate),
                                      false, kYes, vatPayer ? kYes : kNo));
}

// The invoices of the series issued in a range and booked in one month; the
// month and the last issue date are kept for the next export.
void ExportInvoices(std::int32_t firmId, const FirmRecord& firm, const std::string& series) {
  CExportPg1b period;
  period.rememberedMonth = static_cast<std::uint16_t>(GetIniInt(false, firmId, "InvExp", "BookMth", 0));
  period.rememberedLast = static_cast<PackedDate>(GetIniInt(false, firmId, "InvExp", "ThruDate", 0));
  CExportPg2 file("faktury");
  if (!RunExportWizard(period, file, nullptr)) return;
  SetIniInt(false, firmId, "InvExp", "BookMth", period.bookingMonth);
  SetIniInt(false, firmId, "InvExp", "ThruDate", static_cast<int>(period.endDate));
  VatPeriods vat;
  PitPeriods pit;
  vat.Load(firmId);
  pit.Load(firmId);
  const int kind = 1 + (vat.AnyFlagged() ? 1 : 0) + 2 * (pit.FormForYear(PackedYear(period.endDate)) & 1);
  std::uint8_t flag = firm.CodeByte();
  if (!flag) flag = 1;
  try {
    DbRef ref;
    OpenFirmDatabase(ref, firmId);
    CInvoiceSrc source(*ref.GetDatabase(), kind, flag, series, period.startDate, period.endDate,
                       period.bookingMonth);
    TellWritten(
        WriteXmlDocumentPackage(file.fileName, source, period.bookingMonth, firm.demo2 != 0, kOmitted, kOmitted));
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
}

}  // namespace

void InstallExportCommands() {
  RegisterExportPictures();
  RegisterDocumentsCommand(doccmd::kExport, ExportDocuments);
  SetVoucherExportRunner(ExportVouchers);
  SetInvoicesExportCommand(ExportInvoices);
}
