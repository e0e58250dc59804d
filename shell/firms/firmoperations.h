#pragma once

#include <cstdint>
#include <functional>

// Per-firm operations of other subsystems, registered by the command id of
// the firm list that starts them. The firm list does what every such command
// needs first (the right of the current user, the month or quarter or month
// range asked of the user, years the operation does not support, the firm
// record, the register kind, the VAT argument and the captions of the
// windows it titles, an open window of the same key activated instead) and
// then calls the registered operation with a FirmCall. A command whose
// operation nobody registered shows disabled.

// What the firm list hands an operation, and the call itself: firms/firmcall.h.
struct FirmCall;

// Answers whether it did its work (for the operations with an "out" part:
// whether the user confirmed); the others' answer is not read.
using FirmOperation = std::function<bool(FirmCall& call)>;

void RegisterFirmOperation(int command, FirmOperation operation);
bool IsFirmOperationRegistered(int command);
// The registered operation (a copy); empty when none is registered.
FirmOperation FindFirmOperation(int command);
// For tests: forgets one or every registration.
void UnregisterFirmOperation(int command);
void ClearFirmOperations();

// Whether the firm list would run its command for the firm now, as the user
// would run it by hand: the modules offer it, its rule holds, the user has
// its right, its question (invoicing a firm that was no VAT payer) answered
// yes. A window a command opened, opened again at the start without the
// firm list (the invoices of a series, an OSS quarter), asks it first. The
// firm list installs the check; until it does, nothing may run.
using FirmCommandCheck = std::function<bool(int command, std::int32_t firmId)>;
void SetFirmCommandCheck(FirmCommandCheck check);
bool MayRunFirmCommand(int command, std::int32_t firmId);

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
