/*
 * Maintains the firms themselves: creating, editing, deleting and importing them, and servicing
 * their notes, VAT numbers, registers, days off and database files. A command takes the current
 * row of the FirmSet, works through a registered operation or directly on the databases, and
 * writes the outcome back to the set where the list is affected. Only then does it ask the host to
 * redraw and, where other windows are concerned, to broadcast. Deleting and overwriting a firm
 * both depend on HoldFirmDatabase finding the firm's database free before anything is changed.
 */
#include "firmlist/firmmaintenance.h"

#include <filesystem>
#include <optional>

#include "bank/common/transaction.h"
#include "base/app/apphelpers.h"
#include "base/files/filefolders.h"
#include "base/msgbox/msgbox.h"
#include "base/notes/notesfile.h"
#include "base/validators/euvat.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/compactdb.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "firmlist/firmcommands.h"
#include "firmlist/firmopeners.h"
#include "firmlist/firmset.h"
#include "firms/calendar.h"
#include "firms/firmcall.h"
#include "firms/firmrecord.h"
#include "shell/app/appstate.h"
#include "shell/firms/firmcommandids.h"
#include "shell/users/rights.h"

namespace dao = platform::dao;

namespace {

constexpr unsigned kCtrlNeeded = 11047;

// The static is initialised on the first call only, so the text is registered once however often
// it is asked for. It has to run before kCtrlNeeded is formatted.
void EnsureMaintenanceStrings() {
  static const bool registered = [] {
    RegisterStrings({{kCtrlNeeded,
                      "Polecenie usunięcia %1 trzeba wydać trzymając wciśnięty klawisz Ctrl.\n"
                      "To jest pierwsze zabezpieczenie przed omyłkowym skasowaniem dużej ilości "
                      "danych."}});
    return true;
  }();
  (void)registered;
}

// HoldFirmDatabase takes just these errors as a sign of another user; with any other error the
// firm's file counts as free.
bool IsInUseError(int number) {
  return number == dao::err::kFileInUse || number == dao::err::kDatabaseInUse ||
         number == dao::err::kLockedOnSave || number == dao::err::kLockedOnUpdate;
}

// Opens the firm database exclusively: nobody else, here or on another
// workstation, can have it open while the handle lives. False when it is in
// use; a missing or unreadable file gives true and no handle (there is nothing
// anyone could be using).
bool HoldFirmDatabase(const std::string& path, std::optional<dao::CdbDatabase>& held) {
  if (IsPooledDatabaseInUse(path)) return false;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return true;
  try {
    held = GetDbEngine().OpenDatabase(path, true);
  } catch (const dao::CdbException& e) {
    if (IsInUseError(e.Number())) return false;
  }
  return true;
}

// Does nothing without a handle, so callers need not know whether one was obtained. A failing
// Close is ignored and the handle is dropped all the same.
void ReleaseFirmDatabase(std::optional<dao::CdbDatabase>& held) {
  if (!held) return;
  try {
    held->Close();
  } catch (const dao::CdbException&) {
  }
  held.reset();
}

// Puts a dot before the file name and ".ldb" after it, in the same folder: "data/f.db" gives
// "data/.f.db.ldb".
std::string LockSidecarPath(const std::string& path) {
  const std::filesystem::path p(path);
  return (p.parent_path() / ("." + p.filename().string() + ".ldb")).string();
}

// The re-check of cash-method PIT entries after an edit, when the firm's
// end date or income-tax form changed in a way that may need it.
void OfferCashPitRecheck(const FirmRow& before, const FirmRow& after) {
  // A changed end date counts when either the old or the new one is in 2025 or later: 2023 to 2024
  // is ignored, while 2024 to 2025 and 2025 to 2024 both count.
  const bool endChanged = before.endDate != after.endDate &&
                          (PackedYear(before.endDate) >= 2025 || PackedYear(after.endDate) >= 2025);
  std::uint8_t oldCode = 0;
  std::uint8_t newCode = 0;
  const int oldCount = before.pitPeriods.CashPitStartYear(&oldCode);
  const int newCount = after.pitPeriods.CashPitStartYear(&newCode);
  // The codes are compared only when the results are equal and not zero; with zero on both sides a
  // difference in codes means no change.
  const bool formChanged = oldCount != newCount || (oldCount != 0 && oldCode != newCode);
  if (!endChanged && !formChanged) return;
  // Tested before the question, so the user is not asked about a check that nothing can carry out.
  if (!IsFirmOperationRegistered(firmop::kRecheckCashPit)) return;
  const std::string what = endChanged ? "daty zakończenia działalności" : "formy opodatkowania PIT";
  if (MsgBox("Z powodu zmiany " + what +
                 " nastąpi teraz sprawdzenie czy księga/ewidencja zawiera wpisy dotyczące "
                 "transakcji z zastosowaniem kasowego PIT, i ewentualne skorygowanie tych "
                 "wpisów.\nJeśli w firmie nigdy nie rejestrowano transakcji z zastosowaniem "
                 "kasowego PIT, to możesz pominąć tę operację naciskając \"Anuluj\".",
             MB_OKCANCEL | MB_ICONINFORMATION) != IDOK)
    return;
  FirmCall call;
  FillFirmCall(call, after);
  // Bit 1 stands for the end date and bit 2 for the tax form, so both changes give 3, although the
  // message then names only the end date.
  call.argument = (endChanged ? 1 : 0) | (formChanged ? 2 : 0);
  CallFirmOperation(firmop::kRecheckCashPit, call);
}

}  // namespace

