/*
 * Decides which firm list commands are enabled, whether one may run now, and carries it out. One
 * table gives each command its enabling rule and user right; a second describes the questions and
 * data for commands that only hand a call to a registered operation. RunFirmCommand passes through
 * FirmCommandMayRun, which builds a state from the set's current row and the working year, then
 * checks rule, registration, row and right in that order. Commands with a case of their own go to
 * their function, the rest through RunPlainCall to CallFirmOperation.
 */
#include "firmlist/firmcommands.h"

#include "base/app/apphelpers.h"
#include "base/app/runprogram.h"
#include "base/app/workmonth.h"
#include "base/msgbox/msgbox.h"
#include "firmlist/firmdeclarations.h"
#include "firmlist/firmmaintenance.h"
#include "firmlist/firmmenu.h"
#include "firmlist/firmopeners.h"
#include "firmlist/firmset.h"
#include "firms/firmcall.h"
#include "firms/firmrecord.h"
#include "shell/app/appstate.h"
#include "shell/app/moduleswitches.h"
#include "shell/firms/firmcommandids.h"
#include "shell/users/rights.h"

namespace {

using namespace firmcmd;
using R = FirmRule;
constexpr int kAdmin = kRightAdministrator;

// Each entry is the command, the rule that enables it and the right it needs. A plain number is
// the option passed to CheckUserRight in class 2 for the current firm, so kVat7 asks for (2, 2,
// firm id). An id absent from the table is neither enabled nor run, and of two entries with the
// same id only the first would count.
const FirmCommandDef kFirmCommands[] = {
    // Firmy
    {kNew, R::kAlways, kAdmin},
    {kEdit, R::kRows, 1},
    {kDelete, R::kRows, 4},
    {kDeleteNoMenu, R::kAlways, 4},
    {kVatDeclarationsReport, R::kNotHere, kRightNone},
    {kSetMarking, R::kRows, 1},
    {kEditMarkingSet, R::kAlways, kAdmin},
    {kClearMarkings, R::kRows, kRightNone},
    {kAllFirms, R::kAlways, kRightNone},
    {kPickFirm, R::kAlways, kRightNone},
    {kSortByName, R::kRows, kRightNone},
    {kSortByNip, R::kRows, kRightNone},
    {kSortByAlias, R::kRows, kRightNone},
    {kCutRow, R::kRows, kRightNone},
    {kPasteRow, R::kClipboard, kRightNone},
    {kSaveSet, R::kAlways, kRightNone},
    {kFind, R::kRows, kRightNone},
    {kFindNext, R::kRows, kRightNone},
    {kClose, R::kAlways, kRightNone},
    // Operacje
    {kDocuments, R::kRows, 1},
    {kPaymentIn, R::kRows, kRightNone},
    {kPaymentOut, R::kRows, kRightNone},
    {kNumbering, R::kRows, 1},
    {kInvoices, R::kRows, 5},
    {kInvoicesButton, R::kRows, 5},
    {kInternalVouchers, R::kRowsBook, 1},
    {kMileageRecord, R::kRows, 1},
    {kVehicleSettlement, R::kRows, 3},
    {kFixedAssets, R::kRows, 1},
    {kEquipment, R::kRows, 1},
    {kStockTakings, R::kRows, 1},
    {kStockSheetPdf, R::kRows, kRightNone},
    {kBookNewPdf, R::kRowsBook, kRightNone},
    {kBookOldPdf, R::kRowsBook, kRightNone},
    {kCorrectionNotePdf, R::kRowsVat, kRightNone},
    {kPortalUpload, R::kAlways, 7},
    {kDeclarationRegister, R::kRows, 9},
    {kEmployees, R::kRows, 8},
    {kPayroll, R::kRows, 8},
    {kMonthClosing, R::kRows, 6},
    {kPit4, R::kRows, 8},
    {kPit4Advances, R::kRows, 8},
    {kPit4R, R::kRows, 8},
    {kPit8AR, R::kRows, 8},
    {kDaysOff, R::kRows, 8},
    {kDraExport, R::kRows, 8},
    {kZpaZfaExport, R::kRows, 8},
    {kOssRegister, R::kRows, 1},
    {kViuDoReport, R::kRows, 3},
    {kViuDo, R::kRows, 3},
    {kAccounts, R::kRows, 1},
    {kAssignAccountSet, R::kRows, 1},
    {kContractors, R::kRows, 1},
    {kBankAccounts, R::kRows, 1},
    {kNotes, R::kNotes, 1},
    {kPartnerLink, R::kRows, kRightNone},
    {kTransferOrdinary, R::kRows, kRightNone},
    {kTransferZus, R::kRows, kRightNone},
    {kTransferTax, R::kRows, kRightNone},
    {kRenumberRegisters, R::kRows, kRightNone},
    {kRefreshVatNumbers, R::kRows, kRightNone},
    {kCompact, R::kRows, kAdmin},
    {kRepair, R::kRows, kAdmin},
    {kExportFirm, R::kRows, 1},
    {kImportNew, R::kAlways, kAdmin},
    {kImportOver, R::kRows, kAdmin},
    // Analizy
    {kRepeatedNumbers, R::kRows, 3},
    {kNumberingGaps, R::kRows, 3},
    {kEntryDefects, R::kRows, 3},
    {kAccountEntries, R::kRows, 3},
    {kBookSummary, R::kRowsBook, 3},
    {kBookAll, R::kRowsBook, 3},
    {kJpkPkpir, R::kRowsBook, 3},
    {kLumpSummary, R::kRowsLumpSum, 3},
    {kLumpAll, R::kRowsLumpSum, 3},
    {kJpkEwp, R::kRowsLumpSum, 3},
    {kCashMethodRevenue, R::kAlways, 3},
    {kIncomeWithStock, R::kRowsBook, 3},
    {kTradeMargin, R::kRowsBook, 3},
    {kProfitability, R::kRowsBook, 3},
    {kSalesSummary, R::kRowsVat, 3},
    {kSalesAll, R::kRowsVat, 3},
    {kPurchaseSummary, R::kRowsVat, 3},
    {kPurchaseAll, R::kRowsVat, 3},
    {kAssetPurchaseSummary, R::kRowsVat, 3},
    {kAssetPurchaseAll, R::kRowsVat, 3},
    {kOtherSummary, R::kRows, 3},
    {kOtherAll, R::kRows, 3},
    {kCheckContractorsVat, R::kRowsVat, 3},
    {kVat7, R::kRowsVat, 2},
    {kDeductionProportion, R::kRowsVat, 2},
    {kInputVatCorrection, R::kRowsVat, 2},
    {kVat8, R::kRows, 2},
    {kVat9M, R::kRows, 2},
    {kVatUe, R::kRows, 3},
    {kVatUek, R::kRows, 3},
    {kVat27, R::kRowsVat, 3},
    {kVat12, R::kRowsVat, 2},
    // The "Złe długi" pop-ups go grey as wholes with their first items.
    {kReceivableRelief, R::kRowsVat, 3},
    {kReceivableSettled, R::kRowsVat, 3},
    {kLiabilityRelief, R::kRowsVat, 3},
    {kLiabilitySettled, R::kRowsVat, 3},
    {kJpkVat, R::kRowsVat, 3},
    {kJpkV7, R::kRowsVat, 3},
    {kRevenueDecrease, R::kRowsBook2020, 3},
    {kRevenueIncrease, R::kRowsBook2020, 3},
    {kCostsDecrease, R::kRowsBook, 3},
    {kCostsIncrease, R::kRowsBook, 3},
    {kExchangeDifferences, R::kRows, 3},
    {kVatRefundLimits, R::kRowsVat, 3},
    {kVatFromUnpaid, R::kRowsVat, 3},
    {kRegisterExtract, R::kRows, 3},
    {kSalesSplit, R::kRowsVat, 3},
    {kOwnersList, R::kRows, 3},
    {kContractList, R::kRows, 8},
    {kContractAdvances, R::kRows, 8},
    {kContractFlatTax, R::kRows, 8},
    {kLeaveReport, R::kRows, 8},
    {kNfzReport, R::kRows, 8},
    {kDraPrint, R::kRows, 8},
    {kPpkFromPayroll, R::kRows, 8},
    {kPpkFromBills, R::kRows, 8},
    {kEmployeesEdeclarations, R::kRows, 8},
};

// What a command carried out by a registered operation is given besides the
// current row and the working month.
enum class Ask { kNone, kMonth, kQuarter, kRange };
// An entry takes effect only for a command that RunFirmCommand leaves to its default case; one
// with its own case never reaches RunPlainCall. A command without an entry still runs there, with
// no question, year check or record.
struct PlainCall {
  int id;
  Ask ask;
  int firstYear;  // 0: any year
  // When true, the full firm record is loaded and passed along by pointer; a failed load cancels
  // the command.
  bool record;
  // Handed on unchanged as call.argument, where it can tell apart commands that are otherwise
  // alike, such as kPaymentIn with 1 and kPaymentOut with 0.
  int argument;
};

// For example, kJpkPkpir has its year checked against 2005, then asks for a range of months, then
// loads the firm record, and only then calls the operation. Giving up at one of these steps leaves
// the operation uncalled.
const PlainCall kPlainCalls[] = {
    {kPaymentIn, Ask::kNone, 0, false, 1},
    {kPaymentOut, Ask::kNone, 0, false, 0},
    {kStockTakings, Ask::kNone, 0, true, 0},
    {kSalesSplit, Ask::kMonth, 2005, false, 0},
    {kViuDo, Ask::kQuarter, 0, false, 0},
    {kAccountEntries, Ask::kNone, 2005, false, 0},
    {kBookSummary, Ask::kNone, 0, true, 0},
    {kBookAll, Ask::kRange, 2017, true, 0},
    {kJpkPkpir, Ask::kRange, 2005, true, 0},
    {kLumpSummary, Ask::kNone, 0, true, 0},
    {kLumpAll, Ask::kRange, 2022, false, 0},
    {kJpkEwp, Ask::kRange, 2005, true, 0},
    {kCashMethodRevenue, Ask::kNone, 2025, false, 0},
    {kIncomeWithStock, Ask::kNone, 0, true, 0},
    {kSalesSummary, Ask::kNone, 0, true, 0},
    {kSalesAll, Ask::kRange, 0, false, 0},
    {kPurchaseSummary, Ask::kNone, 0, true, 0},
    {kPurchaseAll, Ask::kRange, 0, false, 0},
    {kAssetPurchaseSummary, Ask::kNone, 0, true, 0},
    {kAssetPurchaseAll, Ask::kRange, 0, false, 1},
    {kOtherAll, Ask::kRange, 2016, false, 0},
    {kVatUe, Ask::kMonth, 0, false, 0},
    {kVatUek, Ask::kMonth, 0, false, 0},
    {kVat12, Ask::kMonth, 0, false, 0},
    {kJpkVat, Ask::kNone, 0, true, 0},
    {kVatFromUnpaid, Ask::kMonth, 0, false, 0},
    {kContractList, Ask::kMonth, 0, false, 0},
    {kContractAdvances, Ask::kMonth, 0, false, 0},
    {kContractFlatTax, Ask::kMonth, 0, false, 1},
    {kNfzReport, Ask::kMonth, 0, false, 0},
    {kDraPrint, Ask::kMonth, 0, false, 0},
    {kPpkFromPayroll, Ask::kMonth, 0, false, 0},
    {kPpkFromBills, Ask::kMonth, 0, false, 0},
};

// Null is an ordinary answer here: the command then goes to its operation with just what
// FillFirmCall took from the row.
const PlainCall* FindPlainCall(int id) {
  for (const PlainCall& call : kPlainCalls)
    if (call.id == id) return &call;
  return nullptr;
}

// The registered operation a command cannot do without (0: none, the firm
// list carries it out itself).
int RequiredOperation(int id) {
  // The default treats the command id itself as the operation id. A new command carried out here
  // without a registered operation must therefore join the cases returning 0, or it stays disabled
  // until something registers under its id. The cases before them map commands whose operation has
  // another id; kInvoicesButton shares the one of kInvoices.
  switch (id) {
    case kNew:
    case kEdit:
      return firmop::kFirmSheet;
    case kDaysOff:
      return firmop::kDaysOffDialog;
    case kRenumberRegisters:
      return firmop::kRenumberVatRegisters;
    case kImportNew:
    case kImportOver:
      return firmop::kImportFirm;
    case kInvoicesButton:
      return kInvoices;
    case kDelete:
    case kDeleteNoMenu:
    case kSetMarking:
    case kEditMarkingSet:
    case kClearMarkings:
    case kAllFirms:
    case kPickFirm:
    case kSortByName:
    case kSortByNip:
    case kSortByAlias:
    case kCutRow:
    case kPasteRow:
    case kSaveSet:
    case kFind:
    case kFindNext:
    case kClose:
    case kStockSheetPdf:
    case kBookNewPdf:
    case kBookOldPdf:
    case kCorrectionNotePdf:
    case kNotes:
    case kRefreshVatNumbers:
    case kCompact:
    case kRepair:
    case kOwnersList:
      return 0;
    default:
      return id;
  }
}

// The commands that work without a current row.
bool WorksWithoutRow(int id) {
  // Being enabled is not enough to belong here: kPortalUpload and kCashMethodRevenue have the rule
  // kAlways, yet FirmCommandMayRun still stops them when the list has no current row.
  switch (id) {
    case kNew:
    case kEditMarkingSet:
    case kAllFirms:
    case kPickFirm:
    case kSaveSet:
    case kClose:
    case kImportNew:
      return true;
    default:
      return false;
  }
}

// Only the lowest bit of the year's form is tested, so other bits may be set beside it: a value of
// 3 counts as a book, 2 does not.
bool IsBook(const FirmRow& row, int year) { return (row.pitPeriods.FormForYear(year) & 1) != 0; }

// Rules that read the row test it for null first, so an empty list gives false and not a crash.
// The working year decides between book and lump sum, so the same firm can enable different
// commands in different years.
bool RuleHolds(FirmRule rule, const FirmListState& s) {
  const FirmRow* row = s.current;
  switch (rule) {
    case R::kAlways:
      return true;
    case R::kRows:
      return row != nullptr;
    case R::kRowsBook:
      return row && IsBook(*row, s.workYear);
    case R::kRowsLumpSum:
      // Lump sum here means just the absence of the book bit, so each existing row satisfies
      // exactly one of kRowsBook and kRowsLumpSum for a given year.
      return row && !IsBook(*row, s.workYear);
    case R::kRowsVat:
      // A flagged VAT period of whatever date is enough; the working year plays no part, unlike in
      // the book rules.
      return row && row->vatPeriods.AnyFlagged();
    case R::kRowsBook2020:
      return row && IsBook(*row, s.workYear) && s.workYear >= 2020;
    case R::kNotes:
      return row != nullptr;
    case R::kClipboard:
      return s.clipboardHoldsFirm;
    case R::kNotHere:
      return false;
  }
  return false;
}

// The administrator's right is tested first, so RequireAdministrator is consulted even when login
// security is off. The numbered rights are waived without login security; with it they are checked
// against the row's firm, and a missing row means refusal.
bool HasCommandRight(const FirmCommandDef& def, const FirmRow* row) {
  if (def.right == kRightAdministrator) return RequireAdministrator();
  if (def.right == kRightNone || !IsLoginSecurityOn()) return true;
  return row && CheckUserRight(2, def.right, row->id);
}

void RunPlainCall(int id, FirmSet& set, FirmListHost& host) {
  const FirmRow* row = set.CurrentRow();
  if (!row) return;
  FirmCall call;
  FillFirmCall(call, *row);
  FirmRecord record;
  if (const PlainCall* plain = FindPlainCall(id)) {
    call.argument = plain->argument;
    if (plain->ask == Ask::kMonth || plain->ask == Ask::kQuarter) {
      // The month is asked before the year check below because the answer can change call.year,
      // and it is the chosen year that must be supported. The last argument asks for a quarter
      // instead of a month.
      if (!host.AskMonth(call.year, call.month, plain->ask == Ask::kQuarter)) return;
      // The register kind depends on the year, so it is worked out again for the year just chosen.
      call.registerKind = row->RegisterKind(call.year);
    }
    // A true result ends the command. A first year of 0 skips the check.
    if (plain->firstYear != 0 && CheckYearSupported(plain->firstYear, call.year)) return;
    if (plain->ask == Ask::kRange && !host.AskMonthRange(call.firstMonth, call.lastMonth)) return;
    if (plain->record) {
      if (!set.LoadCurrentFirmRecord(record)) return;
      call.record = &record;
    }
  }
  // kRegisterExtract has no entry in kPlainCalls, so the record has not been loaded above.
  if (id == kRegisterExtract && row->shortName.empty()) {
    // The extract is titled with the full name when the row has no short one.
    if (!set.LoadCurrentFirmRecord(record)) return;
    call.record = &record;
  }
  // call.record, when set, points to the local record, which lives only until this function
  // returns.
  CallFirmOperation(id, call);
}

// Invoicing a firm that was not a VAT payer, before 2014, asks first.
bool ConfirmInvoicesOfNonVatPayer(const FirmRow& row) {
  // In work year 2013 a firm with no flagged VAT period brings up the question, and an answer
  // other than OK stops the command; in 2014 the same firm passes unasked.
  if (GetWorkYear() >= 2014 || row.vatPeriods.AnyFlagged()) return true;
  return MsgBoxId(65254, MB_OKCANCEL) == IDOK;
}

}  // namespace

