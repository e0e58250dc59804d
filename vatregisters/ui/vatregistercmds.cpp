// The VAT registers' printouts, summaries and the sales division started
// from the documents window.
#include "vatregisters/ui/vatregistersui.h"

#include <QWidget>

#include "base/app/apphelpers.h"
#include "baseui/ui/dialogs/monthsel.h"
#include "documents/ui/window/frmdocuments.h"
#include "documents/window/docmenus.h"
#include "firms/firmrecord.h"
#include "vatregisters/print/othertransactions.h"
#include "vatregisters/print/purchaseregisters.h"
#include "vatregisters/print/salesregister.h"
#include "vatregisters/print/vatsummaries.h"
#include "vatregisters/print/yearlycorrection.h"
#include "vatregisters/ui/kluczdlg.h"

namespace vatregistercmds_impl {

// The month asked, preset to the window's; false when the user cancels.
bool AskWindowMonth(const DocumentsCall& c, int& year, int& month) {
  short y = static_cast<short>(c.year);
  std::uint8_t m = static_cast<std::uint8_t>(c.month);
  if (!AskMonth(&y, &m, false, false)) return false;
  year = y;
  month = m;
  return true;
}

int FlagBit(const DocumentsCall& c) { return c.firm->HasFlag(firmflag::kPrivateRental) ? 1 : 0; }

SummaryFirm Summary(const DocumentsCall& c) {
  SummaryFirm f;
  f.id = c.firmId;
  f.name = c.firm->fullName.empty() ? c.firm->ShortName() : c.firm->fullName;
  f.address = c.firm->FormatAddress();
  f.nip = c.firm->Nip();
  f.regon = c.firm->Regon();
  return f;
}

}  // namespace vatregistercmds_impl

using namespace vatregistercmds_impl;

void RegisterVatRegisterDocumentsCommands() {
  using namespace doccmd;
  RegisterDocumentsCommand(kSalesRegister, [](const DocumentsCall& c) {
    int year = 0, month = 0;
    if (!AskWindowMonth(c, year, month)) return;
    PrintSalesRegisterColumns(c.firmId, c.registerKind, FlagBit(c), c.firm->CodeByte(),
                              c.firm->ShortName(), year, month, month);
  });
  for (int id : {kFixedAssetPurchases, kOtherPurchases})
    RegisterDocumentsCommand(id, [id](const DocumentsCall& c) {
      int year = 0, month = 0;
      if (!AskWindowMonth(c, year, month)) return;
      PrintVatFixedAssetRegister(c.firmId, c.firm->ShortName(), year, month, month,
                                 id == kFixedAssetPurchases);
    });
  RegisterDocumentsCommand(kGoodsPurchases, [](const DocumentsCall& c) {
    int year = 0, month = 0;
    if (!AskWindowMonth(c, year, month)) return;
    PrintGoodsPurchaseRegister(c.firmId, c.firm->ShortName(), year, month);
  });
  RegisterDocumentsCommand(kOtherTransactions, [](const DocumentsCall& c) {
    PrintOtherVatTransactions(c.firmId, c.registerKind, FlagBit(c), c.firm->CodeByte(),
                              c.firm->ShortName(), c.year, c.month, c.month);
  });
  RegisterDocumentsCommand(kVehicleVatNotDeducted, [](const DocumentsCall& c) {
    ReportVehicleVatNotDeducted(c.firmId, c.registerKind, FlagBit(c), c.firm->CodeByte(),
                                c.firm->ShortName(), c.year, c.month);
  });
  RegisterDocumentsCommand(kNonDeductibleVat, [](const DocumentsCall& c) {
    ReportNonDeductibleVat(c.firmId, c.firm->ShortName(), c.year, c.month);
  });
  RegisterDocumentsCommand(kSalesSummary, [](const DocumentsCall& c) {
    if (!CheckYearSupported(2005, c.year)) ReportSalesRegisterSummary(Summary(c), c.year, 1, 12);
  });
  RegisterDocumentsCommand(kFixedAssetSummary, [](const DocumentsCall& c) {
    if (!CheckYearSupported(2005, c.year))
      ReportPurchaseRegisterSummaryFixedAssets(Summary(c), c.year, 1, 12);
  });
  RegisterDocumentsCommand(kOtherPurchaseSummary, [](const DocumentsCall& c) {
    if (!CheckYearSupported(2005, c.year))
      ReportPurchaseRegisterSummaryOther(Summary(c), c.year, 1, 12);
  });
  RegisterDocumentsCommand(kOtherTransactionsSummary, [](const DocumentsCall& c) {
    ReportOtherTransactionsSummary(c.firmId, c.firm->ShortName(), c.year);
  });
  RegisterDocumentsCommand(kInputVatCorrection, [](const DocumentsCall& c) {
    ReportYearlyInputVatCorrection(c.firmId, c.firm->ShortName(), c.year - 1);
  });
  RegisterDocumentsCommand(kRefundLimits, [](const DocumentsCall& c) {
    PrintVatRefundLimits(c.firmId, c.firm->ShortName(), c.year, c.month);
  });
  RegisterDocumentsCommand(kVatFromUnpaid, [](const DocumentsCall& c) {
    int year = 0, month = 0;
    if (!AskWindowMonth(c, year, month)) return;
    PrintVatFromUnpaidReceivables(c.firmId, c.firm->ShortName(), year, month);
  });
  RegisterDocumentsCommand(kSalesDivision, [](const DocumentsCall& c) {
    if (CheckYearSupported(2005, c.year)) return;
    CKluczDlg dlg(c.firmId, c.firm->ShortName(), c.registerKind > 2, FlagBit(c) != 0,
                  c.firm->CodeByte(), c.year, c.month, c.parent);
    dlg.DoModal();
  });
}
