/*
 * Carries out the commands that prepare something for the current firm and hand it on. The command
 * functions take the current row of the FirmSet, end silently when there is none, and fill a
 * FirmCall from it. What they still need comes from the host's month dialog or from the firm and
 * owner records; CallFirmOperation then gets the completed call, except that the owners' text is
 * simply shown in a message. The sorted sum list at the end shares nothing with these commands.
 */
#include "firmlist/firmdeclarations.h"

#include <vector>

#include "base/dates/monthnames.h"
#include "base/dates/packeddate.h"
#include "base/msgbox/msgbox.h"
#include "edeclarations/register/edekregister.h"
#include "firmlist/firmcommands.h"
#include "firmlist/firmopeners.h"
#include "firmlist/firmset.h"
#include "firms/address.h"
#include "firms/firmcall.h"
#include "firms/firmrecord.h"
#include "firms/ownerrecord.h"
#include "firms/shares.h"
#include "shell/firms/firmcommandids.h"

namespace {

// Descending: the new values sort before the record.
bool SortsBefore(const std::string& key, const std::string& second, std::int32_t number,
                 const SortedSumRecord& record) {
  // The first differing field decides: "B" goes before "A" whatever the numbers are. Equal triples
  // give false, so the caller has to test for equality itself.
  if (key != record.key) return key > record.key;
  if (second != record.second) return second > record.second;
  return number > record.number;
}

}  // namespace

std::string FirmOwnersText(std::int32_t firmId, int year, int month) {
  // The loader writes through raw pointers, so both vectors must hold at least as many elements as
  // the limit of 64 passed to it.
  std::vector<std::int32_t> ids(64);
  std::vector<std::string> shares(64);
  const int count = LoadFirmOwnerShares(firmId, year, month, 64, ids.data(), shares.data());
  if (count <= 0) return {};
  std::string text = "W " + FormatMonthYear(year, month) + " firma ma " + std::to_string(count) +
                     " właściciel" + (count == 1 ? "a" : "i") + ":";
  for (int i = 0; i < count; ++i) {
    text += "\n";
    OwnerRecord owner;
    if (owner.Load(ids[static_cast<std::size_t>(i)])) {
      text += owner.FirstName() + " " + owner.Surname();
      // The code is a substitute for a missing NIP; an owner with neither is shown by name alone.
      if (!owner.Nip().empty())
        text += ", NIP " + owner.Nip();
      else if (!owner.Code().empty())
        text += ", kod \"" + owner.Code() + "\"";
    } else {
      text += "właściciel o identyfikatorze " + std::to_string(ids[static_cast<std::size_t>(i)]);
    }
    text += " - udział " + shares[static_cast<std::size_t>(i)];
  }
  return text;
}

void CreatePit4(FirmSet& set, FirmListHost& host) {
  const FirmRow* row = set.CurrentRow();
  if (!row) return;
  FirmCall call;
  FillFirmCall(call, *row);
  if (!host.AskMonth(call.year, call.month, false)) return;
  // The title is built after AskMonth because the dialog may change the year and month in the
  // call.
  call.title = "PIT-4 za " + FormatMonthYear(call.year, call.month) + ", " + row->shortName;
  CallFirmOperation(firmcmd::kPit4, call);
}

void CreateYearlyPayerDeclaration(FirmSet& set, FirmListHost& host, int command) {
  (void)host;
  const FirmRow* row = set.CurrentRow();
  if (!row) return;
  FirmCall call;
  FillFirmCall(call, *row);
  const PackedDate yearEnd = MakePackedDate(call.year, 12, 31);
  const EdekRegKey key(0, row->id, "");
  // Any command other than kPit4R is confirmed as PIT-8AR. A false answer ends here, before the
  // operation is called.
  if (!key.ConfirmNewFiling(command == firmcmd::kPit4R ? "PIT-4R" : "PIT-8AR", &yearEnd, 0, true))
    return;
  CallFirmOperation(command, call);
}

void ExportFirmDra(FirmSet& set, FirmListHost& host) {
  const FirmRow* row = set.CurrentRow();
  if (!row) return;
  FirmCall call;
  FillFirmCall(call, *row);
  if (!host.AskMonth(call.year, call.month, false)) return;
  // Tested only after the dialog, since the user may pick another year there: 2021 is refused,
  // 2022 goes on.
  if (call.year <= 2021) {
    MsgBox("Tej operacji nie można wykonać dla roku wcześniejszego niż 2022");
    return;
  }
  call.registerKind = row->RegisterKind(call.year);
  CallFirmOperation(firmcmd::kDraExport, call);
}

