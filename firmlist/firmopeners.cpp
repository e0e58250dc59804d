/*
 * Prepares the call that opens a working window for the current firm and hands it to the operation
 * registered under the command. The openers share one path: take the current row or leave quietly,
 * fill a FirmCall, ask for the month where the window depends on it, bring an open window with the
 * same key to the front if there is one, and otherwise add what the window needs and call
 * CallFirmOperation. The steps that can end the call come before it, so a cancelled question or a
 * failed load opens nothing.
 */
#include "firmlist/firmopeners.h"

#include "base/app/apphelpers.h"
#include "base/app/workmonth.h"
#include "base/msgbox/msgbox.h"
#include "firmlist/firmcommands.h"
#include "firmlist/firmset.h"
#include "firms/firmcall.h"
#include "firms/firmrecord.h"
#include "firms/periods.h"
#include "shell/firms/firmcommandids.h"
#include "shell/firms/firmwindows.h"

// With a period of kind 2 that starts in March 2024, March gives 2 and April gives 1, as the
// period then merely continues. The start of 0 is ruled out before its year and month are
// compared.
int DocumentsVatArgument(const VatPeriods& periods, int year, int month) {
  VatPeriodEntry entry;
  if (periods.KindForMonth(year, month, &entry) == 0) return 0;
  const bool startsNow =
      entry.start != 0 && entry.StartYear() == year && entry.StartMonth() == month;
  return startsNow ? entry.kind : 1;
}

// Only the lowest bit of the year's form decides between tax book and lump sum; its other bits are
// ignored. A book firm whose VAT period of kind 2 starts this month gives {4, 2}, and {4, 1} a
// month later.
DocumentsKind DocumentsWindowKind(const FirmRow& row, int year, int month) {
  const bool book = (row.pitPeriods.FormForYear(year) & 1) != 0;
  const int vat = DocumentsVatArgument(row.vatPeriods, year, month);
  if (book) return vat != 0 ? DocumentsKind{4, vat} : DocumentsKind{3, 1};
  return vat != 0 ? DocumentsKind{2, vat} : DocumentsKind{1, 1};
}

// Year and month go through locals because GetWorkMonth writes to a short and a byte. The register
// kind holds for the working year only: an opener that lets the user pick another month must work
// it out again. Key, record, title and argument are left to the opener.
void FillFirmCall(FirmCall& call, const FirmRow& row) {
  short year = 0;
  std::uint8_t month = 0;
  GetWorkMonth(&year, &month);
  call.row = row;
  call.year = year;
  call.month = month;
  call.registerKind = row.RegisterKind(year);
  call.shortName = row.shortName;
  call.displayName = TabFirmName(row.shortName, row.alias, CurrentTabCaptionOptions());
}

void OpenFirmDocuments(FirmSet& set, FirmListHost& host) {
  const FirmRow* row = set.CurrentRow();
  if (!row) return;
  FirmCall call;
  FillFirmCall(call, *row);
  if (!host.AskMonth(call.year, call.month, false)) return;
  // A true result ends the opening. The check must follow the question, as it concerns the year
  // the user picked and not the working year.
  if (CheckYearSupported(2007, call.year)) return;
  // The key includes the month, so the same firm can have documents of several months open, each
  // in a window of its own.
  call.instanceKey = DocumentsWindowKey(row->id, call.year, call.month);
  if (host.ActivateWindow(call.instanceKey)) return;
  FirmRecord record;
  if (!set.LoadCurrentFirmRecord(record)) return;
  // The call holds only the address of a local record, which is gone when this function returns;
  // the opener has to finish with it before then.
  call.record = &record;
  const DocumentsKind kind = DocumentsWindowKind(*row, call.year, call.month);
  // Replaces the kind set by FillFirmCall, since the documents window takes a kind that also
  // depends on VAT in the chosen month.
  call.registerKind = kind.kind;
  call.argument = kind.argument;
  CallFirmOperation(firmcmd::kDocuments, call);
}

// Asks nothing and looks for no open window here. The flag travels on as the call's argument.
void OpenInvoices(FirmSet& set, FirmListHost& host, int toolBarFlag) {
  (void)host;
  const FirmRow* row = set.CurrentRow();
  if (!row) return;
  FirmCall call;
  FillFirmCall(call, *row);
  call.argument = toolBarFlag;
  CallFirmOperation(firmcmd::kInvoices, call);
}

