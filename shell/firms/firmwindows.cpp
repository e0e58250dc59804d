#include "shell/firms/firmwindows.h"

#include "base/app/apphelpers.h"
#include "base/app/workmonth.h"
#include "base/dates/monthnames.h"
#include "base/msgbox/msgbox.h"
#include "firms/firmrecord.h"
#include "firms/periods.h"
#include "shell/app/appstate.h"
#include "shell/firms/firmcommandids.h"
#include "shell/firms/firmcommands.h"
#include "shell/firms/firmoperations.h"
#include "shell/firms/firmset.h"

namespace {

std::string FirmKey(const char* kind, std::int32_t firmId) {
  return std::string("firm-") + kind + ":" + std::to_string(firmId);
}

std::string KindWord(const char* word, const TabCaptionOptions& o) {
  return o.kindWord ? std::string(word) : std::string();
}

}  // namespace

std::string DocumentsWindowKey(std::int32_t firmId, int year, int month) {
  return FirmKey("documents", firmId) + ":" + std::to_string(year * 65536 + month);
}

std::string MileageWindowKey(std::int32_t firmId, int year, int month,
                             const std::string& registration) {
  return FirmKey("mileage", firmId) + ":" + std::to_string(year) + ":" + std::to_string(month) +
         ":" + registration;
}

// The contractors window keeps the key it had before the firm list joined.
std::string ContractorsWindowKey(std::int32_t firmId) { return "Kt:" + std::to_string(firmId); }
std::string FixedAssetsWindowKey(std::int32_t firmId) { return FirmKey("assets", firmId); }

std::string InvoicesWindowKey(std::int32_t firmId, const std::string& series, int year) {
  return FirmKey("invoices", firmId) + ":" + std::to_string(year) + ":" + series;
}

std::string InternalVouchersWindowKey(std::int32_t firmId, int year) {
  return FirmKey("vouchers", firmId) + ":" + std::to_string(year);
}

std::string EquipmentWindowKey(std::int32_t firmId) { return FirmKey("equipment", firmId); }

TabCaptionOptions CurrentTabCaptionOptions() {
  const ProgramSettings& s = GetProgramSettings();
  return TabCaptionOptions{s.tabSkipIcon == 0, s.tabAlias != 0};
}

std::string TabFirmName(const std::string& shortName, const std::string& alias,
                        const TabCaptionOptions& options) {
  return options.alias && !alias.empty() ? alias : shortName;
}

WindowCaptions InternalVouchersCaptions(int year, const std::string& shortName,
                                        const std::string& alias, const TabCaptionOptions& o) {
  const std::string y = std::to_string(year);
  return {"Dowody wewnętrzne " + y + " r. " + shortName,
          KindWord("Dowody wewnętrzne ", o) + y + " r. " + TabFirmName(shortName, alias, o)};
}

WindowCaptions MileageCaptions(int year, int month, const std::string& registration,
                               const std::string& shortName, const std::string& alias,
                               const TabCaptionOptions& o) {
  const std::string period = FormatMonthYear(year, month) + ", " + registration + " w ";
  return {"Ewidencja przebiegu " + period + shortName,
          KindWord("Przebieg ", o) + period + TabFirmName(shortName, alias, o)};
}

WindowCaptions FixedAssetsCaptions(const std::string& shortName, const std::string& alias,
                                   const TabCaptionOptions& o) {
  return {"Środki trwałe " + shortName,
          KindWord("Środki trwałe ", o) + TabFirmName(shortName, alias, o)};
}

WindowCaptions EquipmentCaptions(const std::string& shortName, const std::string& alias,
                                 const TabCaptionOptions& o) {
  return {"Wyposażenie " + shortName,
          KindWord("Wyposażenie ", o) + TabFirmName(shortName, alias, o)};
}

int DocumentsVatArgument(const VatPeriods& periods, int year, int month) {
  VatPeriodEntry entry;
  if (periods.KindForMonth(year, month, &entry) == 0) return 0;
  const bool startsNow =
      entry.start != 0 && entry.StartYear() == year && entry.StartMonth() == month;
  return startsNow ? entry.kind : 1;
}

DocumentsKind DocumentsWindowKind(const FirmRow& row, int year, int month) {
  const bool book = (row.pitPeriods.FormForYear(year) & 1) != 0;
  const int vat = DocumentsVatArgument(row.vatPeriods, year, month);
  if (book) return vat != 0 ? DocumentsKind{4, vat} : DocumentsKind{3, 1};
  return vat != 0 ? DocumentsKind{2, vat} : DocumentsKind{1, 1};
}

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
  if (CheckYearSupported(2007, call.year)) return;
  call.instanceKey = DocumentsWindowKey(row->id, call.year, call.month);
  if (host.ActivateWindow(call.instanceKey)) return;
  FirmRecord record;
  if (!set.LoadCurrentFirmRecord(record)) return;
  call.record = &record;
  const DocumentsKind kind = DocumentsWindowKind(*row, call.year, call.month);
  call.registerKind = kind.kind;
  call.argument = kind.argument;
  CallFirmOperation(firmcmd::kDocuments, call);
}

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
  call.instanceKey = InternalVouchersWindowKey(row->id, call.year);
  if (host.ActivateWindow(call.instanceKey)) return;
  FirmRecord record;
  if (!set.LoadCurrentFirmRecord(record)) return;
  call.record = &record;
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
  call.instanceKey = ContractorsWindowKey(row->id);
  if (host.ActivateWindow(call.instanceKey)) return;
  // The window's caption names the firm by its alias; a firm without one by
  // its short name, so that the window still tells whose contractors it holds.
  call.tabCaption = row->alias.empty() ? row->shortName : row->alias;
  call.title = "Kontrahenci " + call.tabCaption;
  CallFirmOperation(firmcmd::kContractors, call);
}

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
