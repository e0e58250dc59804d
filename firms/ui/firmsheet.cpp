/*
 * Edits one firm in a modal sheet: the constructor reads the record, period lists and logo into
 * memory, the pages work on that data, and OK writes it back. The address and tax office pages
 * keep fields of their own, so these are copied to and from the record by hand. Store begins with
 * TakePages, which collects and checks everything before the first write. RunFirmSheet wraps the
 * whole run and passes the result to the caller.
 */
#include "firms/ui/firmsheet.h"

#include <utility>

#include "base/msgbox/msgbox.h"
#include "baseui/ui/dialogs/addrpg.h"
#include "baseui/ui/dialogs/commands.h"
#include "firms/firmrow.h"
#include "firms/firmservices.h"
#include "firms/firmstore.h"
#include "firms/ui/addressglue.h"
#include "firms/ui/firmpages.h"
#include "firms/ui/firmsuiids.h"
#include "firms/ui/periodpages.h"
#include "firms/ui/uikit.h"
#include "firms/ui/urzadpg.h"

namespace {

// A function-local static is built on first use, so the hook can be installed at start-up whatever
// the initialization order of other files.
NewFirmPrefill& Prefill() {
  static NewFirmPrefill prefill;
  return prefill;
}

// Works on a copy, so the caller's list is left alone. Store compares two lists that both went
// through here, so a difference the check evens out doesn't count as a change.
std::vector<SuspensionList::Period> Normalized(std::vector<SuspensionList::Period> periods) {
  CheckSuspensionPeriods(periods, nullptr);
  return periods;
}

}  // namespace

// Hands back the hook installed before, so a caller can restore it; an empty function switches the
// prefill off.
NewFirmPrefill SetNewFirmPrefill(NewFirmPrefill prefill) {
  return std::exchange(Prefill(), std::move(prefill));
}

CFirmaSheet::CFirmaSheet(std::int32_t firmId, QWidget* parent)
    : BaseSheet(QStringLiteral("Edycja danych firmy"), 1, parent) {
  // Runs before the pages are built on the loaded data. A failure doesn't stop the constructor, so
  // IsLoaded must be asked before DoModal.
  loaded_ = Load(firmId);
  idPg_ = std::make_unique<CFirmaIdPg>(record_);
  addrPg_ = std::make_unique<CAddrPg>(2);
  urzadPg_ = std::make_unique<CUrzadPg>();
  regPg_ = std::make_unique<CFirmaRegPg>(record_);
  invPg_ = std::make_unique<CFirmaInvPg>(record_);
  kadryPg_ = std::make_unique<CFirmaKadryPg>(record_);
  vatPg_ = std::make_unique<VatPeriodsPg>(vat_, false);
  vatUePg_ = std::make_unique<VatPeriodsPg>(vatUe_, true);
  pitPg_ = std::make_unique<PitPeriodsPg>(pit_);
  suspensionsPg_ = std::make_unique<SuspensionsPg>(suspensions_);
  ShowAddress();
  urzadPg_->officeName = record_.TaxOffice();
  if (firmId != 0) {
    FirmLogo logo;
    if (logo.Load(firmId)) {
      invPg_->logo = logo.bytes;
      invPg_->logoCx = logo.cx;
      invPg_->logoCy = logo.cy;
    }
  }
  AddPage(idPg_.get());
  AddPage(addrPg_.get());
  AddPage(urzadPg_.get(), CUrzadPg::kTemplateId);
  AddPage(regPg_.get());
  AddPage(invPg_.get());
  AddPage(kadryPg_.get());
  AddPage(vatPg_.get());
  AddPage(vatUePg_.get());
  AddPage(pitPg_.get());
  AddPage(suspensionsPg_.get());
}

// Defined here because unique_ptr needs the complete page types, which the header only declares.
// The pages are declared after the record and lists and so are destroyed before them.
CFirmaSheet::~CFirmaSheet() = default;

bool CFirmaSheet::Load(std::int32_t firmId) {
  if (firmId == 0) return true;
  if (!record_.Load(firmId)) return false;
  VatPeriods vat;
  if (vat.Load(firmId)) vat_ = vat.Entries();
  VatPeriods ue;
  if (ue.LoadFile(firmId, "Prds_UE")) vatUe_ = ue.Entries();
  PitPeriods pit;
  if (pit.Load(firmId)) pit_ = pit.Entries();
  SuspensionList suspensions;
  if (suspensions.Load(firmId, true)) suspensions_ = suspensions.Periods();
  // The baseline Store compares with; for a new firm it stays empty.
  loadedSuspensions_ = Normalized(suspensions_);
  return true;
}

void CFirmaSheet::ShowAddress() {
  CAddrPg& a = *addrPg_;
  // Kept because showing an empty record can blank the page's province; a new firm without one
  // gets it back below.
  const std::string province = a.province;
  ShowAddressPage(record_, a, record_.postalCode, record_.Email());
  // A new firm starts in Poland and in the user's last province.
  if (record_.id == 0) {
    if (a.countryCode.empty()) a.countryCode = "PL";
    if (a.countryName.empty()) a.countryName = "Polska";
    if (a.province.empty()) a.province = province;
  }
}