void NewFirm(FirmSet& set, FirmListHost& host) {
  FirmCall call;
  FirmRecord record;
  // The sheet starts from an empty row. An id still 0 afterwards means no firm came out of it, and
  // the list stays as it was.
  FillFirmCall(call, FirmRow{});
  call.record = &record;
  if (!CallFirmOperation(firmop::kFirmSheet, call) || call.row.id == 0) return;
  set.InsertRow(set.Count(), call.row);
  // The row was inserted at the old count, so the new last index is the added firm.
  set.SetCurrent(set.Count() - 1);
  set.SaveIfUnchanged();
  set.UpdateNotesFlag();
  host.Refresh();
}

void EditFirm(FirmSet& set, FirmListHost& host) {
  FirmRow* row = set.CurrentRow();
  if (!row) return;
  FirmCall call;
  FirmRecord record;
  FillFirmCall(call, *row);
  call.record = &record;
  if (!CallFirmOperation(firmop::kFirmSheet, call)) return;
  // The copy must be taken before the row is overwritten, because the re-check at the end compares
  // the old and new dates and tax periods.
  const FirmRow before = *row;
  *row = call.row;
  host.Refresh();
  host.BroadcastFirmChanged(row->id, record);
  OfferCashPitRecheck(before, *row);
}

void DeleteFirm(FirmSet& set, FirmListHost& host) {
  EnsureMaintenanceStrings();
  const FirmRow* row = set.CurrentRow();
  if (!row) return;
  if (!host.IsCtrlHeld()) {
    MsgBox(FormatStringId(kCtrlNeeded, {"firmy"}));
    return;
  }
  // The id is copied out because the steps below, up to the removal of the row, work by id.
  const std::int32_t id = row->id;
  if (IsLoginSecurityOn() && !CheckUserRight(2, 4, id)) return;
  // "No" is the default button, so pressing Enter by reflex does not delete the firm.
  if (MsgBox("Czy na pewno skasować dane tej firmy?\nSkasowane zostaną nie tylko dane "
             "identyfikacyjne, ale również cała historia firmy z tego i poprzednich lat, w "
             "szczególności - wszystkie zarejestrowane dokumenty.",
             MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON2) != IDYES)
    return;
  const std::string path = GetFirmDatabasePath(id);
  std::optional<dao::CdbDatabase> held;
  // The exclusive handle is taken before the main database is touched, so a firm in use is refused
  // with nothing deleted yet.
  if (!HoldFirmDatabase(path, held)) {
    MsgBox("Nie można usunąć bazy danych firmy, bo jest w użyciu");
    return;
  }
  try {
    // The firm's row and the user and group rights that refer to it are removed in one
    // transaction, so that they go together.
    RunInTransaction([id] {
      dao::CdbDatabase* db = GetMainDatabase();
      dao::CdbRecordset firma = db->OpenRecordset("Firma", dao::dbOpenTable);
      firma.SetIndex("ID");
      firma.Seek("=", {dao::Variant(id)});
      // A firm row that is already gone is no error; the rights are still cleared.
      if (!firma.GetNoMatch()) firma.Delete();
      firma.Close();
      for (const char* table : {"UsrXRit", "GrpXRit"})
        db->Execute(std::string("DELETE FROM ") + table + " WHERE RIT_CLASS = 2 AND RIT_OBJECT = ?",
                    dao::dbFailOnError, {dao::Variant(id)});
    });
  } catch (const dao::CdbException& e) {
    // The firm's file has not been touched yet, so giving up the handle is all the clean-up needed
    // here. Related records get a message of their own.
    ReleaseFirmDatabase(held);
    if (e.Number() == dao::err::kRelatedRecords)
      MsgBoxId(65192);
    else
      ShowDaoError(e);
    return;
  }
  // The main database no longer has the firm, so there is no turning back: a file or folder that
  // cannot be deleted is reported and the remaining steps still run.
  std::error_code ec;
  if (std::filesystem::exists(path, ec) && !std::filesystem::remove(path, ec))
    MsgBox(FormatStringId(65318, {path}));
  ReleaseFirmDatabase(held);
  // Follows the release of the handle; the error code is not looked at, so a lock file that is
  // absent or stays behind is passed over silently.
  std::filesystem::remove(LockSidecarPath(path), ec);
  const std::string folder = GetFirmFolder(id);
  if (std::filesystem::exists(folder, ec) && !DeleteFolder(folder))
    MsgBox(FormatStringId(65319, {folder}));
  set.RemoveRow(set.Current());
  set.SaveIfUnchanged();
  set.UpdateNotesFlag();
  host.Refresh();
}