void OpenInternalVouchers(FirmSet& set, FirmListHost& host) {
  const FirmRow* row = set.CurrentRow();
  if (!row) return;
  FirmCall call;
  FillFirmCall(call, *row);
  // Keyed by firm and working year, so after a change of the working year a second window opens
  // beside the first.
  call.instanceKey = InternalVouchersWindowKey(row->id, call.year);
  if (host.ActivateWindow(call.instanceKey)) return;
  FirmRecord record;
  if (!set.LoadCurrentFirmRecord(record)) return;
  call.record = &record;
  // The captions use the names from the record just loaded, whereas most openers here take them
  // from the row in the list.
  const WindowCaptions c = InternalVouchersCaptions(call.year, record.ShortName(), record.Alias(),
                                                    CurrentTabCaptionOptions());
  call.title = c.title;
  call.tabCaption = c.tab;
  CallFirmOperation(firmcmd::kInternalVouchers, call);
}

void OpenMileageRecord(FirmSet& set, FirmListHost& host) {
  const FirmRow* row = set.CurrentRow();
  if (!row) return;
  FirmCall call;
  FillFirmCall(call, *row);
  if (!host.AskMonth(call.year, call.month, false)) return;
  // The month question may have moved to another year. If the working year is 2023 and the user
  // picks January 2024, the kind from FillFirmCall would still be that of 2023.
  call.registerKind = row->RegisterKind(call.year);
  // The vehicle is chosen by the opener; it keys and titles the window with
  // MileageWindowKey and MileageCaptions.
  CallFirmOperation(firmcmd::kMileageRecord, call);
}

void OpenFixedAssets(FirmSet& set, FirmListHost& host) {
  const FirmRow* row = set.CurrentRow();
  if (!row) return;
  FirmCall call;
  FillFirmCall(call, *row);
  // The key has no year in it: a firm has one such window, and a later call returns to it even
  // after the working year has changed.
  call.instanceKey = FixedAssetsWindowKey(row->id);
  if (host.ActivateWindow(call.instanceKey)) return;
  const WindowCaptions c =
      FixedAssetsCaptions(row->shortName, row->alias, CurrentTabCaptionOptions());
  call.title = c.title;
  call.tabCaption = c.tab;
  CallFirmOperation(firmcmd::kFixedAssets, call);
}

void OpenEquipment(FirmSet& set, FirmListHost& host) {
  const FirmRow* row = set.CurrentRow();
  if (!row) return;
  FirmCall call;
  FillFirmCall(call, *row);
  // One window per firm here too; the captions are made only when that window is not open yet.
  call.instanceKey = EquipmentWindowKey(row->id);
  if (host.ActivateWindow(call.instanceKey)) return;
  const WindowCaptions c =
      EquipmentCaptions(row->shortName, row->alias, CurrentTabCaptionOptions());
  call.title = c.title;
  call.tabCaption = c.tab;
  CallFirmOperation(firmcmd::kEquipment, call);
}

void OpenContractors(FirmSet& set, FirmListHost& host) {
  const FirmRow* row = set.CurrentRow();
  if (!row) return;
  FirmCall call;
  FillFirmCall(call, *row);
  // The firm's ID makes the key, not its name, so a changed alias does not lead to a second
  // window.
  call.instanceKey = ContractorsWindowKey(row->id);
  if (host.ActivateWindow(call.instanceKey)) return;
  // The window's caption names the firm by its alias; a firm without one by
  // its short name, so that the window still tells whose contractors it holds.
  call.tabCaption = row->alias.empty() ? row->shortName : row->alias;
  call.title = "Kontrahenci " + call.tabCaption;
  CallFirmOperation(firmcmd::kContractors, call);
}

void OpenEmployees(FirmSet& set, FirmListHost& host) {
  const FirmRow* row = set.CurrentRow();
  if (!row) return;
  FirmCall call;
  FillFirmCall(call, *row);
  // The window titles itself: its caption shows its group filter.
  call.instanceKey = EmployeesWindowKey(row->id);
  if (host.ActivateWindow(call.instanceKey)) return;
  CallFirmOperation(firmcmd::kEmployees, call);
}

// No window key is set here, so the record is loaded on every call that gets past the month
// question. As with the mileage record, the register kind is taken again for the chosen year.
void OpenPayroll(FirmSet& set, FirmListHost& host) {
  const FirmRow* row = set.CurrentRow();
  if (!row) return;
  FirmCall call;
  FillFirmCall(call, *row);
  if (!host.AskMonth(call.year, call.month, false)) return;
  FirmRecord record;
  if (!set.LoadCurrentFirmRecord(record)) return;
  call.record = &record;
  call.registerKind = row->RegisterKind(call.year);
  CallFirmOperation(firmcmd::kPayroll, call);
}
