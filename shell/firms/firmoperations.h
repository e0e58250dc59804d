#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "firms/firmrow.h"

class FirmRecord;
struct Calendar;

// Per-firm operations of other subsystems, registered by the command id of
// the firm list that starts them. The firm list does what every such command
// needs first (the right of the current user, the month or quarter or month
// range asked of the user, years the operation does not support, the firm
// record, the register kind, the VAT argument and the captions of the
// windows it titles, an open window of the same key activated instead) and
// then calls the registered operation with a FirmCall. A command whose
// operation nobody registered shows disabled.

// What the firm list hands an operation. Operations that produce something
// for the firm list (the firm sheet's row, the days off, an import) write it
// into the members marked "out" and answer true.
struct FirmCall {
  int command = 0;
  // The current row of the list (a copy; out for the firm sheet: the row as
  // the sheet left it).
  FirmRow row;
  // The firm record, loaded just before the call for the commands that take
  // it (null for the others; out for the firm sheet: the stored record).
  FirmRecord* record = nullptr;
  // The working month, or the month the user chose (the quarter's last month
  // for a quarter).
  int year = 0;
  int month = 0;
  // A month range of the year, when the command asks for one.
  int firstMonth = 0;
  int lastMonth = 0;
  // FirmRow::RegisterKind of the year.
  int registerKind = 0;
  // The command's own argument, as its description says (the documents'
  // VAT argument, the invoices' toolbar flag, the transfer kind, the payment
  // direction, a report variant).
  int argument = 0;
  // The short name and the name tab captions show (the alias when the
  // setting asks for it and there is one).
  std::string shortName;
  std::string displayName;
  // For the windows the firm list titles: the full title, the tab caption
  // and the key under which the window answers (GetInstanceKey).
  std::string title;
  std::string tabCaption;
  std::string instanceKey;
  // Transfers: the payer's name and address line and identifiers, the
  // firm's ZUS account (the payee's of a ZUS transfer) and tax office; the
  // transfer dialog puts a confirmed transfer on the pending list itself.
  std::string payerName;
  std::string payerAddress;
  std::string nip;
  std::string pesel;
  std::string zusAccount;
  std::string taxOffice;
  // Days off: the firm's calendar of the working year (in and out).
  Calendar* calendar = nullptr;
  // Imports: the firm's ID after the import (out).
  std::int32_t resultId = 0;
};

// Answers whether it did its work (for the operations with an "out" part:
// whether the user confirmed); the others' answer is not read.
using FirmOperation = std::function<bool(FirmCall& call)>;

void RegisterFirmOperation(int command, FirmOperation operation);
bool IsFirmOperationRegistered(int command);
// Calls the registered operation; false when none is registered.
bool CallFirmOperation(int command, FirmCall& call);
// For tests: forgets one or every registration.
void UnregisterFirmOperation(int command);
void ClearFirmOperations();

// The operations that stand behind commands of the firm list without a menu
// item of their own.
namespace firmop {
// The firm sheet (CFirmaSheet) of row.id, 0 for a new firm: true on OK, with
// call.row filled from the sheet (ApplyToRow) and *call.record the stored
// firm. Commands 40980 and 40981 both call it.
inline constexpr int kFirmSheet = 40981;
// The days-off dialog (CCalendarDlg) over *call.calendar: true on OK with
// the masks taken back.
inline constexpr int kDaysOffDialog = 42011;
// The VAT registers renumbered from call.year, call.month.
inline constexpr int kRenumberVatRegisters = 32962;
// The firm archive chosen and imported: call.argument 1 overwrites row.id,
// 0 makes a new firm; true with call.resultId after a successful import.
inline constexpr int kImportFirm = 34012;
// The re-check of cash-method PIT entries after the firm's end date or
// income-tax form changed: call.argument bit 0 the end date, bit 1 the form;
// call.row the firm as it is now. No command of its own, hence no command id.
inline constexpr int kRecheckCashPit = -40981;
}  // namespace firmop
