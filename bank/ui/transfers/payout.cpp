// A pay-out transfer of the payroll: the firm pays an employee.
#include <memory>
#include <utility>

#include "bank/transfers/pendingtransfers.h"
#include "bank/ui/controls/bankacctcombo.h"
#include "bank/ui/transfers/przelewdlg.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/helpers/mainwindow.h"
#include "firms/address.h"
#include "firms/firmrecord.h"

namespace {

struct EmployeeSource {
  EmployeeLoader loader;
  EmployeePicker picker;
};

EmployeeSource& Source() {
  static EmployeeSource source;
  return source;
}

}  // namespace

void SetPayoutEmployeeSource(EmployeeLoader loader, EmployeePicker picker) {
  Source() = {std::move(loader), std::move(picker)};
}

bool ShowPayoutTransfer(std::int32_t firmId, std::int32_t employeeId, CAmount amount,
                        const char* title) {
  FirmRecord firm;
  if (!firm.Load(firmId)) return false;
  CPrzelewFrm form(firmId, kOrdinaryTransfer, GetMainWindow());
  form.payerName = firm.ShortName();
  form.payerAddress = FirmPayerAddress(firm);
  form.AccountCombo()->LoadForFirm(firmId, "PLN", "", 0);
  form.amount = amount;
  if (title) form.title[0] = title;
  const EmployeeSource& source = Source();
  auto showEmployee = [&source, firmId](CPrzelewFrm& f, std::int32_t id) {
    PayoutPayee payee;
    if (!source.loader || !source.loader(firmId, id, payee)) return false;
    f.payeeName = payee.name;
    f.payeeAddress = payee.address;
    f.payeeAccount = payee.account;
    return true;
  };
  if (employeeId) showEmployee(form, employeeId);
  if (source.picker) {
    form.SetPayeePicker([&source, firmId, showEmployee](CPrzelewFrm& f) {
      std::int32_t picked = 0;
      return source.picker(&f, firmId, picked) && showEmployee(f, picked);
    });
  }
  if (form.DoModal() != IDOK) return false;
  auto transfer = std::make_unique<TransferData>();
  form.FillFormData(*transfer);
  AddPendingTransfer(std::move(transfer));
  return true;
}
