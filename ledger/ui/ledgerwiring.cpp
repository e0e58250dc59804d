// The commands of the tax book, the lump-sum record and the analyses as the
// firm list and the documents window start them. Both hand the same entry
// functions the same things; only where those come from differs, so each
// side fills one LedgerTarget and one table runs the commands.
#include "documents/ui/window/frmdocuments.h"
#include "documents/window/docmenus.h"
#include "firms/firmcall.h"
#include "firms/firmrecord.h"
#include "firms/periods.h"
#include "ledger/baddebts/baddebts.h"
#include "ledger/print/ryczaltprint.h"
#include "ledger/reprocess/reprocess.h"
#include "ledger/ui/analysisdlgs.h"
#include "ledger/ui/ledgercommands.h"
#include "ledger/ui/stocktakedlg.h"
#include "shell/firms/firmcommandids.h"
#include "vatregisters/print/taxbookchoice.h"

namespace ledgerwiring_impl {

using namespace firmcmd;

// Both places start these under the same ids.
static_assert(kBookAll == doccmd::kTaxBook && kLumpAll == doccmd::kLumpSumRecord &&
              kBookSummary == doccmd::kBookSummary && kLumpSummary == doccmd::kLumpSumSummary &&
              kIncomeWithStock == doccmd::kIncomeWithStock && kTradeMargin == doccmd::kTradeMargin &&
              kProfitability == doccmd::kProfitability && kStockTakings == doccmd::kStockTakings &&
              kRepeatedNumbers == doccmd::kRepeatedNumbers &&
              kNumberingGaps == doccmd::kNumberingGaps && kEntryDefects == doccmd::kEntryDefects &&
              kCheckContractorsVat == doccmd::kContractorsVatCheck &&
              kRegisterExtract == doccmd::kRegisterExtract);

// The firm, the year and the months a command works on.
struct LedgerTarget {
  std::int32_t firmId = 0;
  const FirmRecord* record = nullptr;  // null where the firm list loads none
  std::string shortName;
  std::string extractName;  // the extract's title: the short name or what stands for it
  std::string nip;
  int registerKind = 0;
  bool vatPayer = false;
  int privateRental = 0;
  int codeByte = 0;
  int year = 0;
  int month = 0;                      // the working month, or the window's
  int firstMonth = 0, lastMonth = 0;  // the months printed
  int presetMonth = 0;                // the month the extract starts with, 0 none
  PackedDate bookStart = 0;           // the start date the book's layout choice takes
};

BadDebtCall BadDebtOf(const LedgerTarget& t) {
  return {t.firmId, t.registerKind, t.privateRental, t.codeByte, t.shortName, t.year, t.month};
}

struct Command {
  int id;
  bool record;  // needs the firm record
  bool window;  // stands in the documents window too
  void (*run)(const LedgerTarget& t);
};

const Command kCommands[] = {
    {kBookAll, false, true,
     [](const LedgerTarget& t) {
       PrintTaxBook(t.firmId, 0, t.shortName, t.bookStart, t.year, t.firstMonth, t.lastMonth);
     }},
    {kLumpAll, false, true,
     [](const LedgerTarget& t) {
       PrintRyczaltRecord(t.firmId, t.shortName, t.year, t.firstMonth, t.lastMonth);
     }},
    {kBookSummary, true, true,
     [](const LedgerTarget& t) {
       const FirmRecord& r = *t.record;
       PrintBookSummary(t.firmId, r.fullName, r.FormatAddress(), r.Nip(), r.Regon(), r.StartDate(),
                        t.year);
     }},
    {kLumpSummary, true, true,
     [](const LedgerTarget& t) {
       const FirmRecord& r = *t.record;
       PrintRyczaltSummaryDispatch(t.firmId, r.fullName, r.FormatAddress(), r.Nip(), r.Regon(),
                                   t.year);
     }},
    {kIncomeWithStock, true, true,
     [](const LedgerTarget& t) {
       const FirmRecord& r = *t.record;
       ReportIncomeWithStock(t.firmId, r.fullName, r.FormatAddress(), r.Nip(), r.Regon(), t.year);
     }},
    {kTradeMargin, false, true,
     [](const LedgerTarget& t) { ReportTradeMargin(t.shortName, t.firmId, t.year); }},
    {kProfitability, false, true,
     [](const LedgerTarget& t) { ReportProfitability(t.shortName, t.firmId, t.year); }},
    {kStockTakings, true, true,
     [](const LedgerTarget& t) {
       EditStockTakings(t.firmId, t.registerKind >= 3, t.year, t.shortName,
                        t.record->FormatAddress(), t.nip);
     }},
    {kRepeatedNumbers, false, true,
     [](const LedgerTarget& t) { ReportRepeatedNumbers(t.firmId, t.shortName, t.year, t.month); }},
    {kNumberingGaps, false, true,
     [](const LedgerTarget& t) { ReportNumberingGaps(t.firmId, t.shortName, t.year, t.month); }},
    {kEntryDefects, false, true,
     [](const LedgerTarget& t) {
       AnalyzeEntryDefects(t.firmId, t.nip, t.shortName, t.year, t.month);
     }},
    {kCheckContractorsVat, false, true,
     [](const LedgerTarget& t) {
       CheckContractorsVatStatus(t.firmId, t.registerKind, t.privateRental, t.codeByte, t.shortName,
                                 t.year, t.month);
     }},
    {kRegisterExtract, false, true,
     [](const LedgerTarget& t) {
       SelectDocuments(t.firmId, t.extractName, t.vatPayer, t.registerKind >= 3, t.privateRental,
                       t.codeByte, t.year, t.presetMonth);
     }},
    {kExchangeDifferences, false, false,
     [](const LedgerTarget& t) {
       ReportExchangeDifferences(t.firmId, t.registerKind, t.privateRental, t.codeByte, t.shortName,
                                 t.year, t.month);
     }},
    {kReceivableRelief, false, false,
     [](const LedgerTarget& t) { ReportOutputVatReliefArt89a(BadDebtOf(t)); }},
    {kReceivableSettled, false, false,
     [](const LedgerTarget& t) { ReportOutputVatIncreaseArt89a(BadDebtOf(t)); }},
    {kLiabilityRelief, false, false,
     [](const LedgerTarget& t) { ReportInputVatCorrectionArt89b(BadDebtOf(t)); }},
    {kLiabilitySettled, false, false,
     [](const LedgerTarget& t) { ReportInputVatIncreaseArt89b(BadDebtOf(t)); }},
    {kRevenueDecrease, false, false,
     [](const LedgerTarget& t) { ReportRevenueDecreaseArt44(BadDebtOf(t)); }},
    {kRevenueIncrease, false, false,
     [](const LedgerTarget& t) { ReportRevenueIncreaseArt44(BadDebtOf(t)); }},
    {kCostsDecrease, false, false, [](const LedgerTarget& t) { ReportCostDecrease(BadDebtOf(t)); }},
    {kCostsIncrease, false, false, [](const LedgerTarget& t) { ReportCostIncrease(BadDebtOf(t)); }},
};

// The firm list gives its current row, the working month (or the month and
// the range it asked) and, for the commands that take it, the firm record.
LedgerTarget FromFirmList(const FirmCall& c) {
  LedgerTarget t;
  t.firmId = c.row.id;
  t.record = c.record;
  t.shortName = c.shortName;
  t.extractName = c.shortName.empty() && c.record ? c.record->fullName : c.shortName;
  t.nip = c.record ? c.record->Nip() : c.row.nip;
  t.registerKind = c.registerKind;
  t.vatPayer = c.row.vatPeriods.AnyFlagged();
  t.privateRental = c.row.privateRental;
  t.codeByte = c.row.codeByte;
  t.year = c.year;
  t.month = c.month;
  t.firstMonth = c.firstMonth;
  t.lastMonth = c.lastMonth;
  return t;
}

// The documents window gives its firm record, year, month and register
// kind; the book and the record print its month, the book with the firm's
// start date.
LedgerTarget FromDocumentsWindow(const DocumentsCall& c) {
  LedgerTarget t;
  t.firmId = c.firmId;
  t.record = c.firm;
  t.shortName = c.firm->ShortName();
  t.extractName = t.shortName.empty() ? c.title : t.shortName;
  t.nip = c.firm->Nip();
  t.registerKind = c.registerKind;
  VatPeriods periods;
  t.vatPayer = periods.Load(c.firmId) && periods.AnyFlagged();
  t.privateRental = c.firm->HasFlag(firmflag::kPrivateRental) ? 1 : 0;
  t.codeByte = c.firm->CodeByte();
  t.year = c.year;
  t.month = c.month;
  t.firstMonth = t.lastMonth = t.presetMonth = c.month;
  t.bookStart = c.firm->StartDate();
  return t;
}

}  // namespace ledgerwiring_impl

using namespace ledgerwiring_impl;

void RegisterLedgerCommands() {
  for (const Command& command : kCommands) {
    RegisterFirmOperation(command.id, [command](FirmCall& c) {
      if (command.record && !c.record) return false;
      command.run(FromFirmList(c));
      return true;
    });
    if (command.window)
      RegisterDocumentsCommand(command.id, [command](const DocumentsCall& c) {
        if (c.firm) command.run(FromDocumentsWindow(c));
      });
  }
  RegisterFirmOperation(firmop::kRecheckCashPit, [](FirmCall& c) {
    FirmRecord firm;
    if (!firm.Load(c.row.id)) return false;
    PitPeriods periods;
    if (!periods.Load(c.row.id)) return false;
    ReprocessCashPitBook(c.row.id, (c.argument & 1) != 0, (c.argument & 2) != 0, firm.EndDate(),
                         periods);
    return true;
  });
}
