#include "edeclarations/partner/sarnet.h"
#include "edeclarations/ui/edekui.h"
#include "edeclarations/ui/registerwindow.h"
#include "firms/firmcall.h"
#include "shell/firms/firmcommandids.h"

void RegisterEdeclarationsFirmOperations() {
  // The firm list has checked the command's right and filled the firm's row
  // and names.
  RegisterFirmOperation(firmcmd::kDeclarationRegister, [](FirmCall& call) {
    FetchMissingUpos(call.shortName, call.displayName, 0, call.row.id, 0);
    return true;
  });
  RegisterFirmOperation(firmcmd::kEmployeesEdeclarations, [](FirmCall& call) {
    ReportEmployeesEdeclarations(call.row.id, call.shortName);
    return true;
  });
  RegisterFirmOperation(firmcmd::kPartnerLink, [](FirmCall& call) {
    SarnetExportFirm(call.row.nip, call.shortName);
    return true;
  });
}
