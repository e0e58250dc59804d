#include "documents/record/docrecord.h"
#include "documents/ui/window/frmdocuments.h"
#include "documents/window/docmenus.h"
#include "edeclarations/partner/sarnet.h"
#include "edeclarations/ui/edekui.h"
#include "edeclarations/ui/registerwindow.h"
#include "shell/firms/firmcommandids.h"
#include "shell/firms/firmoperations.h"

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

void RegisterPartnerDocumentsCommands() {
  // The window enables them for a document the partner's system gave its
  // identifier; the firm is read afresh for its NIP and name.
  for (const int id : {doccmd::kPartnerView, doccmd::kPartnerPrint}) {
    RegisterDocumentsCommand(id, [id](const DocumentsCall& call) {
      FirmRecord firm;
      if (!call.current || !firm.Load(call.firmId)) return;
      SarnetCallWithFlag(firm.Nip(), firm.ShortName(), call.current->xid,
                         id == doccmd::kPartnerPrint);
    });
  }
}
