#include "bank/ui/bankui.h"
#include "bank/ui/transfers/przelewdlg.h"
#include "bank/ui/transfers/taxtransferdlg.h"
#include "bank/ui/windows/bankwindows.h"
#include "firms/firmcall.h"
#include "shell/firms/firmcommandids.h"

void RegisterBankFirmOperations() {
  // The firm list has loaded the firm and built the payer's texts.
  auto transfer = [](FirmCall& call) {
    return RunFirmTransfer(call.row.id, call.argument, call.payerName, call.payerAddress,
                           call.zusAccount);
  };
  RegisterFirmOperation(firmcmd::kTransferOrdinary, transfer);
  RegisterFirmOperation(firmcmd::kTransferZus, transfer);
  RegisterFirmOperation(firmcmd::kTransferTax, [](FirmCall& call) {
    return RunFirmTaxTransfer(call.row.id, call.taxOffice, call.payerName, call.payerAddress,
                              call.nip, call.pesel);
  });
  RegisterFirmOperation(firmcmd::kBankAccounts, [](FirmCall& call) {
    OpenBankAccountsWindow(call.row.id, call.shortName);
    return true;
  });
}