const FirmCommandDef* FindFirmCommand(int id) {
  for (const FirmCommandDef& def : kFirmCommands)
    if (def.id == id) return &def;
  return nullptr;
}

// Looks only at the rule and the registration, not at user rights, so a command shown as enabled
// can still be refused when it is run.
bool IsFirmCommandEnabled(int id, const FirmListState& state) {
  const FirmCommandDef* def = FindFirmCommand(id);
  if (!def || !RuleHolds(def->rule, state)) return false;
  const int required = RequiredOperation(id);
  return required == 0 || IsFirmOperationRegistered(required);
}

bool IsFirmCommandChecked(int id, const FirmListState& state) {
  return id == kNotes && state.current && state.notes;
}

int FirmEnterCommand() { return ModuleSwitches.bookkeeping ? kDocuments : kEdit; }

// Unlike IsFirmCommandEnabled this can put a question to the user, so it belongs to the moment of
// running a command and not to refreshing a menu.
bool FirmCommandMayRun(int id, FirmSet& set, bool clipboardHoldsFirm) {
  const FirmCommandDef* def = FindFirmCommand(id);
  if (!def) return false;
  FirmListState state;
  state.current = set.CurrentRow();
  state.workYear = GetWorkYear();
  state.notes = set.HasNotes();
  state.clipboardHoldsFirm = clipboardHoldsFirm;
  if (!IsFirmCommandEnabled(id, state)) return false;
  const FirmRow* row = set.CurrentRow();
  // kPasteRow is let through separately because it depends on the clipboard and can fill an empty
  // list.
  if (!row && !WorksWithoutRow(id) && id != kPasteRow) return false;
  // The row can be dereferenced here: both invoice commands have the rule kRows, so a null row has
  // already returned.
  if ((id == kInvoices || id == kInvoicesButton) && !ConfirmInvoicesOfNonVatPayer(*row)) return false;
  // Deleting asks for Ctrl before the right, and checks the right itself.
  return id == kDelete || id == kDeleteNoMenu || HasCommandRight(*def, row);
}

