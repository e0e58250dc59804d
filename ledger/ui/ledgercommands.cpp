/*
 * Turns a chosen command into a call of the report that does the work: the functions ask for what
 * is still open, end quietly when the user cancels, and hand the answers to a matching range or
 * month function. The five month-range commands test the year before they ask; the two date-range
 * ones test it afterwards, because their dialog can change it. No state is kept between calls
 * here. InstallLedgerUi stands apart: it hooks the subsystem into the shared registries, so it has
 * to run before those hooks are used.
 */
#include "ledger/ui/ledgercommands.h"

#include "base/app/apphelpers.h"
#include "ledger/analyses/analysismonth.h"
#include "baseui/ui/dialogs/daterangedlg.h"
#include "baseui/ui/dialogs/gapparamdlg.h"
#include "baseui/ui/dialogs/monthsel.h"
#include "baseui/ui/dialogs/zakresm.h"
#include "database/folder/stepprogress.h"
#include "database/ui/monitorprogress.h"
#include "ledger/analyses/numbering.h"
#include "ledger/analyses/vatcheck.h"
#include "ledger/analyses/xchgdiff.h"
#include "ledger/print/bookanalyses.h"
#include "ledger/print/summaries.h"
#include "ledger/print/taxbookprint.h"
#include "ledger/stock/stocktake.h"
#include "shell/app/appstate.h"
#include "vatregisters/print/taxbookchoice.h"

namespace {

// The four strings share one type, so a swapped pair would still compile; their order here has to
// follow the fields of FirmHead.
FirmHead HeadOf(const std::string& fullName, const std::string& address, const std::string& nip,
                const std::string& regon) {
  return {fullName, address, nip, regon};
}

}  // namespace

void PrintBookSummary(std::int32_t firmId, const std::string& fullName, const std::string& address,
                      const std::string& nip, const std::string& regon, PackedDate businessStart, int year) {
  // A true result means the year is refused, and the command ends before the user is asked
  // anything.
  if (CheckYearSupported(2005, year)) return;
  int first, last;
  // The two months hold no value until this call succeeds, so nothing may read them on the false
  // path.
  if (!AskMonthRange(first, last)) return;
  PrintBookSummaryRange(firmId, HeadOf(fullName, address, nip, regon), businessStart, year, first, last);
}

void PrintRyczaltSummaryDispatch(std::int32_t firmId, const std::string& fullName, const std::string& address,
                                 const std::string& nip, const std::string& regon, int year) {
  if (CheckYearSupported(2005, year)) return;
  int first, last;
  if (!AskMonthRange(first, last)) return;
  PrintRyczaltSummaryRange(firmId, HeadOf(fullName, address, nip, regon), year, first, last);
}

void ReportTradeMargin(const std::string& firmName, std::int32_t firmId, int year) {
  if (CheckYearSupported(2005, year)) return;
  int first, last;
  if (!AskMonthRange(first, last)) return;
  ReportTradeMarginRange(firmName, firmId, year, first, last);
}

void ReportProfitability(const std::string& firmName, std::int32_t firmId, int year) {
  // The limit handed over is 2007, not the 2005 of the trade margin report, so the two commands
  // can differ in the years they accept.
  if (CheckYearSupported(2007, year)) return;
  int first, last;
  if (!AskMonthRange(first, last)) return;
  ReportProfitabilityRange(firmName, firmId, year, first, last);
}

void ReportIncomeWithStock(std::int32_t firmId, const std::string& fullName, const std::string& address,
                           const std::string& nip, const std::string& regon, int year) {
  if (CheckYearSupported(2007, year)) return;
  int first, last;
  if (!AskMonthRange(first, last)) return;
  ReportIncomeWithStockRange(firmId, HeadOf(fullName, address, nip, regon), year, first, last);
}

void ReportRepeatedNumbers(std::int32_t firmId, const std::string& firmName, int year, int month) {
  // Has to come before the dates are built, since a month of 0 would give no valid first day. With
  // February 2024 the dialog then opens on 1 to 29 February.
  DefaultAnalysisMonth(year, month);
  CDateRangeDlg dlg;
  dlg.from = MakePackedDate(year, month, 1);
  dlg.to = PackedLastDayOfMonth(year, month);
  if (dlg.DoModal() != IDOK) return;
  // Tests the year of the start date the user confirmed, not the year passed in, which the dialog
  // may have left behind.
  if (CheckYearSupported(2005, PackedYear(dlg.from))) return;
  ReportRepeatedNumbersRange(firmId, firmName, dlg.from, dlg.to);
}

void ReportNumberingGaps(std::int32_t firmId, const std::string& firmName, int year, int month) {
  DefaultAnalysisMonth(year, month);
  CGapParamDlg dlg;
  dlg.from = MakePackedDate(year, month, 1);
  dlg.to = PackedLastDayOfMonth(year, month);
  if (dlg.DoModal() != IDOK) return;
  if (CheckYearSupported(2005, PackedYear(dlg.from))) return;
  ReportNumberingGapsRange(firmId, firmName, dlg.from, dlg.to, dlg.pattern.toStdString());
}

void CheckContractorsVatStatus(std::int32_t firmId, int bookingA, int bookingB, int bookingC,
                               const std::string& firmName, int year, int month) {
  // The year and month go in as the preset and come back as the choice, so the call below uses the
  // user's month.
  if (!AskMonth(year, month)) return;
  CheckContractorsVatStatusMonth(firmId, bookingA, bookingB, bookingC, firmName, year, month);
}

void ReportExchangeDifferences(std::int32_t firmId, int registerKind, int lumpSumFlag, int ratePosition,
                               const std::string& firmName, int year, int month) {
  if (!AskMonth(year, month)) return;
  ReportExchangeDifferencesMonth(firmId, registerKind, lumpSumFlag, ratePosition, firmName, year, month);
}

void InstallLedgerUi() {
  SetTaxBookPrinters(
      [](std::int32_t firmId, long, const std::string& name, int year, int month) {
        PrintTaxBookLayout1(firmId, name, year, month);
      },
      [](std::int32_t firmId, long, const std::string& name, int year, int first, int last) {
        PrintTaxBookLayout2(firmId, name, year, first, last);
      });
  // The scans the user may stop; another subsystem's window stays when one is
  // installed already.
  StepProgressFactory previous =
      SetCancellableProgressFactory([] { return std::make_unique<MonitorProgress>(true); });
  // Installing returns the factory that was there before. If there was one, it is put back and the
  // one just set is dropped; if there was none, the new one stays.
  if (previous) SetCancellableProgressFactory(std::move(previous));
  RegisterLedgerCommands();
  InstallStockTakeReader();
}
