// The firm list's commands of the VAT registers, registered by command id.
// The firm list has checked the right of the command, asked the month,
// quarter or range the command takes, refused years the command does not
// support and loaded the firm record where the command needs it.
#include "base/app/apphelpers.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/dialogs/monthsel.h"
#include "baseui/ui/dialogs/zakresm.h"
#include "firms/firmcall.h"
#include "firms/firmrecord.h"
#include "shell/firms/firmcommandids.h"
#include "shell/firms/firmwindows.h"
#include "vatregisters/oss/ossregister.h"
#include "vatregisters/print/othertransactions.h"
#include "vatregisters/print/purchaseregisters.h"
#include "vatregisters/print/salesregister.h"
#include "vatregisters/print/vatsummaries.h"
#include "vatregisters/print/yearlycorrection.h"
#include "vatregisters/ui/kluczdlg.h"
#include "vatregisters/ui/osswindow.h"
#include "vatregisters/ui/vatregistersui.h"

namespace {

SummaryFirm FirmOf(const FirmCall& call) {
  SummaryFirm firm;
  firm.id = call.row.id;
  if (call.record) {
    firm.name = call.record->fullName.empty() ? call.record->ShortName() : call.record->fullName;
    firm.address = call.record->FormatAddress();
    firm.nip = call.record->Nip();
    firm.regon = call.record->Regon();
  } else {
    firm.name = call.shortName;
  }
  return firm;
}

// The month of a command the firm list hands over with the working month.
bool AskCallMonth(FirmCall& call) {
  short year = static_cast<short>(call.year);
  std::uint8_t month = static_cast<std::uint8_t>(call.month);
  if (!AskMonth(&year, &month, false, false)) return false;
  call.year = year;
  call.month = month;
  return true;
}

}  // namespace

void RegisterVatRegistersFirmOperations() {
  // The booking options the correction reports hand on: the register kind of
  // the year, no private rental, the first lump-sum rate.
  RegisterFirmOperation(firmcmd::kSalesAll, [](FirmCall& call) {
    PrintSalesRegisterColumns(call.row.id, call.row.RegisterKind(call.year), 0, 1, call.shortName,
                              call.year, call.firstMonth, call.lastMonth);
    return true;
  });
  RegisterFirmOperation(firmcmd::kOtherAll, [](FirmCall& call) {
    PrintOtherVatTransactions(call.row.id, call.row.RegisterKind(call.year), 0, 1, call.shortName,
                              call.year, call.firstMonth, call.lastMonth);
    return true;
  });
  RegisterFirmOperation(firmcmd::kVatFromUnpaid, [](FirmCall& call) {
    PrintVatFromUnpaidReceivables(call.row.id, call.shortName, call.year, call.month);
    return true;
  });
  RegisterFirmOperation(firmcmd::kVatRefundLimits, [](FirmCall& call) {
    if (!AskCallMonth(call)) return false;
    PrintVatRefundLimits(call.row.id, call.shortName, call.year, call.month);
    return true;
  });
  RegisterFirmOperation(firmcmd::kCashMethodRevenue, [](FirmCall& call) {
    if (!AskCallMonth(call)) return false;
    ReportCashMethodRevenue(call.row.id, call.row.RegisterKind(call.year), 0, 1, call.shortName,
                            call.year, call.month);
    return true;
  });
  RegisterFirmOperation(firmcmd::kPurchaseAll, [](FirmCall& call) {
    PrintVatFixedAssetRegister(call.row.id, call.shortName, call.year, call.firstMonth,
                               call.lastMonth, false);
    return true;
  });
  RegisterFirmOperation(firmcmd::kAssetPurchaseAll, [](FirmCall& call) {
    PrintVatFixedAssetRegister(call.row.id, call.shortName, call.year, call.firstMonth,
                               call.lastMonth, true);
    return true;
  });
  auto summary = [](void (*print)(const SummaryFirm&, int, int, int)) {
    return [print](FirmCall& call) {
      if (CheckYearSupported(2005, call.year)) return false;
      int first = 1, last = 12;
      if (!AskMonthRange(first, last)) return false;
      print(FirmOf(call), call.year, first, last);
      return true;
    };
  };
  RegisterFirmOperation(firmcmd::kSalesSummary, summary(&ReportSalesRegisterSummary));
  RegisterFirmOperation(firmcmd::kPurchaseSummary, summary(&ReportPurchaseRegisterSummaryOther));
  RegisterFirmOperation(firmcmd::kAssetPurchaseSummary,
                        summary(&ReportPurchaseRegisterSummaryFixedAssets));
  RegisterFirmOperation(firmcmd::kOtherSummary, [](FirmCall& call) {
    int first = 1, last = 12;
    if (call.year >= 2005 && OtherTransactionsSummaryAsksMonths(call.year) &&
        !AskMonthRange(first, last))
      return false;
    ReportOtherTransactionsSummary(call.row.id, call.shortName, call.year, first, last);
    return true;
  });
  RegisterFirmOperation(firmcmd::kInputVatCorrection, [](FirmCall& call) {
    ReportYearlyInputVatCorrection(call.row.id, call.shortName, call.year);
    return true;
  });
  RegisterFirmOperation(firmcmd::kSalesSplit, [](FirmCall& call) {
    RunSalesSplit(call.row.id, call.shortName, call.registerKind > 2, false, 1, call.year,
                  call.month);
    return true;
  });
  RegisterFirmOperation(firmcmd::kOssRegister, [](FirmCall& call) {
    OpenOssRegister(call.row.id, call.shortName, call.displayName,
                    CurrentTabCaptionOptions().kindWord);
    return true;
  });
  RegisterFirmOperation(firmcmd::kViuDoReport, [](FirmCall& call) {
    oss::ReportOssForViuDo(call.row.id, call.shortName, call.year, call.month);
    return true;
  });
}
