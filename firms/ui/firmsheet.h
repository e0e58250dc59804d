#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "baseui/ui/dialogs/basesheet.h"
#include "firms/firmrecord.h"
#include "firms/periods.h"
#include "firms/suspensions.h"

class CAddrPg;
class CFirmaIdPg;
class CFirmaInvPg;
class CFirmaKadryPg;
class CFirmaRegPg;
class CUrzadPg;
class PitPeriodsPg;
class SuspensionsPg;
class VatPeriodsPg;
struct FirmRow;

// "Edycja danych firmy": every field of a firm (0: a new firm) on its pages,
// with the period lists and the periods of suspended activity. OK stores the
// firm (a new one gets its row, folder and database), the period files and
// the suspensions, tells the firm list the NIP and, when an existing firm's
// suspensions changed, has the fixed assets recomputed and tells every list
// window. A failure is told and the sheet stays open.
class CFirmaSheet : public BaseSheet {
  Q_OBJECT
 public:
  explicit CFirmaSheet(std::int32_t firmId, QWidget* parent = nullptr);
  ~CFirmaSheet() override;

  // False when the firm could not be read (told); the sheet is then not run.
  bool IsLoaded() const { return loaded_; }
  std::int32_t FirmId() const { return record_.id; }

  // Copies ID, alias, NIP, short name, telephone, end date and the legal-person
  // byte into the row and reloads the row's period lists.
  void ApplyToRow(FirmRow& row) const;

  // Takes every shown page's fields, checks them and stores the firm: the
  // OK of the sheet without ending it. False after telling what is wrong (the
  // page concerned is shown).
  bool Store();

  FirmRecord& Record() { return record_; }
  // Shows the record again after it was filled from outside (a new firm's
  // register data).
  void RefreshFromRecord();
  std::vector<VatPeriodEntry>& VatEntries() { return vat_; }
  std::vector<VatPeriodEntry>& VatUeEntries() { return vatUe_; }
  std::vector<PitPeriodEntry>& PitEntries() { return pit_; }
  std::vector<SuspensionList::Period>& Suspensions() { return suspensions_; }

  CFirmaIdPg* IdPage() const { return idPg_.get(); }
  CAddrPg* AddressPage() const { return addrPg_.get(); }
  CUrzadPg* TaxOfficePage() const { return urzadPg_.get(); }
  CFirmaRegPg* RegistrationPage() const { return regPg_.get(); }
  CFirmaInvPg* InvoicingPage() const { return invPg_.get(); }
  CFirmaKadryPg* PayrollPage() const { return kadryPg_.get(); }
  VatPeriodsPg* VatPage() const { return vatPg_.get(); }
  VatPeriodsPg* VatUePage() const { return vatUePg_.get(); }
  PitPeriodsPg* PitPage() const { return pitPg_.get(); }
  SuspensionsPg* SuspensionsPage() const { return suspensionsPg_.get(); }

  void OnCommand(int id) override;

 private:
  bool Load(std::int32_t firmId);
  bool TakePages();
  void ShowAddress();
  void TakeAddress();

  FirmRecord record_;
  std::vector<VatPeriodEntry> vat_;
  std::vector<VatPeriodEntry> vatUe_;
  std::vector<PitPeriodEntry> pit_;
  std::vector<SuspensionList::Period> suspensions_;
  std::vector<SuspensionList::Period> loadedSuspensions_;
  bool loaded_ = false;

  std::unique_ptr<CFirmaIdPg> idPg_;
  std::unique_ptr<CAddrPg> addrPg_;
  std::unique_ptr<CUrzadPg> urzadPg_;
  std::unique_ptr<CFirmaRegPg> regPg_;
  std::unique_ptr<CFirmaInvPg> invPg_;
  std::unique_ptr<CFirmaKadryPg> kadryPg_;
  std::unique_ptr<VatPeriodsPg> vatPg_;
  std::unique_ptr<VatPeriodsPg> vatUePg_;
  std::unique_ptr<PitPeriodsPg> pitPg_;
  std::unique_ptr<SuspensionsPg> suspensionsPg_;
};

// Fills a new firm's record before its sheet opens (the public register's
// data, as the user's option says); false leaves the defaults. Installed by
// the register lookups; without one a new firm starts empty.
using NewFirmPrefill = std::function<bool(FirmRecord& record, QWidget* parent)>;
NewFirmPrefill SetNewFirmPrefill(NewFirmPrefill prefill);

// The firm sheet of the firm list's "&Nowa..." (firmId 0) and "&Edycja...":
// runs the sheet and answers true when the firm was stored; the row (when
// given) then holds the sheet's data and record the stored firm record.
bool RunFirmSheet(std::int32_t firmId, QWidget* parent, FirmRow* row = nullptr,
                  FirmRecord* record = nullptr);