void ImportFirmDatabase(FirmSet& set, FirmListHost& host, bool overwrite) {
  if (!RequireAdministrator()) return;
  const FirmRow* current = set.CurrentRow();
  // A current row is required only for overwriting; a new firm can be imported into an empty list.
  if (overwrite && !current) return;
  FirmCall call;
  FillFirmCall(call, current ? *current : FirmRow{});
  call.argument = overwrite ? 1 : 0;
  if (overwrite) {
    std::optional<dao::CdbDatabase> held;
    const bool free = HoldFirmDatabase(GetFirmDatabasePath(current->id), held);
    // Here the handle is only a probe. It is given up at once, so the import runs without it.
    ReleaseFirmDatabase(held);
    if (!free) {
      MsgBox(
          "Nie można nadpisać bazy danych firmy, bo jest ona aktualnie w użyciu.\nPozamykaj "
          "wszystkie okna związane z tą firmą na wszystkich komputerach.",
          MB_OK | MB_ICONEXCLAMATION);
      return;
    }
  } else {
    // FillFirmCall may have been given the current firm; clearing the row keeps that firm out of
    // an import that creates a new one.
    call.row = FirmRow{};
  }
  if (!CallFirmOperation(firmop::kImportFirm, call) || call.resultId == 0) return;
  // A fallback for the list: the old row, or an empty one, with the id of the result. It is what
  // gets shown if the record or the row cannot be read below.
  FirmRow row = overwrite ? *current : FirmRow{};
  row.id = call.resultId;
  FirmRecord record;
  const bool loaded = record.Load(row.id);
  if (loaded) {
    try {
      dao::CdbRecordset firma =
          GetMainDatabase()->OpenRecordset("Firma", dao::dbOpenTable, dao::dbReadOnly);
      firma.SetIndex("ID");
      FirmRow fresh;
      // Loading into a separate row means that a failed load leaves the fallback whole.
      if (fresh.Load(row.id, firma)) row = std::move(fresh);
    } catch (const dao::CdbException& e) {
      ShowDaoError(e);
    }
  }
  if (overwrite) {
    *set.CurrentRow() = row;
    host.Refresh();
    // The broadcast carries the record, so it is sent only when the record was read.
    if (loaded) host.BroadcastFirmChanged(row.id, record);
    return;
  }
  set.InsertRow(set.Count(), std::move(row));
  set.SetCurrent(set.Count() - 1);
  set.SaveIfUnchanged();
  host.Refresh();
}

void EditFirmNotes(FirmSet& set, FirmListHost& host) {
  const FirmRow* row = set.CurrentRow();
  if (!row) return;
  const int length = EditNotesFile(GetFirmFolder(row->id), row->shortName);
  // A negative length leaves the notes flag alone, 0 clears it and a positive length sets it.
  if (length >= 0) set.SetNotes(length > 0);
  host.Refresh();
}

