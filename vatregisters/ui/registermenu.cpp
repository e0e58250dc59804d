/*
 * Maps a command id from the register menus to the report that serves it. One switch decides
 * whether the id belongs here at all, the reports right is then checked once for the firm, and a
 * second switch starts the report with the firm, period and booking options of the call. The
 * result tells only whether the id was recognised, not whether a report was produced.
 */
#include "vatregisters/ui/registermenu.h"

#include "vatregisters/print/othertransactions.h"
#include "vatregisters/print/purchaseregisters.h"
#include "vatregisters/print/salesregister.h"
#include "vatregisters/print/vatsummaries.h"
#include "vatregisters/print/yearlycorrection.h"
#include "vatregisters/routines/rights.h"
#include "vatregisters/ui/kluczdlg.h"

bool RunRegisterMenuCommand(int command, const RegisterMenuCall& c) {
  using namespace regmenu;
  const SummaryFirm firm{c.firmId, c.firmName, c.address, c.nip, c.regon};
  // Runs before the rights check, so a foreign id returns false without the check being made. A
  // new command needs a case in both switches: left out here it counts as foreign, left out below
  // it returns true and does nothing.
  switch (command) {
    case kSales: case kPurchases: case kFixedAssets: case kTradeGoods: case kNonDeductible:
    case kVehicleVat: case kOtherTransactions: case kUnpaid: case kRefundLimits:
    case kSalesSummary: case kPurchaseSummary: case kAssetSummary: case kOtherSummary:
    case kInputVatCorrection: case kSalesSplit:
      break;
    default:
      return false;
  }
  // A refused right still returns true, because the id was recognised.
  if (!CheckFirmRight(kRightReports, c.firmId)) return true;
  switch (command) {
    case kSales:
      PrintSalesRegisterColumns(c.firmId, c.registerKind, c.optionFlag, c.optionValue, c.firmName,
                                c.year, c.firstMonth, c.lastMonth);
      break;
    case kPurchases:
    case kFixedAssets:
      // lastMonth is passed twice, so firstMonth of the call has no effect: for March both
      // arguments are 3.
      PrintVatFixedAssetRegister(c.firmId, c.firmName, c.year, c.lastMonth, c.lastMonth,
                                 command == kFixedAssets);
      break;
    case kTradeGoods:
      PrintTradeGoodsPurchaseRegister(c.firmId, c.firmName, c.year, c.lastMonth);
      break;
    case kNonDeductible:
      PrintNonDeductibleVatReport(c.firmId, c.firmName, c.year, c.lastMonth);
      break;
    case kVehicleVat:
      ReportVehicleExpenseVat(c.firmId, c.registerKind, c.optionFlag, c.optionValue, c.firmName,
                              c.year, c.lastMonth);
      break;
    case kOtherTransactions:
      PrintOtherVatTransactions(c.firmId, c.registerKind, c.optionFlag, c.optionValue,
                                c.firmName, c.year, c.firstMonth, c.lastMonth);
      break;
    case kUnpaid:
      PrintVatFromUnpaidReceivables(c.firmId, c.firmName, c.year, c.lastMonth);
      break;
    case kRefundLimits:
      PrintVatRefundLimits(c.firmId, c.firmName, c.year, c.lastMonth);
      break;
    case kSalesSummary:
      ReportSalesRegisterSummary(firm, c.year, c.firstMonth, c.lastMonth);
      break;
    case kPurchaseSummary:
      ReportPurchaseRegisterSummaryOther(firm, c.year, c.firstMonth, c.lastMonth);
      break;
    case kAssetSummary:
      ReportPurchaseRegisterSummaryFixedAssets(firm, c.year, c.firstMonth, c.lastMonth);
      break;
    case kOtherSummary:
      ReportOtherTransactionsSummary(c.firmId, c.firmName, c.year, c.firstMonth, c.lastMonth);
      break;
    case kInputVatCorrection:
      ReportYearlyInputVatCorrection(c.firmId, c.firmName, c.year);
      break;
    case kSalesSplit:
      // Kind 4 passes true here and kind 2 passes false.
      RunSalesSplit(c.firmId, c.firmName, c.registerKind > 2, false, 1, c.year, c.lastMonth);
      break;
  }
  return true;
}
