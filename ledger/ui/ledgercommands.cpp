#include "ledger/ui/ledgercommands.h"

#include "base/app/apphelpers.h"
#include "ledger/analyses/analysismonth.h"
#include "base/ui/dialogs/daterangedlg.h"
#include "base/ui/dialogs/gapparamdlg.h"
#include "base/ui/dialogs/monthsel.h"
#include "base/ui/dialogs/zakresm.h"
#include "base/ui/progress/monitor.h"
#include "database/folder/stepprogress.h"
#include "firms/firmrecord.h"
#include "firms/periods.h"
#include "ledger/analyses/numbering.h"
#include "ledger/analyses/vatcheck.h"
#include "ledger/analyses/xchgdiff.h"
#include "ledger/baddebts/baddebts.h"
#include "ledger/print/bookanalyses.h"
#include "ledger/print/ryczaltprint.h"
#include "ledger/print/summaries.h"
#include "ledger/print/taxbookprint.h"
#include "ledger/reprocess/reprocess.h"
#include "ledger/ui/analysisdlgs.h"
#include "ledger/ui/stocktakedlg.h"
#include "shell/app/appstate.h"
#include "shell/firms/firmcommandids.h"
#include "shell/firms/firmoperations.h"
#include "vatregisters/print/taxbookchoice.h"

namespace {

// The month range of the year asked in "Okres rozliczeń"; false on Cancel.
bool AskRange(int& first, int& last) {
  CZakresM dlg;
  if (dlg.DoModal() != IDOK) return false;
  first = dlg.GetFirst();
  last = dlg.GetLast();
  return true;
}

bool AskOneMonth(int& year, int& month) {
  short y = static_cast<short>(year);
  std::uint8_t m = static_cast<std::uint8_t>(month);
  if (!AskMonth(&y, &m, false, false)) return false;
  year = y;
  month = m;
  return true;
}


FirmHead HeadOf(const std::string& fullName, const std::string& address, const std::string& nip,
                const std::string& regon) {
  return {fullName, address, nip, regon};
}

// A progress window the user may stop, for the scans over many documents.
class StoppableProgress : public StepProgress {
 public:
  StoppableProgress() : monitor_(true) { monitor_.Show(); }
  ~StoppableProgress() override { monitor_.Close(); }
  void SetRange(int total) override {
    monitor_.SetRange(total);
    PumpMessages();
  }
  void SetPos(int pos) override {
    monitor_.SetPos(pos);
    PumpMessages();
  }
  void SetText(std::string_view text) override {
    monitor_.SetText(text);
    PumpMessages();
  }
  bool Cancelled() const override {
    PumpMessages();
    return monitor_.IsCancelled();
  }

 private:
  CMonitor monitor_;
};

BadDebtCall CallOf(const FirmCall& call) {
  return {call.row.id, call.registerKind, call.row.privateRental, call.row.codeByte, call.shortName,
          call.year, call.month};
}

void RegisterFirmListOperations() {
  using namespace firmcmd;
  RegisterFirmOperation(kBookAll, [](FirmCall& c) {
    PrintTaxBook(c.row.id, 0, c.shortName, 0, c.year, c.firstMonth, c.lastMonth);
    return true;
  });
  RegisterFirmOperation(kLumpAll, [](FirmCall& c) {
    PrintRyczaltRecord(c.row.id, c.shortName, c.year, c.firstMonth, c.lastMonth);
    return true;
  });
  RegisterFirmOperation(kBookSummary, [](FirmCall& c) {
    if (!c.record) return false;
    PrintBookSummary(c.row.id, c.record->fullName, c.record->FormatAddress(), c.record->Nip(),
                     c.record->Regon(), c.record->StartDate(), c.year);
    return true;
  });
  RegisterFirmOperation(kLumpSummary, [](FirmCall& c) {
    if (!c.record) return false;
    PrintRyczaltSummaryDispatch(c.row.id, c.record->fullName, c.record->FormatAddress(), c.record->Nip(),
                                c.record->Regon(), c.year);
    return true;
  });
  RegisterFirmOperation(kIncomeWithStock, [](FirmCall& c) {
    if (!c.record) return false;
    ReportIncomeWithStock(c.row.id, c.record->fullName, c.record->FormatAddress(), c.record->Nip(),
                          c.record->Regon(), c.year);
    return true;
  });
  RegisterFirmOperation(kTradeMargin, [](FirmCall& c) {
    ReportTradeMargin(c.shortName, c.row.id, c.year);
    return true;
  });
  RegisterFirmOperation(kProfitability, [](FirmCall& c) {
    ReportProfitability(c.shortName, c.row.id, c.year);
    return true;
  });
  RegisterFirmOperation(kStockTakings, [](FirmCall& c) {
    PitPeriods periods;
    periods.Load(c.row.id);
    const std::string address = c.record ? c.record->FormatAddress() : std::string();
    EditStockTakings(c.row.id, (periods.FormForYear(c.year) & 1) != 0, c.year, c.shortName, address, c.row.nip);
    return true;
  });
  RegisterFirmOperation(kRepeatedNumbers, [](FirmCall& c) {
    ReportRepeatedNumbers(c.row.id, c.shortName, c.year, c.month);
    return true;
  });
  RegisterFirmOperation(kNumberingGaps, [](FirmCall& c) {
    ReportNumberingGaps(c.row.id, c.shortName, c.year, c.month);
    return true;
  });
  RegisterFirmOperation(kEntryDefects, [](FirmCall& c) {
    AnalyzeEntryDefects(c.row.id, c.row.nip, c.shortName, c.year, c.month);
    return true;
  });
  RegisterFirmOperation(kCheckContractorsVat, [](FirmCall& c) {
    CheckContractorsVatStatus(c.row.id, c.registerKind, c.row.privateRental, c.row.codeByte, c.shortName, c.year,
                              c.month);
    return true;
  });
  RegisterFirmOperation(kExchangeDifferences, [](FirmCall& c) {
    ReportExchangeDifferences(c.row.id, c.registerKind, c.row.privateRental, c.row.codeByte, c.shortName, c.year,
                              c.month);
    return true;
  });
  RegisterFirmOperation(kRegisterExtract, [](FirmCall& c) {
    const bool vat = c.registerKind == 2 || c.registerKind == 4;
    const bool book = c.registerKind >= 3;
    SelectDocuments(c.row.id, c.shortName, vat, book, c.row.privateRental, c.row.codeByte, c.year, 0);
    return true;
  });
  const struct {
    int id;
    void (*run)(const BadDebtCall&);
  } debts[] = {{kReceivableRelief, ReportOutputVatReliefArt89a},
               {kReceivableSettled, ReportOutputVatIncreaseArt89a},
               {kLiabilityRelief, ReportInputVatCorrectionArt89b},
               {kLiabilitySettled, ReportInputVatIncreaseArt89b},
               {kRevenueDecrease, ReportRevenueDecreaseArt44},
               {kRevenueIncrease, ReportRevenueIncreaseArt44},
               {kCostsDecrease, ReportCostDecrease},
               {kCostsIncrease, ReportCostIncrease}};
  for (const auto& d : debts) {
    auto run = d.run;
    RegisterFirmOperation(d.id, [run](FirmCall& c) {
      run(CallOf(c));
      return true;
    });
  }
  RegisterFirmOperation(firmop::kRecheckCashPit, [](FirmCall& c) {
    FirmRecord firm;
    if (!firm.Load(c.row.id)) return false;
    PitPeriods periods;
    if (!periods.Load(c.row.id)) return false;
    ReprocessCashPitBook(c.row.id, (c.argument & 1) != 0, (c.argument & 2) != 0, firm.EndDate(), periods);
    return true;
  });
}

}  // namespace