bool MayRunFirmCommandFor(int id, std::int32_t firmId) {
  // Nobody is at the list: the modules must offer the command, as its menu
  // and toolbar do.
  if (!IsFirmCommandOffered(id, ModuleSwitches)) return false;
  // A set of its own is loaded and the firm made current in it, so the ordinary checks apply as if
  // the user stood on that row. A firm not found there is refused, and with the clipboard passed
  // as empty kPasteRow is too.
  FirmSet set(false);
  if (!set.LoadAllFirms(false)) return false;
  const int index = set.FindFirm(firmId);
  if (index < 0) return false;
  set.SetCurrent(index);
  return FirmCommandMayRun(id, set, false);
}

void RunFirmCommand(int id, FirmSet& set, FirmListHost& host) {
  // Past this check the cases may rely on a current row, except those named in WorksWithoutRow and
  // kPasteRow.
  if (!FirmCommandMayRun(id, set, host.Clipboard().Holds())) return;

  switch (id) {
    case kNew:
      NewFirm(set, host);
      return;
    case kEdit:
      EditFirm(set, host);
      return;
    case kDelete:
    case kDeleteNoMenu:
      DeleteFirm(set, host);
      return;
    case kSetMarking:
      host.ChooseRowMarking();
      return;
    case kEditMarkingSet:
      host.EditMarkingSet();
      return;
    case kClearMarkings:
      set.ClearAllMarkings();
      host.Refresh();
      return;
    case kAllFirms:
      set.LoadAllFirms(true, &host.Clipboard());
      // The rows have changed, so the notes flag is brought up to date before the redraw; the
      // check mark of kNotes depends on it.
      set.UpdateNotesFlag();
      host.Refresh();
      return;
    case kPickFirm: {
      FirmRow chosen;
      if (!host.ChooseFirm(chosen)) return;
      set.AddChosenFirm(chosen);
      set.UpdateNotesFlag();
      host.Refresh();
      return;
    }
    case kSortByName:
    case kSortByNip:
    case kSortByAlias:
      set.SortBy(id == kSortByName  ? FirmSet::kByName
                 : id == kSortByNip ? FirmSet::kByNip
                                    : FirmSet::kByAlias);
      host.Refresh();
      return;
    case kCutRow:
      set.CutRow(host.Clipboard());
      set.UpdateNotesFlag();
      host.Refresh();
      return;
    case kPasteRow:
      // The flag is updated only when a row was really pasted, while the window is redrawn either
      // way.
      if (set.PasteRow(host.Clipboard())) set.UpdateNotesFlag();
      host.Refresh();
      return;
    case kSaveSet:
      set.SaveFirmSet();
      return;
    case kFind:
      host.Find();
      return;
    case kFindNext:
      host.FindNext();
      return;
    case kClose:
      host.CloseWindow();
      return;
    case kDocuments:
      OpenFirmDocuments(set, host);
      return;
    case kInvoices:
    case kInvoicesButton:
      OpenInvoices(set, host, id == kInvoicesButton ? 1 : 0);
      return;
    case kInternalVouchers:
      OpenInternalVouchers(set, host);
      return;
    case kMileageRecord:
      OpenMileageRecord(set, host);
      return;
    case kFixedAssets:
      OpenFixedAssets(set, host);
      return;
    case kEquipment:
      OpenEquipment(set, host);
      return;
    case kContractors:
      OpenContractors(set, host);
      return;
    case kEmployees:
      OpenEmployees(set, host);
      return;
    case kPayroll:
      OpenPayroll(set, host);
      return;
    case kStockSheetPdf:
      OpenProgramPdf("SPIS");
      return;
    case kBookNewPdf:
      OpenProgramPdf("PKPIR2");
      return;
    case kBookOldPdf:
      OpenProgramPdf("PKPIR");
      return;
    case kCorrectionNotePdf:
      OpenProgramPdf("NOTA_KOR");
      return;
    case kPit4:
      CreatePit4(set, host);
      return;
    case kPit4R:
    case kPit8AR:
      CreateYearlyPayerDeclaration(set, host, id);
      return;
    case kDaysOff:
      EditFirmDaysOff(set);
      return;
    case kDraExport:
      ExportFirmDra(set, host);
      return;
    case kViuDoReport:
      ReportViuDoDocuments(set, host);
      return;
    case kNotes:
      EditFirmNotes(set, host);
      return;
    case kTransferOrdinary:
      CreateFirmTransfer(set, 0);
      return;
    case kTransferZus:
      CreateFirmTransfer(set, 1);
      return;
    case kTransferTax:
      CreateFirmTaxTransfer(set);
      return;
    case kRenumberRegisters:
      RenumberRegisters(set, host);
      return;
    case kRefreshVatNumbers:
      RefreshVatNumbers(set);
      return;
    case kCompact:
      CompactFirmDatabase(set);
      return;
    case kRepair:
      RepairFirmDatabase(set);
      return;
    case kImportNew:
    case kImportOver:
      ImportFirmDatabase(set, host, id == kImportOver);
      return;
    case kOwnersList:
      ShowFirmOwners(set);
      return;
    default:
      // A command that needs nothing but a registered operation can be added through the tables
      // alone and arrives here.
      RunPlainCall(id, set, host);
      return;
  }
}