int RefreshVatNumbersInTable(dao::CdbDatabase& db, const std::string& table) {
  dao::CdbRecordset rs = db.OpenRecordset(table, dao::dbOpenTable);
  // Digits beside a party's member state are that state's number, the one
  // key of a contractor and of its invoices.
  int changed = 0;
  for (; !rs.GetEOF(); rs.MoveNext()) {
    // Declared inside the loop, so no text can carry over from the previous record.
    std::string nip, country;
    std::string stored;
    ReadFieldString(rs, "NIP", &nip);
    ReadFieldString(rs, "VATN", &stored);
    ReadFieldString(rs, "country", &country);
    const std::string vatId = PartyVatKey(country, nip);
    // Records that already hold the right number are not written, so the returned count covers
    // real changes only.
    if (vatId == stored) continue;
    rs.Edit();
    rs.SetField("VATN", TextToVariantOrNull(vatId));
    rs.Update();
    ++changed;
  }
  return changed;
}

// Counts of zero get no line, and the word endings follow the number: 1, 0 and 3 give "1
// kontrahenta" and "3 faktur", with no line for shared contractors.
std::string VatRefreshReport(int contractors, int shared, int invoices) {
  if (contractors == 0 && shared == 0 && invoices == 0)
    return "Odświeżanie numerów VAT nie było potrzebne";
  std::string text = "Odświeżono numery VAT:";
  if (contractors != 0)
    text += "\n" + std::to_string(contractors) + " kontrahent" + (contractors == 1 ? "a" : "ów");
  if (shared != 0)
    text += "\n" + std::to_string(shared) + " wspóln" + (shared == 1 ? "ego" : "ych") +
            " kontrahent" + (shared == 1 ? "a" : "ów");
  if (invoices != 0)
    text += "\n" + std::to_string(invoices) + " faktur" + (invoices == 1 ? "y" : "");
  return text;
}

void RefreshVatNumbers(FirmSet& set) {
  const FirmRow* row = set.CurrentRow();
  if (!row) return;
  const bool withShared = MsgBox("Czy odświeżyć też numery VAT wspólnych kontrahentów?",
                                 MB_YESNO | MB_ICONQUESTION) == IDYES;
  int contractors = 0;
  int invoices = 0;
  int shared = 0;
  try {
    DbRef ref;
    OpenFirmDatabase(ref, row->id);
    contractors = RefreshVatNumbersInTable(*ref.GetDatabase(), "Kontrahent");
    invoices = RefreshVatNumbersInTable(*ref.GetDatabase(), "Invoice");
    // The firm's database is let go before the pass over the shared contractors, which are in the
    // main database.
    ref.Release();
    if (withShared) shared = RefreshVatNumbersInTable(*GetMainDatabase(), "Kontrahent");
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return;
  }
  MsgBox(VatRefreshReport(contractors, shared, invoices), MB_OK | MB_ICONINFORMATION);
}

void RenumberRegisters(FirmSet& set, FirmListHost& host) {
  const FirmRow* row = set.CurrentRow();
  if (!row) return;
  if (MsgBoxId(65196, MB_YESNO | MB_ICONSTOP) != IDYES) return;
  FirmCall call;
  FillFirmCall(call, *row);
  if (!host.AskMonth(call.year, call.month, false)) return;
  // Checked after the dialog because the year may have been changed there; a true result ends the
  // command before any renumbering.
  if (CheckYearSupported(2003, call.year)) return;
  CallFirmOperation(firmop::kRenumberVatRegisters, call);
  host.BroadcastRegistersRenumbered(row->id);
}

void EditFirmDaysOff(FirmSet& set) {
  const FirmRow* row = set.CurrentRow();
  if (!row) return;
  FirmCall call;
  FillFirmCall(call, *row);
  Calendar calendar;
  if (ReadCalendarFile(row->id, call.year, calendar) == 0) return;
  // The dialog edits the calendar in place through the pointer in the call. This copy shows
  // afterwards whether any mask changed; if none did, the file is not rewritten even when the
  // dialog was accepted.
  const Calendar before = calendar;
  call.calendar = &calendar;
  if (!CallFirmOperation(firmop::kDaysOffDialog, call)) return;
  if (calendar.masks != before.masks) calendar.Save(row->id);
}

void CompactFirmDatabase(FirmSet& set) {
  if (const FirmRow* row = set.CurrentRow()) CompactDb(GetFirmDatabasePath(row->id));
}

void RepairFirmDatabase(FirmSet& set) {
  if (const FirmRow* row = set.CurrentRow()) RepairDb(GetFirmDatabasePath(row->id));
}
