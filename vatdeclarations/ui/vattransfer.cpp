/*
 * Fills the tax-transfer dialog from the stored firm record and the caller's figures, then queues
 * the confirmed result as a pending transfer. Nothing is queued on the early exits.
 */
#include "vatdeclarations/ui/vattransfer.h"

#include <memory>

#include "bank/transfers/pendingtransfers.h"
#include "bank/ui/controls/bankacctcombo.h"
#include "bank/ui/transfers/taxtransferdlg.h"
#include "firms/address.h"
#include "firms/firmrecord.h"
#include "firms/ownerrecord.h"
#include "firms/shares.h"

bool RunDeclarationTransfer(std::int32_t firmId, const std::string& officeName, CAmount amount,
                            const std::string& nip, bool natural, const std::string& period,
                            const std::string& symbol, QWidget* parent) {
  FirmRecord firm;
  if (!firm.Load(firmId)) return false;
  CTransferPodatkiDlg dlg(nullptr, parent);
  dlg.firmId = firmId;
  dlg.officeName = officeName;
  dlg.amount = amount;
  dlg.payerName = firm.fullName;
  dlg.payerAddress = JoinCommaSeparated(
      firm.Town(), FormatStreetLine(firm.Street(), firm.HouseNumber(), firm.FlatNumber()));
  dlg.AccountCombo()->LoadForFirm(firmId, "PLN", "", 0);
  std::string pesel;
  OwnerRecord owner;
  // The PESEL stays empty unless the payer is a natural person and a sole owner is found.
  if (natural && GetSoleOwnerOfFirm(firmId, &owner)) pesel = owner.Pesel();
  dlg.SetPayerIds(nip, pesel);
  dlg.period = period;
  dlg.formSymbol = symbol;
  if (dlg.DoModal() != IDOK) return false;
  auto transfer = std::make_unique<TransferData>();
  dlg.FillFormData(*transfer);
  // Set after FillFormData, so these two values hold whatever the dialog wrote.
  transfer->handled = 0;
  transfer->firmId = firmId;
  // Ownership passes to the pending list; transfer must not be used afterwards.
  AddPendingTransfer(std::move(transfer));
  return true;
}