void CFirmaSheet::RefreshFromRecord() {
  ShowAddress();
  urzadPg_->officeName = record_.TaxOffice();
}

void CFirmaSheet::TakeAddress() {
  record_.postalCode = TakeAddressPage(record_, *addrPg_);
  // The e-mail is kept in the long field only; the older short one would
  // otherwise come back when the long one is emptied.
  record_.SetLongEmail(addrPg_->email);
  record_.SetShortEmail("");
}

bool CFirmaSheet::TakePages() {
  if (!TakeShownPages(this)) return false;
  // A page never opened has no input to validate; its fields still hold what ShowAddress put
  // there, so TakeAddress works either way.
  if (addrPg_->IsInitialized() && !addrPg_->Validate(this)) return false;
  TakeAddress();
  record_.SetTaxOffice(urzadPg_->officeName);
  if (record_.ShortName().empty()) {
    SetActivePage(idPg_.get());
    MsgBox("Podaj nazwę skróconą firmy.", MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // All four checks run while the array is built, but only the first non-empty reason is told.
  // With both VAT and PIT entries wrong, the VAT page comes up first and PIT on the next OK.
  const struct {
    std::string reason;
    BasePage* page;
  } checks[] = {
      {CheckVatPeriodEntries(vat_, nullptr), vatPg_.get()},
      {CheckVatPeriodEntries(vatUe_, nullptr), vatUePg_.get()},
      {CheckPitPeriodEntries(pit_, nullptr), pitPg_.get()},
      {CheckSuspensionPeriods(suspensions_, nullptr), suspensionsPg_.get()},
  };
  for (const auto& c : checks) {
    if (c.reason.empty()) continue;
    SetActivePage(c.page);
    MsgBox(c.reason, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  return true;
}

bool CFirmaSheet::Store() {
  if (!TakePages()) return false;
  // Read before CreateFirm, after which the record carries its new id. If a later write fails, the
  // next OK therefore saves this firm instead of creating a second one.
  const bool isNew = record_.id == 0;
  if (isNew ? !CreateFirm(record_) : !record_.Save()) return false;
  const std::int32_t id = record_.id;
  if (!WriteVatPeriods(id, vat_.data(), static_cast<int>(vat_.size())) ||
      !WriteVatUePeriods(id, vatUe_.data(), static_cast<int>(vatUe_.size())) ||
      !WritePitPeriods(id, pit_.data(), static_cast<int>(pit_.size())))
    return false;
  const bool suspensionsChanged = Normalized(suspensions_) != loadedSuspensions_;
  if (suspensionsChanged) {
    if (!SaveFirmSuspensions(id, suspensions_)) return false;
    loadedSuspensions_ = Normalized(suspensions_);
  }
  if (invPg_->logoChanged) {
    if (!SaveFirmLogo(id, invPg_->logo, invPg_->logoCx, invPg_->logoCy)) return false;
    // Cleared only after a successful save, so a failed logo is tried again on the next OK.
    invPg_->logoChanged = false;
  }
  const std::string nip = record_.Nip();
  // The message carries the address of a local string, so a receiver may use it only during the
  // call.
  SendToListWindows(kMsgFirmNipChanged, id, reinterpret_cast<qintptr>(&nip), true);
  if (suspensionsChanged && !isNew) {
    SuspensionList periods;
    for (const SuspensionList::Period& p : suspensions_) periods.Add(p.first, p.second);
    RecalculateFirmAssets(id, periods);
    SendToListWindows(kMsgSuspensionsChanged, id, 0, false);
  }
  SetSheetModified(false);
  return true;
}

void CFirmaSheet::OnCommand(int id) {
  if (id == IDOK) {
    // OK isn't passed to the base class: the dialog ends only when Store succeeds.
    if (Store()) EndDialog(IDOK);
    return;
  }
  BaseSheet::OnCommand(id);
}

void CFirmaSheet::ApplyToRow(FirmRow& row) const {
  row.id = record_.id;
  row.alias = record_.Alias();
  row.SetNip(record_.Nip());
  row.shortName = record_.ShortName();
  row.phone = record_.Phone();
  row.endDate = record_.EndDate();
  row.legalPerson = record_.IsLegalPerson() ? 1 : 0;
  // The period lists are loaded by id, not copied from the sheet, so the row shows them correctly
  // only after Store.
  row.pitPeriods.Load(row.id);
  row.vatPeriods.Load(row.id);
}

bool RunFirmSheet(std::int32_t firmId, QWidget* parent, FirmRow* row, FirmRecord* record) {
  CFirmaSheet sheet(firmId, parent);
  if (!sheet.IsLoaded()) return false;
  // The constructor has already filled the address and tax office pages, so prefilled data needs a
  // refresh to reach them.
  if (firmId == 0 && Prefill() && Prefill()(sheet.Record(), parent)) sheet.RefreshFromRecord();
  if (sheet.DoModal() != IDOK) return false;
  if (row) sheet.ApplyToRow(*row);
  if (record) *record = sheet.Record();
  return true;
}