void ReportViuDoDocuments(FirmSet& set, FirmListHost& host) {
  const FirmRow* row = set.CurrentRow();
  if (!row) return;
  FirmCall call;
  FillFirmCall(call, *row);
  if (!host.AskMonth(call.year, call.month, true)) return;
  // Months are counted as year * 12 + month - 1. September 2021, the last month of the third
  // quarter, gives 24252 + 8 = 24260 and passes; June 2021 gives 24257 and is refused.
  if (call.year * 12 + call.month - 1 < 24260) {
    MsgBox("Dokumenty dla procedury OSS rejestruje się od trzeciego kwartału 2021 r.");
    return;
  }
  CallFirmOperation(firmcmd::kViuDoReport, call);
}

namespace {

// The call of a transfer dialog with the firm as payer; false when the firm
// record does not load.
bool PrepareFirmTransfer(FirmSet& set, FirmRecord& record, FirmCall& call) {
  const FirmRow* row = set.CurrentRow();
  if (!row || !set.LoadCurrentFirmRecord(record)) return false;
  FillFirmCall(call, *row);
  // The call keeps only a pointer, so the caller owns the record and must keep it alive until the
  // operation returns.
  call.record = &record;
  call.payerName = record.ShortName();
  call.payerAddress = FirmPayerAddress(record);
  return true;
}

}  // namespace

void CreateFirmTransfer(FirmSet& set, int kind) {
  FirmRecord record;
  FirmCall call;
  if (!PrepareFirmTransfer(set, record, call)) return;
  call.argument = kind;
  if (kind == 1) call.zusAccount = record.ZusAccount();
  CallFirmOperation(kind == 1 ? firmcmd::kTransferZus : firmcmd::kTransferOrdinary, call);
}

void CreateFirmTaxTransfer(FirmSet& set) {
  FirmRecord record;
  FirmCall call;
  if (!PrepareFirmTransfer(set, record, call)) return;
  call.nip = record.Nip();
  call.taxOffice = record.TaxOffice();
  OwnerRecord owner;
  // A legal person's owners are not looked up at all; when the lookup gives no owner, the PESEL is
  // not set.
  if (!record.HasFlag(firmflag::kLegalPerson) && GetOwnerShareInFirm(call.row.id, &owner))
    call.pesel = owner.Pesel();
  CallFirmOperation(firmcmd::kTransferTax, call);
}

void ShowFirmOwners(FirmSet& set) {
  const FirmRow* row = set.CurrentRow();
  if (!row) return;
  FirmCall call;
  FillFirmCall(call, *row);
  const std::string text = FirmOwnersText(row->id, call.year, call.month);
  MsgBox(text.empty() ? "Brak informacji o właścicielach firmy" : text, MB_OK | MB_ICONINFORMATION);
}

SortedSumList::~SortedSumList() {
  // Iteratively, so a long list does not recurse once per record.
  while (head_) head_ = std::move(head_->next);
}

void AddToSortedSumList(SortedSumList& list, const std::string& key, const std::string& second,
                        std::int32_t number, CAmount first, CAmount other) {
  // slot points at the owning pointer itself, head_ or some record's next, so inserting at the
  // front, in the middle and at the end is the same step.
  std::unique_ptr<SortedSumRecord>* slot = &list.head_;
  while (*slot) {
    SortedSumRecord& record = **slot;
    if (record.key == key && record.second == second && record.number == number) {
      record.first = record.first.Add(first);
      record.other = record.other.Add(other);
      return;
    }
    // The first record that sorts after the new values marks the place. With "C" and "A" in the
    // list, "B" passes "C" and stops at "A"; an equal record would have been met before this
    // point.
    if (SortsBefore(key, second, number, record)) break;
    slot = &record.next;
  }
  auto added = std::make_unique<SortedSumRecord>();
  added->key = key;
  added->second = second;
  added->number = number;
  added->first = first;
  added->other = other;
  // The rest of the list must move into the new record first; assigning to the slot before that
  // would destroy it.
  added->next = std::move(*slot);
  *slot = std::move(added);
}