void PrintBookSummary(std::int32_t firmId, const std::string& fullName, const std::string& address,
                      const std::string& nip, const std::string& regon, PackedDate businessStart, int year) {
  if (CheckYearSupported(2005, year)) return;
  int first, last;
  if (!AskRange(first, last)) return;
  PrintBookSummaryRange(firmId, HeadOf(fullName, address, nip, regon), businessStart, year, first, last);
}

void PrintRyczaltSummaryDispatch(std::int32_t firmId, const std::string& fullName, const std::string& address,
                                 const std::string& nip, const std::string& regon, int year) {
  if (CheckYearSupported(2005, year)) return;
  int first, last;
  if (!AskRange(first, last)) return;
  PrintRyczaltSummaryRange(firmId, HeadOf(fullName, address, nip, regon), year, first, last);
}

void ReportTradeMargin(const std::string& firmName, std::int32_t firmId, int year) {
  if (CheckYearSupported(2005, year)) return;
  int first, last;
  if (!AskRange(first, last)) return;
  ReportTradeMarginRange(firmName, firmId, year, first, last);
}

void ReportProfitability(const std::string& firmName, std::int32_t firmId, int year) {
  if (CheckYearSupported(2007, year)) return;
  int first, last;
  if (!AskRange(first, last)) return;
  ReportProfitabilityRange(firmName, firmId, year, first, last);
}

void ReportIncomeWithStock(std::int32_t firmId, const std::string& fullName, const std::string& address,
                           const std::string& nip, const std::string& regon, int year) {
  if (CheckYearSupported(2007, year)) return;
  int first, last;
  if (!AskRange(first, last)) return;
  ReportIncomeWithStockRange(firmId, HeadOf(fullName, address, nip, regon), year, first, last);
}

void ReportRepeatedNumbers(std::int32_t firmId, const std::string& firmName, int year, int month) {
  DefaultAnalysisMonth(year, month);
  CDateRangeDlg dlg;
  dlg.from = MakePackedDate(year, month, 1);
  dlg.to = PackedLastDayOfMonth(year, month);
  if (dlg.DoModal() != IDOK) return;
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
  if (!AskOneMonth(year, month)) return;
  CheckContractorsVatStatusMonth(firmId, bookingA, bookingB, bookingC, firmName, year, month);
}

void ReportExchangeDifferences(std::int32_t firmId, int registerKind, int lumpSumFlag, int ratePosition,
                               const std::string& firmName, int year, int month) {
  if (!AskOneMonth(year, month)) return;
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
      SetCancellableProgressFactory([] { return std::make_unique<StoppableProgress>(); });
  if (previous) SetCancellableProgressFactory(std::move(previous));
  RegisterFirmListOperations();
}
